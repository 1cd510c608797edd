#include "lookupFixture.h"

#include "store/dictPaths.h"
#include "store/wordForms.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

QString idiomLink(const QString& command, const QString& tip, const QString& title)
{
    return u"<a class=\"idiom_text\" href=\"javascript:void(0);\" onclick=\"external.ShowURL('"_s +
           command + u"|AVA-')\" title=\""_s + tip + u"\">"_s + title;
}

} // namespace

class WordFormsTest : public LookupTest
{
};

TEST_F(WordFormsTest, BaseFormCascade)
{
    struct Case
    {
        const char16_t* word;
        const char16_t* base;
    };
    const Case cases[] = {
        // Left alone.
        {u"bus", u"bus"},
        {u"ice cream", u"ice cream"},
        {u"cà phê", u"cà phê"},
        {u"house", u"house"},
        // Possessive and plural.
        {u"John's", u"John"},
        {u"cats", u"cat"},
        {u"makes", u"make"},
        {u"potatoes", u"potato"},
        {u"boxes", u"box"},
        {u"buses", u"bus"},
        {u"churches", u"church"},
        {u"dishes", u"dish"},
        {u"cities", u"city"},
        {u"knives", u"knife"},
        {u"wolves", u"wolf"},
        {u"dogs", u"dog"}, // unknown: the "s" goes anyway
        {u"houses", u"house"},
        // Past tense and comparative.
        {u"used", u"use"},
        {u"larger", u"large"},
        {u"played", u"play"},
        {u"taller", u"tall"},
        {u"stopped", u"stop"},
        {u"carried", u"carry"},
        {u"happier", u"happy"},
        {u"added", u"add"},
        {u"filled", u"fill"},
        // Superlative.
        {u"latest", u"late"},
        {u"biggest", u"big"},
        {u"happiest", u"happy"},
        // Present participle.
        {u"making", u"make"},
        {u"running", u"run"},
        {u"calling", u"call"},
        {u"adding", u"add"},
        {u"sing", u"s"},
        // Adverb.
        {u"gently", u"gentle"},
        {u"simply", u"simple"},
        {u"quickly", u"quickly"},
        {u"play", u"play"},
    };
    for (const Case& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(BaseForm(db(), word), QString::fromUtf16(c.base));
    }
}

TEST_F(WordFormsTest, BaseFormReturnsTheWorkingFormWhenTheStoreFails)
{
    // No AVA attached: the first headword check fails.
    TNodesDatabase bare;
    bare.setFileName(MainStoreFileName());
    bare.setKey(fixture().key());
    bare.Open();
    EXPECT_EQ(BaseForm(bare, u"cats"_s), u"cat"_s);      // the "s" was already blanked
    EXPECT_EQ(BaseForm(bare, u"played"_s), u"played"_s); // failed before any change
    EXPECT_EQ(BaseForm(bare, u"filled"_s), u"fill"_s);   // needs no lookup
    EXPECT_EQ(BaseForm(bare, u"John's"_s), u"John"_s);
}

TEST_F(WordFormsTest, IdiomLinksListsMatchesExceptTheWordItself)
{
    const QString expected =
        idiomLink(u"break the ice"_s, u"phá 'băng'"_s, u"break the ice"_s) + u", </a>"_s +
        idiomLink(u"it\\'s a break"_s, u"may"_s, u"it's a break"_s) + u", </a>"_s +
        idiomLink(u"break a leg"_s, u"chúc may mắn"_s, u"break a leg"_s) + u"</a>"_s;
    EXPECT_EQ(IdiomLinks(db(), u"break"_s, 1), expected);

    // A word that is also a column name is still compared as a word.
    EXPECT_EQ(IdiomLinks(db(), u"title"_s, 3),
              idiomLink(u"title deed"_s, u"chứng thư"_s, u"title deed"_s) + u"</a>"_s);
    EXPECT_EQ(IdiomLinks(db(), u"ice"_s, 1).count(u"idiom_text"_s), 2);
}

TEST_F(WordFormsTest, IdiomLinksGivesNothingWhenItShouldNot)
{
    EXPECT_EQ(IdiomLinks(db(), u"break"_s, 0), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"break"_s, -1), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"Có phải bạn muốn tìm? break"_s, 1), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"nowhere"_s, 1), u""_s);
    EXPECT_EQ(IdiomLinks(db(), u"ice cream"_s, 1), u""_s); // only itself
}

TEST_F(WordFormsTest, IdiomLinksSurvivesFullTextQuerySyntax)
{
    // Queries the full-text engine rejects find nothing.
    for (const QString& word : {u"\"break"_s, u"break\""_s, u"OR"_s, u"break OR"_s, u"NEAR"_s}) {
        SCOPED_TRACE(word.toStdString());
        QString links = u"unset"_s;
        EXPECT_NO_THROW(links = IdiomLinks(db(), word, 1));
        EXPECT_EQ(links, u""_s);
    }
    // Queries it accepts keep their full-text meaning.
    for (const QString& word : {u"break*"_s, u"-break"_s, u"*"_s, u"break'"_s, u"title:break"_s,
                                u"body:nghỉ"_s, u"(break"_s, u"break)"_s}) {
        SCOPED_TRACE(word.toStdString());
        QString links;
        EXPECT_NO_THROW(links = IdiomLinks(db(), word, 1));
        if (!links.isEmpty()) {
            EXPECT_TRUE(links.startsWith(u"<a class=\"idiom_text\""_s));
            EXPECT_TRUE(links.endsWith(u"</a>"_s));
            EXPECT_FALSE(links.endsWith(u", </a>"_s));
        }
    }
    EXPECT_EQ(IdiomLinks(db(), u"break*"_s, 1).count(u"idiom_text"_s), 4);
}

TEST_F(WordFormsTest, IdiomLinksReportsAMissingIdiomsTable)
{
    TNodesDatabase bare;
    bare.setFileName(MainStoreFileName());
    bare.setKey(fixture().key());
    bare.Open();
    EXPECT_THROW(IdiomLinks(bare, u"break"_s, 1), StoreError);
}

TEST_F(WordFormsTest, WordFamilyLines)
{
    EXPECT_EQ(WordFamily(db(), 7), u"<b>n: </b>growth<br /><b>adj: </b>growing<br /><b>v: </b>grow"
                                   u"<br /><b>adv: </b>growingly"_s);
    EXPECT_EQ(WordFamily(db(), 8), u"<br /><b>v: </b>act<br /><b>adv: </b>actively"_s);
    EXPECT_EQ(WordFamily(db(), 9), u"<b>n: </b>kindness"_s);
    EXPECT_EQ(WordFamily(db(), 99), u""_s);
    EXPECT_EQ(WordFamily(db(), 0), u""_s);
    EXPECT_EQ(WordFamily(db(), -7), u""_s);
}
