#pragma once

#include "import/workbookReader.h"

#include <QString>
#include <QStringList>

namespace mivo {

class TNodesDatabase;

// The personal dictionary "Cá nhân" filled from a workbook: every sheet is a
// category, its first row names the columns "word", "meaning", "phonetic"
// (required) and "pos", "sample", "note" (optional), every further row is a
// word. New words are inserted, words already there are updated.

// How the import works, as the manager's import button explains it.
QString WorkbookImportExplanation();
// The message for sheet (its "$" removed) lacking column, ending with the
// explanation.
QString MissingColumnMessage(const QString& sheet, const QString& column);
// The message for a sheet without any cell.
QString EmptySheetMessage(const QString& sheet);
// The category of a sheet: its name without "$" and "'"; empty when that
// contains "Sheet" (the default names).
QString SheetCategory(const QString& sheetName);

// What a progress report says. Reports come at the start and the end of each
// sheet, before saving, and at most kSheetReportIntervalMs apart in between
// (also while the file and each sheet are read).
inline constexpr int kSheetReportIntervalMs = 100;
struct SheetImportReport
{
    enum class Phase
    {
        Reading, // the file or a sheet is being read (rows not known yet)
        Writing, // rows of sheet are being written
        Saving,  // the last row is written, the change is being saved
    };
    Phase phase = Phase::Writing;
    QString sheet;
    qint64 row = 0;      // rows of this sheet done (the column names not counted)
    qint64 rowCount = 0; // rows of this sheet
    qint64 newWords = 0; // in the whole import so far
    qint64 existingWords = 0;
    qint64 totalAtStart = 0;       // the catalogue's word total before the import
    QStringList newSinceLast;      // words inserted since the last report, in order
    QStringList existingSinceLast; // words updated since the last report
};

class SheetImportObserver
{
public:
    virtual ~SheetImportObserver() = default;
    // May throw to stop the import; nothing of it is then kept.
    virtual void progress(const SheetImportReport& report) = 0;
    // A sheet left out: error for a missing column or broken data (message
    // as the user sees it), not for a sheet without any cell.
    virtual void sheetSkipped(const QString& sheet, const QString& message, bool error) = 0;
};

struct SheetImportResult
{
    qint64 newWords = 0;
    qint64 existingWords = 0;
    QStringList skippedSheets;
    int importedSheets = 0; // sheets whose rows were read (none of them may hold a word)
};

// Imports the workbook at path into "Cá nhân" in one transaction with the
// catalogue's word count: either every sheet that could be read is written,
// or, when the observer stops the import or the store fails, nothing at all.
// Throws ImportError (WorkbookOpenMessage) for a file that cannot be opened,
// StoreError when the dictionary cannot be written, and what the observer
// throws.
SheetImportResult ImportWorkbook(TNodesDatabase& db, WorkbookFormat format, const QString& path,
                                 SheetImportObserver* observer = nullptr);

} // namespace mivo
