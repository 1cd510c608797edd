#include "qStringPrinter.h"
#include "workbookWriter.h"

#include "import/importError.h"
#include "import/workbookReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

struct ExpectedSheet
{
    QString name;
    SheetRows rows;
};

struct WorkbookCase
{
    const char* label;
    QList<TestSheet> sheets;
    QList<ExpectedSheet> expected;
    QStringList formats = {u"xls"_s, u"xlsx"_s, u"ods"_s};
};

QList<WorkbookCase> workbookCases()
{
    const QList<QJsonValue> header = {u"word"_s, u"meaning"_s, u"phonetic"_s, u"pos"_s,
                                      u"sample"_s};
    const QStringList headerText = {u"word"_s, u"meaning"_s, u"phonetic"_s, u"pos"_s, u"sample"_s};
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

class WorkbookReaderTest : public ::testing::TestWithParam<const char*>
{
protected:
    QString format() const { return QString::fromLatin1(GetParam()); }
    WorkbookFormat workbookFormat() const
    {
        WorkbookFormat f = WorkbookFormat::Xls;
        EXPECT_TRUE(ParseWorkbookFormat(format(), f));
        return f;
    }
    QString write(const QString& base, const QList<TestSheet>& sheets)
    {
        const QString path = dir.path() + u'/' + base + u'.' + format();
        const QString error = WriteWorkbook(format(), path, sheets);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return path;
    }
    QString openFailure(const QString& path)
    {
        try {
            OpenWorkbook(workbookFormat(), path);
        } catch (const ImportError& e) {
            return e.message();
        }
        return u"(opened)"_s;
    }

    QTemporaryDir dir;
};

TEST_P(WorkbookReaderTest, ReadsSheetsRowsAndCellsAsTexts)
{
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
        ASSERT_EQ(reader->sheetNames(), names);
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(reader->readSheet(i), c.expected.at(i).rows)
                << c.expected.at(i).name.toStdString();
    }
}

TEST_P(WorkbookReaderTest, AWorkbookThatCannotBeOpenedIsNamedInTheMessage)
{
    const QString good = write(u"good"_s, workbookCases().first().sheets);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const struct
    {
        const char* label;
        QByteArray content; // null: no file at all
    } cases[] = {
        {"missing", QByteArray()},
        {"plain text", "word\tmeaning\tphonetic\ncat\tmèo\tkæt\n"},
        {"cut in half", bytes.left(bytes.size() / 2)},
        {"empty", QByteArray("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path =
            dir.path() + u"/bad-"_s + QString::fromLatin1(c.label) + u'.' + format();
        if (!c.content.isNull()) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.content);
        }
        EXPECT_EQ(openFailure(path), WorkbookOpenMessage(path));
    }
}

TEST_P(WorkbookReaderTest, AFileRemovedAfterOpeningIsStillReadWhole)
{
    const WorkbookCase c = workbookCases().first();
    const QString path = write(u"vanishing"_s, c.sheets);
    const std::unique_ptr<WorkbookReader> reader = OpenWorkbook(workbookFormat(), path);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(reader->readSheet(0), c.expected.first().rows);
}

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
    for (const auto& c : cases) {
        WorkbookFormat format = WorkbookFormat::Xls;
        EXPECT_EQ(WorkbookFormatForFile(c.path, format), c.known) << c.path.toStdString();
        if (c.known) {
            EXPECT_EQ(format, c.format) << c.path.toStdString();
        }
    }
}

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
