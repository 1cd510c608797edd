// OpenDocument spreadsheets (.ods): content.xml of the zip package (libzip),
// streamed through QXmlStreamReader.

#include "import/importError.h"
#include "import/workbookReader.h"
#include "import/zipArchive.h"
#include "import/zipMemberDevice.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Sheet data that a reader cannot make sense of.
class BrokenSheet
{
};

// Appends the text of the element the reader stands on (a paragraph or a
// span inside one) and leaves the reader on its end.
void appendText(QXmlStreamReader& xml, QString& out)
{
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            out += xml.text();
        } else if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == u"s"_s) {
                bool ok = false;
                const int count = xml.attributes()
                                      .value(u"urn:oasis:names:tc:opendocument:xmlns:"
                                             u"text:1.0"_s,
                                             u"c"_s)
                                      .toInt(&ok);
                out += QString(ok ? qBound(1, count, 1000) : 1, u' ');
                xml.skipCurrentElement();
            } else if (name == u"tab"_s) {
                out += u'\t';
                xml.skipCurrentElement();
            } else if (name == u"line-break"_s) {
                out += u'\n';
                xml.skipCurrentElement();
            } else if (name == u"annotation"_s || name == u"note"_s) {
                xml.skipCurrentElement();
            } else {
                appendText(xml, out);
            }
        } else if (xml.isEndElement()) {
            return;
        }
    }
}

QString timeText(const QString& duration)
{
    static const QRegularExpression pattern(
        u"^-?PT?(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)(?:\\.\\d+)?S)?$"_s);
    const QRegularExpressionMatch m = pattern.match(duration);
    if (!m.hasMatch())
        return duration;
    return u"%1:%2:%3"_s.arg(m.captured(1).toInt(), 2, 10, QChar(u'0'))
        .arg(m.captured(2).toInt(), 2, 10, QChar(u'0'))
        .arg(m.captured(3).toInt(), 2, 10, QChar(u'0'));
}

// The text of the cell the reader stands on; leaves the reader on its end.
QString cellText(QXmlStreamReader& xml)
{
    const QString office = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0"_s;
    const QXmlStreamAttributes a = xml.attributes();
    const QString type = a.value(office, u"value-type"_s).toString();
    QString paragraphs;
    int count = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"p"_s || xml.name() == u"h"_s) {
                if (count++ > 0)
                    paragraphs += u'\n';
                appendText(xml, paragraphs);
            } else {
                // Comments, drawings and the like are not the cell's value.
                xml.skipCurrentElement();
            }
        } else if (xml.isEndElement()) {
            break;
        }
    }
    if (type == u"float"_s) {
        bool ok = false;
        const double value = a.value(office, u"value"_s).toDouble(&ok);
        return ok ? WorkbookNumberText(value) : paragraphs;
    }
    if (type == u"date"_s) {
        QString iso = a.value(office, u"date-value"_s).toString();
        iso.replace(u'T', u' ');
        return iso.left(19);
    }
    if (type == u"time"_s)
        return timeText(a.value(office, u"time-value"_s).toString());
    if (type == u"boolean"_s) {
        const QStringView v = a.value(office, u"boolean-value"_s);
        return v == u"true"_s ? u"TRUE"_s : u"FALSE"_s;
    }
    if (a.hasAttribute(office, u"string-value"_s))
        return a.value(office, u"string-value"_s).toString();
    return paragraphs;
}

int repeatOf(const QXmlStreamAttributes& a, const QString& name)
{
    bool ok = false;
    const int n = a.value(u"urn:oasis:names:tc:opendocument:xmlns:table:1.0"_s, name).toInt(&ok);
    return ok && n > 0 ? n : 1;
}

const QString kTableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0"_s;

// One table: rows and cells with their repeat counts, each row with a value
// handed to sink. Empty rows and cells are only counted, so the millions of
// repeated empty cells a sheet ends with cost nothing.
void readTable(QXmlStreamReader& xml, const SheetRowSink& sink, const std::function<void()>& tick)
{
    qint64 nextRow = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"table"_s)
            return;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"table-row"_s) {
            tick();
            const int rowRepeat = repeatOf(xml.attributes(), u"number-rows-repeated"_s);
            QStringList cells;
            qint64 pendingCells = 0;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"table-row"_s)
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"table-cell"_s || xml.name() == u"covered-table-cell"_s) {
                    const int repeat = repeatOf(xml.attributes(), u"number-columns-repeated"_s);
                    const QString text = cellText(xml);
                    if (text.isEmpty()) {
                        pendingCells += repeat;
                        continue;
                    }
                    if (cells.size() + pendingCells + repeat > kMaxSheetColumns)
                        throw BrokenSheet();
                    for (qint64 i = 0; i < pendingCells; ++i)
                        cells << QString();
                    pendingCells = 0;
                    for (int i = 0; i < repeat; ++i)
                        cells << text;
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (!cells.isEmpty()) {
                if (nextRow + rowRepeat > kMaxSheetRows)
                    throw BrokenSheet();
                for (int i = 0; i < rowRepeat; ++i)
                    sink(int(nextRow + i), cells);
            }
            nextRow += rowRepeat;
        } else if (xml.name() == u"table"_s) {
            // A table inside a cell is no part of this sheet's rows.
            xml.skipCurrentElement();
        }
    }
}

// content.xml streamed from the package, standing before its next table.
class ContentStream
{
public:
    explicit ContentStream(const ZipArchive& zip) : m_device(zip.stream(u"content.xml"_s))
    {
        if (m_device)
            m_xml.setDevice(m_device.get());
    }

    bool isOpen() const { return m_device != nullptr; }
    QXmlStreamReader& xml() { return m_xml; }
    ZipMemberDevice& device() { return *m_device; }

    // Moves to the start of the next sheet's table; false at the end. The
    // first table seen opens the spreadsheet body.
    bool nextTable(bool& sawSpreadsheet)
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() == u"spreadsheet"_s)
                sawSpreadsheet = true;
            else if (sawSpreadsheet && m_xml.name() == u"table"_s)
                return true;
        }
        return false;
    }

    // After a broken table: on to its end.
    void skipToTableEnd()
    {
        while (!m_xml.atEnd() && !(m_xml.isEndElement() && m_xml.name() == u"table"_s))
            m_xml.readNext();
    }

    int tablesPassed = 0;

private:
    std::unique_ptr<ZipMemberDevice> m_device;
    QXmlStreamReader m_xml;
};

struct Sheet
{
    QString name;
    int rows = 0;
    bool broken = false;
};

class OdsWorkbook : public WorkbookReader
{
public:
    // Reads content.xml through once for the sheets, their row counts and
    // which are broken; their rows are streamed again when asked for.
    OdsWorkbook(const QString& path, const Progress& progress) : WorkbookReader(progress)
    {
        if (!m_zip.open(path))
            throw ImportError(WorkbookOpenMessage(path));
        ContentStream content(m_zip);
        if (!content.isOpen())
            throw ImportError(WorkbookOpenMessage(path));
        bool sawSpreadsheet = false;
        while (content.nextTable(sawSpreadsheet)) {
            Sheet sheet;
            sheet.name = content.xml().attributes().value(kTableNs, u"name"_s).toString();
            try {
                readTable(
                    content.xml(), [&sheet](int row, const QStringList&) { sheet.rows = row + 1; },
                    [this] { tick(); });
            } catch (const BrokenSheet&) {
                sheet.rows = 0;
                sheet.broken = true;
                content.skipToTableEnd();
            }
            m_sheets << sheet;
        }
        if (content.xml().hasError() || !sawSpreadsheet || !content.device().finish())
            throw ImportError(WorkbookOpenMessage(path));
    }

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const Sheet& sheet : m_sheets)
            names << sheet.name;
        return names;
    }

    int checkSheet(int index) override
    {
        if (index < 0 || index >= m_sheets.size() || m_sheets.at(index).broken)
            throw ImportError(WorkbookFormatMessage());
        return m_sheets.at(index).rows;
    }

    void streamSheet(int index, const SheetRowSink& sink) override
    {
        checkSheet(index);
        // Sheets are mostly asked for in order: the stream goes on from where
        // the last one ended and starts again only to go back.
        if (!m_content || m_content->tablesPassed > index)
            m_content = std::make_unique<ContentStream>(m_zip);
        bool sawSpreadsheet = m_content->tablesPassed > 0;
        while (m_content->tablesPassed <= index) {
            if (!m_content->isOpen() || !m_content->nextTable(sawSpreadsheet))
                throw ImportError(WorkbookFormatMessage());
            ++m_content->tablesPassed;
            if (m_content->tablesPassed <= index)
                m_content->xml().skipCurrentElement();
        }
        try {
            readTable(m_content->xml(), sink, [this] { tick(); });
        } catch (const BrokenSheet&) {
            m_content.reset();
            throw ImportError(WorkbookFormatMessage());
        } catch (...) {
            // Stopped inside the table: the next sheet starts afresh.
            m_content.reset();
            throw;
        }
    }

private:
    ZipArchive m_zip;
    QList<Sheet> m_sheets;
    std::unique_ptr<ContentStream> m_content;
};

} // namespace

std::unique_ptr<WorkbookReader> OpenOdsWorkbook(const QString& path,
                                                const WorkbookReader::Progress& progress)
{
    return std::make_unique<OdsWorkbook>(path, progress);
}

} // namespace mivo
