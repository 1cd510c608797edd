/*
 * Checks the workbook reader for xls, xlsx and ods: workbooks with known sheets are written by the
 * test helpers, opened through OpenWorkbook, and every sheet must come back as rows of texts. A
 * fixture parameterised by file ending writes into its own temporary folder and turns open
 * failures into their message, so one test body covers all three formats. Other tests swap members
 * inside xlsx files to check that a broken sheet is refused alone and that a large sheet is
 * streamed row by row. The file-ending detection and the 1900-system date serials are checked
 * directly.
 */
#include "importTestHelpers.h"
#include "qStringPrinter.h"
#include "workbookWriter.h"

#include "import/importError.h"
#include "import/workbookReader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// A sheet's name and the rows the reader must return for it, with every cell as text.
struct ExpectedSheet
{
    QString name;
    SheetRows rows;
};

// Sheets to write and the sheets expected back; formats names the writers the case runs under, all
// three unless a case narrows it.
struct WorkbookCase
{
    const char* label;
    QList<TestSheet> sheets;
    QList<ExpectedSheet> expected;
    QStringList formats = {u"xls"_s, u"xlsx"_s, u"ods"_s};
};

QList<WorkbookCase> workbookCases()
{
    // The same header row twice: as JSON values for the writer, and as the texts it must read back
    // as.
    const QList<QJsonValue> header = {u"word"_s, u"meaning"_s, u"phonetic"_s, u"pos"_s,
                                      u"sample"_s};
    const QStringList headerText = {u"word"_s, u"meaning"_s, u"phonetic"_s, u"pos"_s, u"sample"_s};
    // The expected rows show the conversions: numbers become their shortest decimal text (42, 3.5,
    // -0.125), a date cell becomes ISO text, a null JSON cell becomes an empty string, and an
    // empty row stays an empty row rather than being dropped.
    return {
        {"texts, numbers, dates and an empty row",
         {{u"Động vật"_s,
           {header,
            {u"cat"_s, u"con mèo\nmèo nhà"_s, u"kæt"_s, QJsonValue(),
             u"The cat sleeps.\nMèo ngủ."_s},
            {},
            {u"bốn mươi hai"_s, NumberCell(42), NumberCell(3.5), DateCell(u"2024-03-05"_s),
             NumberCell(-0.125)}}}},
         {{u"Động vật"_s,
           {headerText,
            {u"cat"_s, u"con mèo\nmèo nhà"_s, u"kæt"_s, QString(), u"The cat sleeps.\nMèo ngủ."_s},
            {},
            {u"bốn mươi hai"_s, u"42"_s, u"3.5"_s, u"2024-03-05"_s, u"-0.125"_s}}}}},
        {"formulas give the value saved with them",
         {{u"Công thức"_s,
           {{u"word"_s, u"meaning"_s, u"phonetic"_s},
            {u"sáu"_s, FormulaCell(u"A2&\" từ\""_s, u"sáu từ"_s), FormulaCell(u"2*3"_s, 6)}}}},
         {{u"Công thức"_s,
           {{u"word"_s, u"meaning"_s, u"phonetic"_s}, {u"sáu"_s, u"sáu từ"_s, u"6"_s}}}},
         {u"xlsx"_s, u"ods"_s}},
        // xlwt saves formulas without their values, as no spreadsheet program does.
        {"formulas saved without a value read as empty cells",
         {{u"Công thức"_s,
           {{u"word"_s, u"meaning"_s, u"phonetic"_s},
            {u"sáu"_s, FormulaCell(u"A2&\" từ\""_s, u"sáu từ"_s), u"p"_s}}}},
         {{u"Công thức"_s,
           {{u"word"_s, u"meaning"_s, u"phonetic"_s}, {u"sáu"_s, QString(), u"p"_s}}}},
         {u"xls"_s}},
        {"merged cells keep their value in the first cell",
         {{u"Ghép"_s,
           {header, {u"một"_s, u"nghĩa chung"_s, u"p1"_s}, {u"hai"_s, QJsonValue(), u"p2"_s}},
           {{1, 1, 2, 1}}}},
         {{u"Ghép"_s,
           {headerText, {u"một"_s, u"nghĩa chung"_s, u"p1"_s}, {u"hai"_s, QString(), u"p2"_s}}}}},
        {"sheets in order, an empty one among them",
         {{u"Sheet1"_s, {header}}, {u"Trống"_s, {}}, {u"Thực vật"_s, {{u"word"_s}, {u"cây"_s}}}},
         {{u"Sheet1"_s, {headerText}},
          {u"Trống"_s, {}},
          {u"Thực vật"_s, {{u"word"_s}, {u"cây"_s}}}}},
    };
}

// The parameter is the file ending. Each test gets a fresh temporary folder in dir, so file names
// only need to be unique within one test.
class WorkbookReaderTest : public ::testing::TestWithParam<const char*>
{
protected:
    QString format() const { return QString::fromLatin1(GetParam()); }
    // Xls is only a starting value. A failed parse is recorded as a test failure instead of
    // quietly reading as xls.
    WorkbookFormat workbookFormat() const
    {
        WorkbookFormat f = WorkbookFormat::Xls;
        EXPECT_TRUE(ParseWorkbookFormat(format(), f));
        return f;
    }
    // A writer error fails the test, but the path is still returned so the rest of the test runs
    // and reports its own failures.
    QString write(const QString& base, const QList<TestSheet>& sheets)
    {
        const QString path = dir.path() + u'/' + base + u'.' + format();
        const QString error = WriteWorkbook(format(), path, sheets);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return path;
    }
    // Returns "(opened)" when opening succeeds, so that a comparison with an expected message
    // fails visibly instead of matching an empty string.
    QString openFailure(const QString& path)
    {
        try {
            OpenWorkbook(workbookFormat(), path);
        } catch (const ImportError& e) {
            return e.message();
        }
        return u"(opened)"_s;
    }

    // Lives as long as the test, so every path made from it stays valid until the test ends.
    QTemporaryDir dir;
};

TEST_P(WorkbookReaderTest, ReadsSheetsRowsAndCellsAsTexts)
{
    // Gives each case its own file, so no case can read a workbook left by an earlier one.
    int n = 0;
    for (const WorkbookCase& c : workbookCases()) {
        if (!c.formats.contains(format()))
            continue;
        SCOPED_TRACE(c.label);
        const QString path = write(u"case"_s + QString::number(n++), c.sheets);
        const std::unique_ptr<WorkbookReader> reader = OpenWorkbook(workbookFormat(), path);
        QStringList names;
        for (const ExpectedSheet& e : c.expected)
            names << e.name;
        // An assertion, because the loop below reads sheets by index and relies on the count and
        // order matching.
        ASSERT_EQ(reader->sheetNames(), names);
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(reader->readSheet(i), c.expected.at(i).rows)
                << c.expected.at(i).name.toStdString();
    }
}

TEST_P(WorkbookReaderTest, AWorkbookThatCannotBeOpenedIsNamedInTheMessageWithTheReason)
{
    // This format's bytes of the first case, cut in half below.
    const QString good = write(u"good"_s, workbookCases().first().sheets);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The same workbook in the other formats, to be misnamed.
    QHash<QString, QByteArray> otherFormats;
    // The current format is written too; the misnamed loop skips it.
    for (const QString& other : {u"xls"_s, u"xlsx"_s, u"ods"_s}) {
        const QString path = dir.path() + u"/other."_s + other;
        ASSERT_EQ(WriteWorkbook(other, path, workbookCases().first().sheets), QString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        otherFormats.insert(other, f.readAll());
    }
    // An Office file saved with a password: an OLE compound file whose
    // directory names the EncryptedPackage stream.
    QByteArray encrypted("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The stream name goes in as raw UTF-16 code units, between zero bytes and filler. The test
    // expects the reader to report a password from this much alone.
    encrypted += QByteArray(1024, '\0');
    const QString stream = u"EncryptedPackage"_s;
    encrypted += QByteArray(reinterpret_cast<const char*>(stream.utf16()), stream.size() * 2);
    encrypted += QByteArray(2048, '\x7f');
    // A dot plus the ending, as the expected reasons name the format.
    const QString ext = u"."_s + format();

    const struct
    {
        const char* label;
        QByteArray content; // null: no file at all
        QString reason;
    } cases[] = {
        {"missing", QByteArray(), u"Không có file này."_s},
        {"plain text", "word\tmeaning\tphonetic\ncat\tmèo\tkæt\n",
         u"Nội dung file không phải là bảng tính (có thể là văn bản hoặc CSV)."_s},
        {"cut in half", bytes.left(bytes.size() / 2),
         u"File bị hỏng hoặc không đúng định dạng "_s + ext + u"."_s},
        {"empty", QByteArray(""), u"File rỗng."_s},
        {"encrypted", encrypted, WorkbookPasswordReason()},
        {"a Word document", QByteArray("PK\x03\x04word/document.xml") + QByteArray(200, 'x'),
         u"Đây là một file nén nhưng không phải bảng tính "_s + ext},
    };
    // Each bad file gets its label in its name. The message must start with the general open
    // message for that path, then "\n\r", then the reason; anything may follow the reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path =
            dir.path() + u"/bad-"_s + QString::fromLatin1(c.label) + u'.' + format();
        // Only the null content of "missing" writes nothing. The "empty" case uses QByteArray(""),
        // which is empty but not null, so it creates a zero-byte file.
        if (!c.content.isNull()) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.content);
        }
        const QString failure = openFailure(path);
        EXPECT_TRUE(failure.startsWith(WorkbookOpenMessage(path) + u"\n\r"_s + c.reason))
            << failure.toStdString();
    }
    // A workbook of another format under this name says what it really is.
    for (auto it = otherFormats.cbegin(); it != otherFormats.cend(); ++it) {
        // The file's own ending is a correct name, so it is no case here.
        if (it.key() == format())
            continue;
        SCOPED_TRACE(it.key().toStdString());
        const QString path = dir.path() + u"/misnamed-"_s + it.key() + u'.' + format();
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(it.value());
        out.close();
        // An exact match: the message names the real ending and asks for a rename to it.
        EXPECT_EQ(openFailure(path),
                  WorkbookOpenMessage(path, u"Nội dung là một file ."_s + it.key() +
                                                u" chứ không phải "_s + ext +
                                                u": hãy đổi đuôi tên file thành ."_s + it.key() +
                                                u" rồi nhập lại."_s));
    }
    // A folder under a workbook's name.
    const QString folder = dir.path() + u"/folder."_s + format();
    // A folder carrying a workbook ending must be told apart from a file.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(openFailure(folder),
              WorkbookOpenMessage(folder, u"Đây không phải là một file (có thể là thư mục)."_s));
}

TEST_P(WorkbookReaderTest, AFileRemovedAfterOpeningIsStillReadWhole)
{
    const WorkbookCase c = workbookCases().first();
    const QString path = write(u"vanishing"_s, c.sheets);
    const std::unique_ptr<WorkbookReader> reader = OpenWorkbook(workbookFormat(), path);
    // The file is removed between opening and reading. The sheet must still come back whole, so
    // whatever the reader needs must already be in hand when OpenWorkbook returns.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(reader->readSheet(0), c.expected.first().rows);
}

// Sheets whose XML goes wrong after good rows: the sheet is refused whole by
// checkSheet, and the sheets around it read.
TEST(HostileSheetTest, ABrokenXlsxSheetIsRefusedAlone)
{
    // A valid sheet with two rows; each case appends a fault after them, and tail closes the
    // document where the fault allows.
    const QString head =
        u"<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
        u"spreadsheetml/2006/main\"><sheetData>"
        u"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>word</t></is></c></row>"
        u"<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>cat</t></is></c></row>"_s;
    const QString tail = u"</sheetData></worksheet>"_s;
    // Row 1048577 and column XFE are each one past the xlsx grid's last row and last column.
    const struct
    {
        const char* label;
        QString sheet;
    } cases[] = {
        {"XML cut off", head + u"<row r=\"3\"><c r=\"A3\"><v>1</v>"_s},
        {"a row going back", head + u"<row r=\"1\"><c r=\"B1\"><v>2</v></c></row>"_s + tail},
        {"the same row twice", head + u"<row r=\"2\"><c r=\"B2\"><v>2</v></c></row>"_s + tail},
        {"a missing shared string",
         head + u"<row r=\"3\"><c r=\"A3\" t=\"s\"><v>99999</v></c></row>"_s + tail},
        {"a row past the last one",
         head + u"<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"_s + tail},
        {"a column past the last one",
         head + u"<row r=\"3\"><c r=\"XFE3\"><v>1</v></c></row>"_s + tail},
        {"a cell of another row", head + u"<row r=\"3\"><c r=\"A4\"><v>1</v></c></row>"_s + tail},
    };
    QTemporaryDir dir;
    // Three sheets; the middle one's XML is replaced by the hostile one, and its neighbours must
    // be unaffected.
    const QList<TestSheet> sheets = {{u"Một"_s, {{u"word"_s}, {u"một"_s}}},
                                     {u"Hỏng"_s, {{u"word"_s}}},
                                     {u"Ba"_s, {{u"word"_s}, {u"ba"_s}}}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.path() + u"/hostile"_s + QString::number(n++) + u".xlsx"_s;
        ASSERT_EQ(WriteWorkbook(u"xlsx"_s, path, sheets), QString());
        ASSERT_TRUE(ReplaceZipMember(path, u"xl/worksheets/sheet2.xml"_s, c.sheet.toUtf8()));
        const std::unique_ptr<WorkbookReader> reader = OpenWorkbook(WorkbookFormat::Xlsx, path);
        // checkSheet returns the row count of the good first sheet, here 2.
        EXPECT_EQ(reader->checkSheet(0), 2);
        try {
            reader->checkSheet(1);
            ADD_FAILURE() << "the broken sheet passed the check";
        } catch (const ImportError& e) {
            // Whatever the fault, the message is the one general format message, not a parser
            // detail.
            EXPECT_EQ(e.message(), WorkbookFormatMessage());
        }
        // Sheet 2 is read before sheet 0, so a failed check on sheet 1 must spoil neither
        // neighbour, whichever is read first.
        EXPECT_EQ(reader->readSheet(2), (SheetRows{{u"word"_s}, {u"ba"_s}}));
        EXPECT_EQ(reader->readSheet(0), (SheetRows{{u"word"_s}, {u"một"_s}}));
    }
}

// A sheet far larger once expanded than the workbook is streamed: rows come
// while the member expands, in order, with the gaps between them empty.
TEST(HostileSheetTest, ALargeSheetIsStreamedRowByRow)
{
    // Hand-built sheet XML: odd rows 1, 3, …, 199999 only, each with a single inline string of 40
    // x's in column B.
    QByteArray xml = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats."
                     "org/spreadsheetml/2006/main\"><sheetData>";
    const int rows = 200000;
    for (int r = 1; r <= rows; r += 2)
        xml += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"B" + QByteArray::number(r) +
               "\" t=\"inlineStr\"><is><t>" + QByteArray(40, 'x') + "</t></is></c></row>";
    xml += "</sheetData></worksheet>";
    QTemporaryDir dir;
    const QString path = dir.path() + u"/large.xlsx"_s;
    // A one-sheet workbook whose sheet XML is then swapped for the large one.
    ASSERT_EQ(WriteWorkbook(u"xlsx"_s, path, {{u"Lớn"_s, {{u"word"_s}}}}), QString());
    ASSERT_TRUE(ReplaceZipMember(path, u"xl/worksheets/sheet1.xml"_s, xml));
    const std::unique_ptr<WorkbookReader> reader = OpenWorkbook(WorkbookFormat::Xlsx, path);
    // The last row is r=199999, so the check yields 199999 = rows - 1: it counts up to the last
    // row, gaps included.
    EXPECT_EQ(reader->checkSheet(0), rows - 1);
    int count = 0;
    // Rows reach the callback 0-based (r=1 arrives as 0), and starting at -2 lets the first row
    // pass the row == last + 2 test.
    int last = -2;
    bool inOrder = true;
    // Column A arrives as an empty cell before B, so every row has both cells.
    const QStringList expected = {QString(), QString(40, u'x')};
    reader->streamSheet(0, [&](int row, const QStringList& cells) {
        inOrder = inOrder && row == last + 2 && cells == expected;
        last = row;
        ++count;
    });
    EXPECT_TRUE(inOrder);
    // Only the 100000 rows present are reported, not the empty rows between them; the last one is
    // 199998.
    EXPECT_EQ(count, rows / 2);
    EXPECT_EQ(last, rows - 2);
}

// Runs every WorkbookReaderTest body once for each of the three endings.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookReaderTest, ::testing::Values("xls", "xlsx", "ods"));

TEST(WorkbookFormatTest, FormatsByNameAndFileEnding)
{
    const struct
    {
        QString path;
        bool known;
        WorkbookFormat format;
    } cases[] = {
        {u"/tmp/a.xls"_s, true, WorkbookFormat::Xls},
        {u"B.XLSX"_s, true, WorkbookFormat::Xlsx},
        {u"từ vựng.ods"_s, true, WorkbookFormat::Ods},
        {u"words.csv"_s, false, WorkbookFormat::Xls},
        {u"dir.xls/words"_s, false, WorkbookFormat::Xls},
    };
    // The ending is matched case-insensitively (B.XLSX), and only on the last path component
    // (dir.xls/words is unknown). The format is checked only when it is known.
    for (const auto& c : cases) {
        WorkbookFormat format = WorkbookFormat::Xls;
        EXPECT_EQ(WorkbookFormatForFile(c.path, format), c.known) << c.path.toStdString();
        if (c.known) {
            EXPECT_EQ(format, c.format) << c.path.toStdString();
        }
    }
}

// Whole serials count days in the 1900 system, which has a 29 February 1900 at serial 60. The
// fraction is the time of day, and a serial below 1 prints as a time only (0.25 → 06:00:00).
TEST(WorkbookFormatTest, DateSerialsOfThe1900System)
{
    const struct
    {
        double serial;
        QString text;
    } cases[] = {
        {1, u"1900-01-01"_s},  {59, u"1900-02-28"_s},    {60, u"1900-02-29"_s},
        {61, u"1900-03-01"_s}, {45356, u"2024-03-05"_s}, {45356.5, u"2024-03-05 12:00:00"_s},
        {0.25, u"06:00:00"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkbookSerialDateText(c.serial), c.text) << c.serial;
}

} // namespace
