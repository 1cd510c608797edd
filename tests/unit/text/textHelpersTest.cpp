/*
 * Pins the small string and file helpers with tables of input and expected output. Each helper is
 * called on its own with no shared state, and the input is streamed into the failure message so
 * the failing row can be found.
 */
#include "text/textHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

struct TextCase
{
    QString input;
    QString expected;
};

struct FlagCase
{
    QString input;
    bool expected;
};

} // namespace

// One pass halves each run of spaces. Three spaces become two, four become two and five become
// three, so a second call can shrink the result again.
TEST(CollapseSpaces, HalvesPairsInOnePassAndTrims)
{
    const TextCase cases[] = {
        {u"a  b"_s, u"a b"_s},      {u"a   b"_s, u"a  b"_s}, {u"a    b"_s, u"a  b"_s},
        {u"a     b"_s, u"a   b"_s}, {u"  a  "_s, u"a"_s},    {u""_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CollapseSpaces(c.input), c.expected) << c.input.toStdString();
}

TEST(TidyHyphens, JoinsSpacedHyphens)
{
    // A hyphen is joined only when there are spaces on both sides of it, however many. "a -b"
    // stays as it is, and the result is trimmed.
    const TextCase cases[] = {
        {u"well - known"_s, u"well-known"_s},
        {u"well  -  known"_s, u"well-known"_s},
        {u" x - y "_s, u"x-y"_s},
        {u"a -b"_s, u"a -b"_s},
        {u"a - b - c"_s, u"a-b-c"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TidyHyphens(c.input), c.expected) << c.input.toStdString();
}

TEST(HasSpace, LooksForTheSpaceCharacterOnly)
{
    const FlagCase cases[] = {
        {u"a b"_s, true}, {u" "_s, true}, {u"ab"_s, false}, {u"a\tb"_s, false}, {u""_s, false}};
    for (const auto& c : cases)
        EXPECT_EQ(HasSpace(c.input), c.expected) << c.input.toStdString();
}

TEST(IsNumber, AcceptsOnlyAsciiDigits)
{
    // Arabic-Indic digits, full-width digits, signs, decimal points, padding and the empty string
    // are all rejected.
    const FlagCase cases[] = {
        {u"12"_s, true},   {u"0"_s, true},    {u" 12"_s, false},  {u"12 "_s, false},
        {u""_s, false},    {u"   "_s, false}, {u"1a"_s, false},   {u"-1"_s, false},
        {u"1.5"_s, false}, {u"١٢"_s, false},  {u"１２"_s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumber(c.input), c.expected) << c.input.toStdString();
}

TEST(StripTags, RemovesTagsFromTheFront)
{
    // A tag runs from a '<' to the next '>'. A '>' that comes before any '<', or a '<' that is
    // never closed, is kept. In "<<b>>" the tag is "<<b>", which leaves ">".
    const TextCase cases[] = {
        {u"a<b>c</b>d"_s, u"acd"_s},
        {u"a>b<c"_s, u"a>b<c"_s},
        {u"x<"_s, u"x<"_s},
        {u"<<b>>"_s, u">"_s},
        {u"no tags"_s, u"no tags"_s},
        {u"<p>Xin <i>chào</i></p>"_s, u"Xin chào"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTags(c.input), c.expected) << c.input.toStdString();
}

TEST(StripTags, StopsAfter101Tags)
{
    // With 101 tags every one goes, but with 102 one survives, so at most 101 are removed.
    EXPECT_EQ(StripTags(u"<i>"_s.repeated(101) + u"z"_s), u"z"_s);
    EXPECT_EQ(StripTags(u"<i>"_s.repeated(102) + u"z"_s), u"<i>z"_s);
}

TEST(UrlEncodeQuery, EscapesQueryCharactersAndCuts)
{
    // Reserved query characters, CR and a literal '%' are percent-encoded. Non-ASCII letters,
    // newline and *() pass through unchanged.
    const TextCase cases[] = {
        {u"a&b=50%"_s, u"a%26b%3D50%25"_s},
        {u"%21"_s, u"%2521"_s},
        {u"!\"#$&'+/=?@\r"_s, u"%21%22%23%24%26%27%2B%2F%3D%3F%40%0D"_s},
        {u"tiếng việt\n"_s, u"tiếng việt\n"_s},
        {u"a*b(c)"_s, u"a*b(c)"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlEncodeQuery(c.input), c.expected) << c.input.toStdString();

    // 3000 letters are cut to 2000. 1000 ampersands escape to 3000 characters, so the
    // 2000-character cut leaves 666 full escapes (1998 characters) plus "%2".
    EXPECT_EQ(UrlEncodeQuery(u"x"_s.repeated(3000)), u"x"_s.repeated(2000));
    // The cut comes after the escaping.
    EXPECT_EQ(UrlEncodeQuery(u"&"_s.repeated(1000)), u"%26"_s.repeated(666) + u"%2"_s);
}

TEST(InList, ComparesExactly)
{
    const QStringList list{u"AVA"_s, u"Pháp Việt"_s};
    EXPECT_TRUE(InList(u"AVA"_s, list));
    EXPECT_TRUE(InList(u"Pháp Việt"_s, list));
    EXPECT_FALSE(InList(u"ava"_s, list));
    EXPECT_FALSE(InList(u"AV"_s, list));
    EXPECT_FALSE(InList(u"AVA"_s, {}));
}

TEST(ReplaceAll, IgnoresCaseOnlyWhenAsked)
{
    const QString text = u"Hello hello HELLO Việt VIỆT"_s;
    // ReplaceAllText ignores case, Vietnamese capitals included. ReplaceAllExact matches case and
    // scans left to right without overlap, so "aa" in "aaa" gives "ba". An empty pattern leaves
    // the text as it is.
    EXPECT_EQ(ReplaceAllText(text, u"hello"_s, u"x"_s), u"x x x Việt VIỆT"_s);
    EXPECT_EQ(ReplaceAllText(text, u"việt"_s, u"v"_s), u"Hello hello HELLO v v"_s);
    EXPECT_EQ(ReplaceAllExact(text, u"hello"_s, u"x"_s), u"Hello x HELLO Việt VIỆT"_s);
    EXPECT_EQ(ReplaceAllExact(u"aaa"_s, u"aa"_s, u"b"_s), u"ba"_s);
    EXPECT_EQ(ReplaceAllText(text, u""_s, u"x"_s), text);
    EXPECT_EQ(ReplaceAllExact(text, u""_s, u"x"_s), text);
}

TEST(SortUnique, SortsIgnoringCaseAndKeepsTheFirstOfEachGroup)
{
    // Both the list and its reverse must come out the same, so which spelling survives in each
    // case-insensitive group must not depend on input order.
    QStringList list{u"banana"_s, u"apple"_s, u"Cherry"_s, u"BANANA"_s, u"Apple"_s, u"apple"_s};
    QStringList reversed(list.crbegin(), list.crend());
    const QStringList expected{u"Apple"_s, u"BANANA"_s, u"Cherry"_s};

    SortUnique(list);
    EXPECT_EQ(list, expected);
    SortUnique(reversed);
    EXPECT_EQ(reversed, expected);

    QStringList empty;
    SortUnique(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(FileSizeOf, GivesBytesOrMinusOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The size is in bytes, so one Vietnamese letter written as UTF-8 counts 3. A missing path and
    // a directory both give -1.
    EXPECT_EQ(FileSizeOf(write(u"five.txt"_s, "12345")), 5);
    EXPECT_EQ(FileSizeOf(write(u"việt.txt"_s, QString(u"ệ"_s).toUtf8())), 3);
    EXPECT_EQ(FileSizeOf(write(u"empty.txt"_s, {})), 0);
    EXPECT_EQ(FileSizeOf(dir.filePath(u"missing.txt"_s)), -1);
    EXPECT_EQ(FileSizeOf(dir.path()), -1);
}

TEST(CapitalizeWords, UpperCasesWordStarts)
{
    // Only a letter at the start or after a space is raised. A hyphen does not start a word, and
    // the spacing is kept.
    const TextCase cases[] = {
        {u"x"_s, u"x"_s},
        {u""_s, u""_s},
        {u"sáng thế ký"_s, u"Sáng Thế Ký"_s},
        {u"đi đâu"_s, u"Đi Đâu"_s},
        {u" ab"_s, u" Ab"_s},
        {u"ab "_s, u"Ab "_s},
        {u"a  b"_s, u"A  B"_s},
        {u"ab-cd ef"_s, u"Ab-cd Ef"_s},
    };
    for (const auto& c : cases) {
        QString text = c.input;
        CapitalizeWords(text);
        EXPECT_EQ(text, c.expected) << c.input.toStdString();
    }
}
