#include "import/sheetImport.h"

#include "import/importError.h"
#include "render/bodyWriter.h"
#include "render/escape.h"
#include "store/maintenance.h"
#include "store/personalWordWriter.h"
#include "text/vietnamese.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

QString sheetLabel(const QString& sheet)
{
    return QString(sheet).remove(u'$');
}

// Spreadsheet programs may keep Windows line ends inside a cell.
QString unixLines(const QString& text)
{
    return QString(text).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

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
        reportNow();
    }

    // Before saving (forced) and while the index is rebuilt.
    void saving(bool force)
    {
        m_report.phase = SheetImportReport::Phase::Saving;
        if (force)
            report();
        else
            reportNow();
    }

    void importSheet(const QString& sheet, const SheetRows& rows)
    {
        const QStringList header = rows.first();
        const int word = int(header.indexOf(u"word"_s));
        const int meaning = int(header.indexOf(u"meaning"_s));
        const int phonetic = int(header.indexOf(u"phonetic"_s));
        const int pos = int(header.indexOf(u"pos"_s));
        const int sample = int(header.indexOf(u"sample"_s));
        const int note = int(header.indexOf(u"note"_s));
        for (const auto& [index, name] :
             {std::pair{word, u"word"_s}, {meaning, u"meaning"_s}, {phonetic, u"phonetic"_s}}) {
            if (index < 0) {
                skip(sheet, MissingColumnMessage(sheet, name), true);
                return;
            }
        }

        m_report.phase = SheetImportReport::Phase::Writing;
        m_report.sheet = sheet;
        m_report.rowCount = rows.size() - 1;
        m_report.row = 0;
        report();
        const QString category = SheetCategory(sheet);
        const int base = m_writer->maxNid();
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QStringList& cells = rows.at(r);
            const auto cell = [&cells](int column) {
                return column >= 0 && column < cells.size() ? cells.at(column) : QString();
            };
            m_report.row = r;
            const QString title = NormalizeQuery(cell(word).trimmed());
            QString meaningText = unixLines(cell(meaning)).trimmed();
            // A part of speech alone is no meaning: such a row is skipped too.
            if (meaningText.isEmpty()) {
                reportNow();
                continue;
            }
            const QString partOfSpeech = cell(pos).trimmed();
            if (!partOfSpeech.isEmpty())
                meaningText = u"("_s + partOfSpeech + u") "_s + meaningText;
            QString sampleText = unixLines(cell(sample));
            if (sampleText.trimmed().isEmpty())
                sampleText = unixLines(cell(note));
            const bool hasSample = !sampleText.trimmed().isEmpty();

            TNodeRec rec;
            rec.dic_name = u"Cá nhân"_s;
            rec.title = title;
            rec.body = SheetRowBody(meaningText, hasSample ? sampleText : QString());
            rec.original = hasSample ? meaningText + u"<SAMPLE>"_s + sampleText : meaningText;
            // Pages insert the phonetic column as stored.
            rec.phonetic = HtmlEscape(cell(phonetic));
            rec.dict = category;
            if (title.isEmpty() || m_writer->hasWord(title)) {
                // A row without a word has nothing to update.
                if (!title.isEmpty())
                    m_writer->update(rec);
                ++m_result.existingWords;
                m_report.existingSinceLast << title;
            } else {
                ++m_result.newWords;
                rec.nid = base + int(m_result.newWords);
                rec.changed = 0;
                m_writer->insert(rec);
                m_report.newSinceLast << title;
            }
            reportNow();
        }
        report();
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
    return category.contains(u"Sheet"_s) ? QString() : category;
}

SheetImportResult ImportWorkbook(TNodesDatabase& db, WorkbookFormat format, const QString& path,
                                 SheetImportObserver* observer)
{
    SheetImportResult result;
    SheetRun run(observer, result, TotalEntries(db).toLongLong());
    QString reading;
    const std::unique_ptr<WorkbookReader> reader =
        OpenWorkbook(format, path, [&run, &reading] { run.reading(reading); });
    PersonalWordWriter writer(db);
    run.setWriter(&writer);
    const QStringList sheets = reader->sheetNames();
    for (int i = 0; i < sheets.size(); ++i) {
        reading = sheets.at(i);
        SheetRows rows;
        try {
            rows = reader->readSheet(i);
        } catch (const ImportError& e) {
            run.skip(sheets.at(i), e.message(), true);
            continue;
        }
        if (rows.isEmpty()) {
            run.skip(sheets.at(i), EmptySheetMessage(sheets.at(i)), false);
            continue;
        }
        run.importSheet(sheets.at(i), rows);
    }
    run.saving(true);
    writer.commit([&run] { run.saving(false); });
    return result;
}

} // namespace mivo
