/*
 * Checks the Vietnamese text helpers with fixed tables: diacritic folding, deciding whether text
 * is Vietnamese, query normalization, compact keys and language codes. The Japanese lookup uses a
 * fixture that writes kanji lists into a temporary folder. The fixture resets the program folder
 * after each test, because a list is read only once and the default path depends on that folder.
 */
#include "text/vietnamese.h"
#include "config/programFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

struct TextCase
{
    QString input;
    QString expected;
};

// Every lower-case accented Vietnamese letter plus đ, grouped by base vowel. The expected fold
// lists the bases in the same order.
const QString kAllAccented =
    u"áàảãạâấầẩẫậăắằẳẵặđéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵ"_s;

} // namespace

TEST(FoldDiacritics, FoldsLowerCaseAndTwinnedUpperCaseLetters)
{
    // A lower-case letter always folds. An accented capital folds to its lower-case base only when
    // its lower-case twin also occurs in the text: "Đđ" and "café CAFÉ" fold the capital, while
    // "ĐẠI HỌC" and a lone "CAFÉ" stay.
    const TextCase cases[] = {
        {u""_s, u""_s},
        {u"Trường Đại học"_s, u"Truong Đai hoc"_s},
        {u"đĐ"_s, u"dd"_s},
        {u"Đđ"_s, u"dd"_s},
        {u"ĐẠI HỌC"_s, u"ĐẠI HỌC"_s},
        {u"Ạa ạ"_s, u"aa a"_s},
        {u"Việt Nam"_s, u"Viet Nam"_s},
        {u"CAFÉ"_s, u"CAFÉ"_s},
        {u"café CAFÉ"_s, u"cafe CAFe"_s},
        {u"plain text 123"_s, u"plain text 123"_s},
        {kAllAccented, u"aaaaaaaaaaaaaaaaadeeeeeeeeeeeiiiiiooooooooooooooooouuuuuuuuuuuyyyyy"_s},
        {kAllAccented.toUpper() + kAllAccented,
         u"aaaaaaaaaaaaaaaaadeeeeeeeeeeeiiiiiooooooooooooooooouuuuuuuuuuuyyyyy"_s.repeated(2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldDiacritics(c.input), c.expected) << c.input.toStdString();
}

TEST(IsVietnameseText, DictionaryRulesComeBeforeTheLetterTest)
{
    struct Case
    {
        QString word;
        QString dictionary;
        bool expected;
    };
    // The dictionary decides first: both Japanese dictionaries give true and Pháp Việt gives false
    // for any word. Otherwise accented letters decide. é does not count, and neither do the
    // all-capital "PHỞ" and "Đ", so "fiancée" gives false but "fiancèe" gives true.
    const Case cases[] = {
        {u"café"_s, u"Auto"_s, false},
        {u"cà phê"_s, u"Auto"_s, true},
        {u"hello"_s, u"Nhật Anh Nhật"_s, true},
        {u"hello"_s, u"Nhật Việt Nhật"_s, true},
        {u"phở"_s, u"Pháp Việt"_s, false},
        {u"fiancée"_s, u"Auto"_s, false},
        {u"fiancée"_s, u"AVA"_s, false},
        {u"fiancèe"_s, u"Auto"_s, true},
        {u"hello"_s, u"Auto"_s, false},
        {u"PHỞ"_s, u"Auto"_s, false},
        {u"Đ"_s, u"Auto"_s, false},
        {u"Đà Nẵng"_s, u"AVA"_s, true},
        {u""_s, u"Auto"_s, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVietnameseText(c.word, c.dictionary), c.expected)
            << c.word.toStdString() << " / " << c.dictionary.toStdString();
}

TEST(IsVietnameseText, EveryAccentedLetterButEAcuteMarksVietnamese)
{
    // Each letter is wrapped in x so that only that letter can make the word Vietnamese.
    for (const QChar c : kAllAccented) {
        const QString word = u"x"_s + c + u"x"_s;
        EXPECT_EQ(IsVietnameseText(word, u"Auto"_s), c != u'é') << word.toStdString();
    }
}

TEST(NormalizeQuery, AppliesEveryStepInOrder)
{
    // Edge rows to note: a lone "!" survives but "!!" empties, "(word)" loses only its opening
    // bracket, "a1" keeps its digit while "abc 123" loses it, "123 45" empties, and "CAFÉ" keeps
    // its case because é does not mark Vietnamese.
    const TextCase cases[] = {
        {u"  Hello!! "_s, u"Hello"_s},
        {u"Tiếng  Việt."_s, u"tiếng việt"_s},
        {u"'abc'"_s, u"abc"_s},
        {u"12345"_s, u"12345"_s},
        {u"abc123"_s, u"abc"_s},
        {u"a1"_s, u"a1"_s},
        {u"123abc"_s, u"abc"_s},
        {u"1ab"_s, u"ab"_s},
        {u"abc 123"_s, u"abc"_s},
        {u"123 45"_s, u""_s},
        {u"\"quoted\""_s, u"quoted"_s},
        {u"XỄ"_s, u"xễ"_s},
        {u"PHÍM"_s, u"phím"_s},
        {u"!"_s, u"!"_s},
        {u"!!"_s, u""_s},
        {u"-take off-"_s, u"take off"_s},
        {u"(word)"_s, u"word)"_s},
        {u"what?"_s, u"what?"_s},
        {u"a   b"_s, u"a  b"_s},
        {u"end.."_s, u"end."_s},
        {u"..."_s, u"."_s},
        {u".net"_s, u"net"_s},
        {u"  'tis  "_s, u"tis"_s},
        {u"CAFÉ"_s, u"CAFÉ"_s},
        {u"Phở Bò"_s, u"phở bò"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeQuery(c.input), c.expected) << c.input.toStdString();
}

TEST(NormalizeQuery, LowerCasesOnlyVietnameseTextShorterThan200)
{
    // ă makes both texts Vietnamese and B shows whether case changed: 199 characters are lowered,
    // 200 are not.
    const QString short199 = u"ă"_s + u"B"_s.repeated(198);
    const QString long200 = u"ă"_s + u"B"_s.repeated(199);
    EXPECT_EQ(NormalizeQuery(short199), short199.toLower());
    EXPECT_EQ(NormalizeQuery(long200), long200);
}

TEST(CompactKey, DropsSpacesAndApostrophes)
{
    // The text is normalized first, so the outer spaces and "!!" go before spaces and apostrophes
    // are dropped. Non-Vietnamese text keeps its case.
    const TextCase cases[] = {
        {u"Tiếng Việt"_s, u"tiếngviệt"_s},
        {u"rock 'n' roll"_s, u"rocknroll"_s},
        {u"  O'Neil!! "_s, u"ONeil"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompactKey(c.input), c.expected) << c.input.toStdString();
}

TEST(LanguageCode, MapsDictionaryNames)
{
    // Only exact names map: the two Japanese dictionaries to ja and Pháp Việt to fr. A different
    // case or any other name, the empty one included, falls back to en.
    const TextCase cases[] = {
        {u"AVA"_s, u"en"_s},
        {u"Kỹ thuật Anh Việt"_s, u"en"_s},
        {u"Kỹ thuật Việt Anh"_s, u"en"_s},
        {u"Kinh tế Anh Việt Anh"_s, u"en"_s},
        {u"Nhật Anh Nhật"_s, u"ja"_s},
        {u"Nhật Việt Nhật"_s, u"ja"_s},
        {u"Pháp Việt"_s, u"fr"_s},
        {u"nhật việt nhật"_s, u"en"_s},
        {u"Cá nhân"_s, u"en"_s},
        {u""_s, u"en"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageCode(c.input), c.expected) << c.input.toStdString();
}

class IsJapaneseTextTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Clearing the program folder keeps the default-path test from leaving its folder set for
    // later tests.
    void TearDown() override { SetProgramFolder(QString()); }

    // Creates any missing subfolders so that paths under themes/ can be written, and returns the
    // full path for the lookup.
    QString writeList(const QString& relativePath, const QString& content)
    {
        const QString path = dir.filePath(relativePath);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
        return path;
    }

    QTemporaryDir dir;
};

// The two-character "本語" counts as well as a single kanji. Empty text and a missing file both give
// false.
TEST_F(IsJapaneseTextTest, LooksTheTextUpInTheKanjiList)
{
    const QString path = writeList(u"jp.chr"_s, u"日本語漢字"_s);
    EXPECT_TRUE(IsJapaneseText(u"日"_s, path));
    EXPECT_TRUE(IsJapaneseText(u"本語"_s, path));
    EXPECT_FALSE(IsJapaneseText(u"中"_s, path));
    EXPECT_FALSE(IsJapaneseText(u"a"_s, path));
    EXPECT_FALSE(IsJapaneseText(u""_s, path));
    EXPECT_FALSE(IsJapaneseText(u"日"_s, dir.filePath(u"missing.chr"_s)));
}

// The file is rewritten after the first lookup, yet the old contents still answer, so the list is
// kept from its first read.
TEST_F(IsJapaneseTextTest, ReadsTheListOnlyOnce)
{
    const QString path = writeList(u"once.chr"_s, u"山川"_s);
    EXPECT_TRUE(IsJapaneseText(u"山"_s, path));
    writeList(u"once.chr"_s, u"海"_s);
    EXPECT_TRUE(IsJapaneseText(u"山"_s, path));
    EXPECT_FALSE(IsJapaneseText(u"海"_s, path));
}

// With no path given, the list is read from themes/classic/jp.chr under the program folder set
// here.
TEST_F(IsJapaneseTextTest, DefaultListIsInTheClassicThemeOfTheProgramFolder)
{
    writeList(u"themes/classic/jp.chr"_s, u"火水"_s);
    SetProgramFolder(dir.path());
    EXPECT_TRUE(IsJapaneseText(u"火"_s));
    EXPECT_FALSE(IsJapaneseText(u"木"_s));
}
