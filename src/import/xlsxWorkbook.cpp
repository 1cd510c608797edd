// Office Open XML workbooks (.xlsx): a zip package (libzip) whose workbook,
// shared strings, styles and sheets are read with QXmlStreamReader.

#include "import/importError.h"
#include "import/workbookReader.h"
#include "import/zipArchive.h"
#include "import/zipMemberDevice.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// One entry of a .rels part; readRelationships keys these entries by their Id.
struct Relationship
{
    QString type;
    QString target; // the part's name in the package
};

// "xl/workbook.xml" -> "xl/"
QString folderOf(const QString& part)
{
    // A part without a slash lies in the package root, whose folder is empty.
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target relative to folder, as a package part name.
QString resolvePart(const QString& folder, const QString& target)
{
    QStringList parts;
    // A target that starts with "/" is taken from the package root; any other target is joined to
    // folder. Then "." pieces are dropped and ".." removes the previous piece, never going above
    // the root. With folder "xl/", the target "../docProps/app.xml" gives "docProps/app.xml" and
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
    const QString joined = target.startsWith(u'/') ? target.mid(1) : folder + target;
    for (const QString& piece : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u".."_s) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != u"."_s) {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

QString relationshipsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    // A part's relationships lie in a "_rels" folder beside it: "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels". The empty name, which stands for the package itself, gives
    // "_rels/.rels".
    return folderOf(part) + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
}

// Relationships by id; missing part: none.
QHash<QString, Relationship> readRelationships(const ZipArchive& zip, const QString& part)
{
    QHash<QString, Relationship> result;
    QByteArray data;
    if (!zip.read(relationshipsPartOf(part), data))
        return result;
    const QString folder = folderOf(part);
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship"_s) {
            const QXmlStreamAttributes a = xml.attributes();
            // External targets are not package parts, so they are left out. When an Id repeats,
            // the relationship read last replaces the earlier one.
            if (a.value(u"TargetMode"_s) != u"External"_s)
                result.insert(a.value(u"Id"_s).toString(),
                              {a.value(u"Type"_s).toString(),
                               resolvePart(folder, a.value(u"Target"_s).toString())});
        }
    }
    return result;
}

QString partOfType(const QHash<QString, Relationship>& relationships, QStringView typeEnd)
{
    // Only the end of the type URI is compared. If several relationships match, which one is
    // returned follows QHash iteration order.
    for (const Relationship& r : relationships) {
        if (r.type.endsWith(typeEnd))
            return r.target;
    }
    return QString();
}

// Excel writes characters XML cannot carry as _xHHHH_.
QString decodeEscapes(const QString& text)
{
    // Quick exit for the usual text that cannot hold an escape, so the regular expression is not
    // run.
    if (!text.contains(u"_x"_s))
        return text;
    // Each _xHHHH_ becomes the single UTF-16 code unit HHHH, so "A_x000D_B" gives A, a carriage
    // return and B. Text that does not match, such as "_x12_", is copied unchanged.
    static const QRegularExpression escape(u"_x([0-9A-Fa-f]{4})_"_s);
    QString result;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(text).mid(from, m.capturedStart() - from);
        result += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    result += QStringView(text).mid(from);
    return result;
}

// The text of an <si> or <is> element (the reader stands on its start): its
// <t> pieces, without the phonetic guides (<rPh>).
QString readStringItem(QXmlStreamReader& xml)
{
    // The element's own name is remembered so the loop stops at its matching end tag. phonetic
    // counts nested rPh elements so that <t> inside them is skipped. The <t> of rich-text runs
    // (<r>) are reached too, so the runs are joined.
    const QString element = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh"_s)
                ++phonetic;
            else if (xml.name() == u"t"_s && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh"_s)
                --phonetic;
            else if (xml.name() == element)
                break;
        }
    }
    return decodeEscapes(text);
}

bool isDateFormatId(int id)
{
    // The built-in number format ids that show a date or a time. Custom ids declared in styles.xml
    // go through isDateFormatCode instead.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// A custom number format that shows a date or a time: d, m, y, h or s
// outside quoted text, escapes and [colour]/[condition] sections.
bool isDateFormatCode(const QString& code)
{
    // A single pass that skips quoted text and bracketed sections; after a backslash, underscore
    // or asterisk the next character is jumped over. So "0.0\d" is no date, while "[Red]dd/mm" is
    // one, because its d comes after the bracket.
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != u'"';
        } else if (bracket) {
            bracket = c != u']';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (QStringView(u"dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

// "B12" -> column 1, row 11; false for anything else.
bool parseCellReference(QStringView ref, int& row, int& column)
{
    qsizetype i = 0;
    qint64 col = 0;
    // Column letters count in base 26 with A=1, so "B" is 2 and "AA" is 27. The loop stops once
    // col passes kMaxSheetColumns, so a long run of letters cannot overflow. For "B12", col 2 and
    // r 12 give column 1 and row 11. Lowercase letters, no letters at all, or a row outside
    // 1..kMaxSheetRows give false.
    while (i < ref.size() && ref.at(i) >= u'A' && ref.at(i) <= u'Z' && col <= kMaxSheetColumns) {
        col = col * 26 + (ref.at(i).unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (i == 0 || !ok || r < 1 || r > kMaxSheetRows || col > kMaxSheetColumns)
        return false;
    row = int(r - 1);
    column = int(col - 1);
    return true;
}

class XlsxWorkbook : public WorkbookReader
{
public:
    XlsxWorkbook(const QString& path, const Progress& progress) : WorkbookReader(progress)
    {
        // The package is loaded and the workbook, shared strings and styles are read here. Sheets
        // are read only later, when they are streamed.
        if (!m_zip.open(path) || !readWorkbook())
            throw ImportError(WorkbookOpenMessage(path));
    }

    QStringList sheetNames() const override { return m_names; }

    void streamSheet(int index, const SheetRowSink& sink) override
    {
        // An index out of range, or a sheet part that is missing or too large, gives no device and
        // the same format error.
        const std::unique_ptr<ZipMemberDevice> device =
            index < 0 || index >= m_parts.size() ? nullptr : m_zip.stream(m_parts.at(index));
        if (!device)
            throw ImportError(WorkbookFormatMessage());
        QXmlStreamReader xml(device.get());
        // row and column are the current position, -1 before the first one. cells holds the texts
        // of the current row. type, style, value and inlineText collect one <c> until its end tag.
        int row = -1;
        int column = -1;
        QStringList cells;
        QString type;
        int style = 0;
        QString value;
        QString inlineText;
        bool inCell = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QStringView name = xml.name();
                const QXmlStreamAttributes a = xml.attributes();
                if (name == u"row"_s) {
                    tick();
                    bool ok = false;
                    const int r = a.value(u"r"_s).toInt(&ok);
                    // Rows come in rising order: each is handed over when it ends.
                    if (ok && r - 1 <= row)
                        throw ImportError(WorkbookFormatMessage());
                    // A <row> without r follows the previous one: after r="5" (index 4), an
                    // unnumbered row gets index 5.
                    row = ok ? r - 1 : row + 1;
                    column = -1;
                    cells.clear();
                    if (row < 0 || row >= kMaxSheetRows)
                        throw ImportError(WorkbookFormatMessage());
                } else if (name == u"c"_s) {
                    inCell = true;
                    int r = row;
                    const QStringView ref = a.value(u"r"_s);
                    // A <c> without r takes the column after the previous cell. A <c> with r must
                    // name the current row, or the sheet is rejected.
                    if (ref.isEmpty()) {
                        ++column;
                    } else if (!parseCellReference(ref, r, column) || r != row) {
                        throw ImportError(WorkbookFormatMessage());
                    }
                    // row < 0 catches a <c> that comes before any <row>.
                    if (row < 0 || column >= kMaxSheetColumns)
                        throw ImportError(WorkbookFormatMessage());
                    type = a.value(u"t"_s).toString();
                    style = a.value(u"s"_s).toInt();
                    value.clear();
                    inlineText.clear();
                } else if (inCell && name == u"v"_s) {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (inCell && name == u"is"_s) {
                    inlineText = readStringItem(xml);
                }
            } else if (xml.isEndElement()) {
                if (xml.name() == u"c"_s) {
                    inCell = false;
                    const QString text = cellText(type, style, value, inlineText);
                    // Cells with empty text are skipped, so cells grows only to the last column
                    // with a value. The resize fills any gaps before that column with empty
                    // strings.
                    if (text.isEmpty())
                        continue;
                    if (cells.size() <= column)
                        cells.resize(column + 1);
                    cells[column] = text;
                } else if (xml.name() == u"row"_s && !cells.isEmpty()) {
                    sink(row, cells);
                    cells.clear();
                }
            }
        }
        // finish reads the rest of the member, so a short or damaged part is caught even when the
        // parser stopped early. Rows already given to sink stay given.
        if (xml.hasError() || !device->finish())
            throw ImportError(WorkbookFormatMessage());
    }

private:
    QString cellText(const QString& type, int style, const QString& value,
                     const QString& inlineText) const
    {
        // A shared-string cell holds an index into m_shared; a value that is not a number, or is
        // out of range, breaks the sheet.
        if (type == u"s"_s) {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= m_shared.size())
                throw ImportError(WorkbookFormatMessage());
            return m_shared.at(i);
        }
        if (type == u"inlineStr"_s)
            return inlineText;
        if (type == u"str"_s || type == u"e"_s)
            return decodeEscapes(value);
        if (type == u"b"_s)
            return value.isEmpty() ? QString() : value == u"1"_s ? u"TRUE"_s : u"FALSE"_s;
        // An ISO date-time has its "T" turned into a space and is cut to 19 characters, which
        // drops fractional seconds and any zone.
        if (type == u"d"_s) {
            QString iso = value;
            iso.replace(u'T', u' ');
            return iso.left(19);
        }
        // Every other type is treated as a number. A value that does not parse is returned as it
        // stands. A number whose style index is marked in m_dateStyles becomes a date text, using
        // the workbook's 1904 setting.
        if (value.isEmpty())
            return QString();
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value;
        if (style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style))
            return WorkbookSerialDateText(number, m_date1904);
        return WorkbookNumberText(number);
    }

    bool readWorkbook()
    {
        // The package root's relationships name the main workbook part; "xl/workbook.xml" is used
        // when they do not.
        QString workbook = partOfType(readRelationships(m_zip, QString()), u"/officeDocument");
        if (workbook.isEmpty())
            workbook = u"xl/workbook.xml"_s;
        QByteArray data;
        if (!m_zip.read(workbook, data))
            return false;
        const QHash<QString, Relationship> relationships = readRelationships(m_zip, workbook);
        QXmlStreamReader xml(data);
        bool sawWorkbook = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"workbook"_s) {
                sawWorkbook = true;
            } else if (xml.name() == u"workbookPr"_s) {
                const QStringView v = a.value(u"date1904"_s);
                m_date1904 = v == u"1"_s || v == u"true"_s;
            } else if (xml.name() == u"sheet"_s) {
                // The sheet's relationship id is found by the local name "id" with any non-empty
                // namespace, so the prefix does not matter. A sheet whose id has no relationship
                // gets an empty part name.
                QString id;
                for (const QXmlStreamAttribute& attribute : a) {
                    if (attribute.name() == u"id"_s && !attribute.namespaceUri().isEmpty())
                        id = attribute.value().toString();
                }
                m_names << a.value(u"name"_s).toString();
                m_parts << relationships.value(id).target;
            }
        }
        // sawWorkbook rejects well-formed XML that has no <workbook> element.
        if (xml.hasError() || !sawWorkbook)
            return false;

        // Shared strings and styles are optional. If a part of either kind is named but is missing
        // or malformed, the open fails.
        const QString shared = partOfType(relationships, u"/sharedStrings");
        if (!shared.isEmpty() && !readSharedStrings(shared))
            return false;
        const QString styles = partOfType(relationships, u"/styles");
        return styles.isEmpty() || readStyles(styles);
    }

    bool readSharedStrings(const QString& part)
    {
        QByteArray data;
        if (!m_zip.read(part, data))
            return false;
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            xml.readNext();
            // Each <si> adds one m_shared entry in document order, so a cell's "s" value indexes
            // it directly.
            if (xml.isStartElement() && xml.name() == u"si"_s) {
                tick();
                m_shared << readStringItem(xml);
            }
        }
        return !xml.hasError();
    }

    bool readStyles(const QString& part)
    {
        QByteArray data;
        if (!m_zip.read(part, data))
            return false;
        // Custom date ids are gathered from numFmt elements, which must come before cellXfs so the
        // ids are known when each xf is seen. Only xf elements inside cellXfs add to m_dateStyles,
        // one entry each, so the list is indexed by a cell's s attribute. xf elements elsewhere,
        // such as in cellStyleXfs, are ignored.
        QSet<int> dateFormats;
        QXmlStreamReader xml(data);
        bool inCellFormats = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QXmlStreamAttributes a = xml.attributes();
                if (xml.name() == u"numFmt"_s) {
                    if (isDateFormatCode(a.value(u"formatCode"_s).toString()))
                        dateFormats.insert(a.value(u"numFmtId"_s).toInt());
                } else if (xml.name() == u"cellXfs"_s) {
                    inCellFormats = true;
                } else if (inCellFormats && xml.name() == u"xf"_s) {
                    const int id = a.value(u"numFmtId"_s).toInt();
                    m_dateStyles << (isDateFormatId(id) || dateFormats.contains(id));
                }
            } else if (xml.isEndElement() && xml.name() == u"cellXfs"_s) {
                inCellFormats = false;
            }
        }
        return !xml.hasError();
    }

    // m_zip keeps the package in memory for streamSheet. m_names and m_parts run parallel by sheet
    // index.
    ZipArchive m_zip;
    QStringList m_names;
    QStringList m_parts;
    QStringList m_shared;
    QList<bool> m_dateStyles;
    bool m_date1904 = false;
};

} // namespace

std::unique_ptr<WorkbookReader> OpenXlsxWorkbook(const QString& path,
                                                 const WorkbookReader::Progress& progress)
{
    return std::make_unique<XlsxWorkbook>(path, progress);
}

} // namespace mivo
