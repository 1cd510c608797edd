#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace mivo {

enum class WorkbookFormat
{
    Xls,  // Excel 97-2003 (BIFF), read by FreeXL
    Xlsx, // Office Open XML spreadsheet
    Ods,  // OpenDocument spreadsheet
};

// "xls", "xlsx", "ods" (case ignored); false for anything else.
bool ParseWorkbookFormat(const QString& text, WorkbookFormat& format);
// The format by the file name's ending; false for any other name.
bool WorkbookFormatForFile(const QString& path, WorkbookFormat& format);

// The cells of one worksheet as texts, row by row from the sheet's first row;
// a row holds its cells up to the last one with a value, empty rows in between
// are kept. Numbers are written shortest ("42", "3.5"), dates "yyyy-MM-dd"
// (with " hh:mm:ss" when they carry a time), formulas give the value the
// spreadsheet program saved with them, merged cells their value in the first
// cell only.
using SheetRows = QList<QStringList>;

// Most rows and columns a sheet may have (the limits of current spreadsheet
// programs), so that a crafted file cannot make a reader allocate without end.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

// What a reader hands over while it streams a sheet: the row's index in the
// sheet (from 0) and its cells up to the last one with a value. Only rows
// with a value come, in rising order; the rows between them are empty.
using SheetRowSink = std::function<void(int row, const QStringList& cells)>;

// An open workbook. The file is read whole when it is opened, so a file that
// is moved or deleted afterwards changes nothing; a sheet's XML is expanded
// piece by piece while it is streamed, never held whole.
class WorkbookReader
{
public:
    // Called now and then while the file or a sheet is read (every few
    // thousand rows or strings); it may throw to stop the reading.
    using Progress = std::function<void()>;

    explicit WorkbookReader(Progress progress = {}) : m_progress(std::move(progress)) {}
    virtual ~WorkbookReader() = default;

    // Every sheet, in the workbook's order.
    virtual QStringList sheetNames() const = 0;
    // Streams the rows of sheet index to sink; throws ImportError
    // (WorkbookFormatMessage) for a sheet whose data is broken, possibly after
    // some rows went to sink.
    virtual void streamSheet(int index, const SheetRowSink& sink) = 0;
    // The sheet read through and checked without keeping it: its row count
    // (the last row with a value + 1; 0 for a sheet without any). Throws as
    // streamSheet, before any row was handed over anywhere.
    virtual int checkSheet(int index);
    // The whole sheet in memory (small sheets, tests).
    SheetRows readSheet(int index);

protected:
    // Every kTickEvery calls, the progress callback.
    void tick()
    {
        if (m_progress && ++m_ticks % kTickEvery == 0)
            m_progress();
    }

private:
    static constexpr int kTickEvery = 2000;
    Progress m_progress;
    int m_ticks = 0;
};

// "Không thể kết nối tới file Excel: " + path: a file that is missing, cannot
// be read, is too large or is not a workbook of the format; with a reason,
// that follows on a line of its own ("\n\r").
QString WorkbookOpenMessage(const QString& path, const QString& reason = QString());
// Why path cannot be opened as a workbook of format, in Vietnamese, from what
// the file holds: missing, not a file, unreadable, empty, too large,
// protected by a password, a workbook of another format under this name
// (".xlsx" named ".xls"), not a workbook at all, or damaged.
QString WorkbookProblem(const QString& path, WorkbookFormat format);
// The reason for a workbook protected by a password.
QString WorkbookPasswordReason();
// The message for a sheet whose data cannot be read.
QString WorkbookFormatMessage();

// Opens path as a workbook of format; throws ImportError (WorkbookOpenMessage
// with the reason).
std::unique_ptr<WorkbookReader> OpenWorkbook(WorkbookFormat format, const QString& path,
                                             const WorkbookReader::Progress& progress = {});

// One factory per format, each in its reader's source file.
std::unique_ptr<WorkbookReader> OpenXlsWorkbook(const QString& path,
                                                const WorkbookReader::Progress& progress);
std::unique_ptr<WorkbookReader> OpenXlsxWorkbook(const QString& path,
                                                 const WorkbookReader::Progress& progress);
std::unique_ptr<WorkbookReader> OpenOdsWorkbook(const QString& path,
                                                const WorkbookReader::Progress& progress);

// Cell texts as the readers write them.
QString WorkbookNumberText(double value);
// A spreadsheet date serial (days since 1899-12-30, the 1900 system's
// fictitious 29 February counted) as a date text; date1904: days since
// 1904-01-01.
QString WorkbookSerialDateText(double serial, bool date1904 = false);

} // namespace mivo
