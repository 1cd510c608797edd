/*
 * Imports every sheet of a workbook into the personal dictionary through a WorkbookReader and a
 * PersonalWordWriter. ImportWorkbook asks the reader to check each sheet first. It skips sheets
 * that fail the check or have no rows, and streams the rest through SheetRun::importSheet.
 * SheetRun holds the progress report, the shared result counters and a clock that throttles
 * reports. The first streamed row of a sheet must name the columns, and each later row becomes a
 * TNodeRec that is inserted or updated. setWriter must come before importSheet, and commit comes
 * last.
 */
#include "import/sheetImport.h"

#include "format/bodyWriter.h"
#include "format/escape.h"
#include "import/importError.h"
#include "store/maintenance.h"
#include "store/personalWordWriter.h"
#include "text/vietnamese.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Only "$" is removed here, while SheetCategory also drops "'".
QString sheetLabel(const QString& sheet)
{
    return QString(sheet).remove(u'$');
}

// Spreadsheet programs may keep Windows line ends inside a cell.
QString unixLines(const QString& text)
{
    // "\r\n" is replaced first so it becomes one "\n", not two: "a\r\nb\rc" gives "a\nb\nc".
    return QString(text).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

// Where the named columns are in a sheet's first row; -1: not there.
struct Columns
{
    Columns() = default;
    // indexOf takes the first cell equal to the name, matching case-sensitively. A repeated name
    // uses its first column.
    explicit Columns(const QStringList& header)
        : word(int(header.indexOf(u"word"_s))), meaning(int(header.indexOf(u"meaning"_s))),
          phonetic(int(header.indexOf(u"phonetic"_s))), pos(int(header.indexOf(u"pos"_s))),
          sample(int(header.indexOf(u"sample"_s))), note(int(header.indexOf(u"note"_s)))
    {
    }
    // The first required column that is missing; empty when none is.
    QString firstMissing() const
    {
        // This order fixes which name is reported when several are missing. pos, sample and note
        // are never required.
        for (const auto& [index, name] :
             {std::pair{word, u"word"_s}, {meaning, u"meaning"_s}, {phonetic, u"phonetic"_s}}) {
            if (index < 0)
                return name;
        }
        return QString();
    }
    int word = -1;
    int meaning = -1;
    int phonetic = -1;
    int pos = -1;
    int sample = -1;
    int note = -1;
};

class SheetRun
{
public:
    SheetRun(SheetImportObserver* observer, SheetImportResult& result, qint64 totalAtStart)
        : m_observer(observer), m_result(result), m_totalAtStart(totalAtStart)
    {
    }

    void setWriter(PersonalWordWriter* writer) { m_writer = writer; }

    // While the file or sheet is read.
    void reading(const QString& sheet)
    {
        m_report.phase = SheetImportReport::Phase::Reading;
        m_report.sheet = sheet;
        m_report.row = 0;
        m_report.rowCount = 0;
        // This report is throttled, so a quick run of sheets reports at most once per interval.
        reportNow();
    }

    // While rows without a word go by (the observer may stop the import).
    void stillWriting() { reportNow(); }

    // Before saving (forced) and while the index is rebuilt.
    void saving(bool force)
    {
        m_report.phase = SheetImportReport::Phase::Saving;
        // force skips the throttle, so the saving phase is always announced once.
        if (force)
            report();
        else
            reportNow();
    }

    // Writes the rows reader streams of sheet index, rowCount of them (the
    // column names included), already checked whole.
    // False when the sheet was left out for a missing column.
    bool importSheet(WorkbookReader& reader, int index, const QString& sheet, int rowCount)
    {
        // This type is thrown out of the sink to abort the reader's streamSheet, then caught
        // below.
        struct MissingColumn
        {
            QString name;
        };
        Columns columns;
        bool started = false;
        const QString category = SheetCategory(sheet);
        int base = 0;
        try {
            reader.streamSheet(index, [&](int row, const QStringList& cells) {
                // If the first streamed row is not row 0, every column stays -1 and firstMissing
                // returns "word", so the sheet is skipped.
                if (!started) {
                    started = true;
                    // The first row names the columns; a sheet starting lower has none.
                    columns = Columns(row == 0 ? cells : QStringList());
                    if (const QString missing = columns.firstMissing(); !missing.isEmpty())
                        throw MissingColumn{missing};
                    m_report.phase = SheetImportReport::Phase::Writing;
                    m_report.sheet = sheet;
                    // One is subtracted so the header row is not counted.
                    m_report.rowCount = rowCount - 1;
                    m_report.row = 0;
                    report();
                    // The base is read once per sheet, before any of its rows are written.
                    base = m_writer->maxNid();
                    // The header row is only used to find the columns and is not written.
                    if (row == 0)
                        return;
                }
                importRow(columns, cells, row, category, base);
            });
        } catch (const MissingColumn& m) {
            skip(sheet, MissingColumnMessage(sheet, m.name), true);
            return false;
        }
        // The sheet ends with a forced report showing every row done.
        m_report.row = rowCount - 1;
        report();
        return true;
    }

    void importRow(const Columns& columns, const QStringList& cells, int row,
                   const QString& category, int base)
    {
        const auto cell = [&cells](int column) {
            // A missing column (-1) and a short row both give an empty cell.
            return column >= 0 && column < cells.size() ? cells.at(column) : QString();
        };
        m_report.row = row;
        // As typed, like the word editor: "MP3" and "MP4" are two words.
        const QString title = NormalizeQuery(cell(columns.word).trimmed(), DigitEnds::Keep);
        QString meaningText = unixLines(cell(columns.meaning)).trimmed();
        // A part of speech alone is no meaning: such a row is skipped too.
        if (meaningText.isEmpty()) {
            reportNow();
            return;
        }
        const QString partOfSpeech = cell(columns.pos).trimmed();
        // For example, pos "n" and meaning "dog" give "(n) dog".
        if (!partOfSpeech.isEmpty())
            meaningText = u"("_s + partOfSpeech + u") "_s + meaningText;
        QString sampleText = unixLines(cell(columns.sample));
        // The note is used only when the sample is blank after trimming. Whichever text is chosen
        // is kept untrimmed.
        if (sampleText.trimmed().isEmpty())
            sampleText = unixLines(cell(columns.note));
        const bool hasSample = !sampleText.trimmed().isEmpty();

        TNodeRec rec;
        rec.dic_name = u"Cá nhân"_s;
        rec.title = title;
        rec.body = SheetRowBody(meaningText, hasSample ? sampleText : QString());
        rec.original = hasSample ? meaningText + u"<SAMPLE>"_s + sampleText : meaningText;
        // Pages insert the phonetic column as stored.
        rec.phonetic = HtmlEscape(cell(columns.phonetic));
        rec.dict = category;
        // An empty title is counted as existing and is listed as an empty string, but nothing is
        // written for it.
        if (title.isEmpty() || m_writer->hasWord(title)) {
            // A row without a word has nothing to update.
            if (!title.isEmpty())
                m_writer->update(rec);
            ++m_result.existingWords;
            m_report.existingSinceLast << title;
        } else {
            ++m_result.newWords;
            // newWords counts the whole import. With base 500, the fourth new word gets nid 504.
            rec.nid = base + int(m_result.newWords);
            rec.changed = 0;
            m_writer->insert(rec);
            m_report.newSinceLast << title;
        }
        reportNow();
    }

    void skip(const QString& sheet, const QString& message, bool error)
    {
        m_result.skippedSheets << sheet;
        if (m_observer)
            m_observer->sheetSkipped(sheet, message, error);
    }

private:
    void reportNow()
    {
        // The clock stays invalid until the first report, so the first call always reports. After
        // that, reports come at most once per kSheetReportIntervalMs.
        if (m_clock.isValid() && m_clock.elapsed() < kSheetReportIntervalMs)
            return;
        report();
    }

    void report()
    {
        m_report.newWords = m_result.newWords;
        m_report.existingWords = m_result.existingWords;
        m_report.totalAtStart = m_totalAtStart;
        if (m_observer)
            m_observer->progress(m_report);
        // The lists are cleared only after a report is delivered, so each word is sent once.
        m_report.newSinceLast.clear();
        m_report.existingSinceLast.clear();
        m_clock.start();
    }

    PersonalWordWriter* m_writer = nullptr;
    SheetImportObserver* m_observer;
    SheetImportResult& m_result;
    qint64 m_totalAtStart;
    SheetImportReport m_report;
    QElapsedTimer m_clock;
};

} // namespace

QString WorkbookImportExplanation()
{
    return u"Bạn có thể nhập từ với số lượng lớn vào từ điển \"Cá nhân\" từ dữ liệu Excel của bạn."
           u"\n\r"
           u"Mỗi sheet là một chủ đề (tên sheet là tên chủ đề). Dòng đầu tiên của sheet ghi tên "
           u"các "
           u"cột: word (từ), meaning (nghĩa), phonetic (phiên âm) là bắt buộc; pos (từ loại), "
           u"sample (ví dụ, mỗi dòng một câu) và note (ghi chú, dùng khi không có ví dụ) có thể "
           u"có hoặc không."
           u"\n\r"
           u"Từ đã có trong từ điển \"Cá nhân\" sẽ được cập nhật theo dữ liệu mới. File có thể là "
           u".xls, .xlsx hoặc .ods; xem file mẫu sample.xls."_s;
}

QString MissingColumnMessage(const QString& sheet, const QString& column)
{
    const QString s = sheetLabel(sheet);
    return u"Lỗi xảy ra khi xử lý Sheet \""_s + s + u"\":"_s + u"\n\r"_s +
           u"Dữ liệu không đúng khuôn mẫu yêu cầu. Sheet \""_s + s +
           u"\" trong File Excel của bạn thiếu cột \""_s + column + u"\"."_s + u"\n\r"_s +
           u"---------------------"_s + u"\n\r"_s + WorkbookImportExplanation();
}

QString EmptySheetMessage(const QString& sheet)
{
    return u"Sheet \""_s + sheetLabel(sheet) + u"\" không có dữ liệu nên được bỏ qua."_s;
}

QString SheetCategory(const QString& sheetName)
{
    QString category = sheetName;
    category.remove(u'$').remove(u'\'');
    // The test is case-sensitive: "Sheet1" gives an empty category and "Animals$" gives "Animals".
    return category.contains(u"Sheet"_s) ? QString() : category;
}

SheetImportResult ImportWorkbook(TNodesDatabase& db, WorkbookFormat format, const QString& path,
                                 SheetImportObserver* observer)
{
    SheetImportResult result;
    SheetRun run(observer, result, TotalEntries(db).toLongLong());
    QString reading;
    // This flag routes the reader's progress ticks. During checkSheet they report reading with the
    // sheet's name, and during streaming they only give the observer a throttled chance to stop.
    bool checking = true;
    const std::unique_ptr<WorkbookReader> reader =
        OpenWorkbook(format, path, [&run, &reading, &checking] {
            if (checking)
                run.reading(reading);
            else
                run.stillWriting();
        });
    PersonalWordWriter writer(db);
    run.setWriter(&writer);
    const QStringList sheets = reader->sheetNames();
    for (int i = 0; i < sheets.size(); ++i) {
        // Each sheet is read through and checked first, so a broken one is
        // left out whole; its rows are streamed again to be written.
        reading = sheets.at(i);
        int rowCount = 0;
        try {
            checking = true;
            // checkSheet reads the whole sheet. A broken sheet throws ImportError, and its message
            // is passed on as an error skip.
            rowCount = reader->checkSheet(i);
            checking = false;
        } catch (const ImportError& e) {
            // The flag is reset before skipping, so later ticks do not report reading for this
            // sheet.
            checking = false;
            run.skip(sheets.at(i), e.message(), true);
            continue;
        }
        // A sheet with no rows is skipped without an error.
        if (rowCount == 0) {
            run.skip(sheets.at(i), EmptySheetMessage(sheets.at(i)), false);
            continue;
        }
        if (run.importSheet(*reader, i, sheets.at(i), rowCount))
            ++result.importedSheets;
    }
    // The forced report announces saving. After that, commit's callback reports only throttled.
    run.saving(true);
    writer.commit([&run] { run.saving(false); });
    return result;
}

} // namespace mivo
