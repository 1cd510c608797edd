/*
 * Tests BaseForm, which peels possessive, plural, past, comparative, superlative, participle and
 * adverb endings off an English word using the LookupTest store. It also tests WordFamily, which
 * reads the noun, adjective, verb and adverb of a family by its number.
 */
#include "lookupFixture.h"

#include "store/dictPaths.h"
#include "store/wordForms.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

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
    // Some cases show that not every step needs a match. "dogs" loses its "s" unchecked, and
    // "sing" loses "ing" even though only "s" is left. "quickly" and "play" are returned
    // unchanged.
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
    // Opened on the main store file with the fixture's key but with no dictionaries attached, so
    // any query on AVA's headwords fails, and BaseForm must return a value instead of throwing.
    bare.setFileName(MainStoreFileName());
    bare.setKey(fixture().key());
    bare.Open();
    EXPECT_EQ(BaseForm(bare, u"cats"_s), u"cat"_s);      // the "s" was already blanked
    EXPECT_EQ(BaseForm(bare, u"played"_s), u"played"_s); // failed before any change
    EXPECT_EQ(BaseForm(bare, u"filled"_s), u"fill"_s);   // needs no lookup
    EXPECT_EQ(BaseForm(bare, u"John's"_s), u"John"_s);
}

TEST_F(WordFormsTest, WordFamilyRows)
{
    EXPECT_EQ(WordFamily(db(), 7),
              (WordFamilyRow{
                  .n = u"growth"_s, .adj = u"growing"_s, .v = u"grow"_s, .adv = u"growingly"_s}));
    EXPECT_EQ(WordFamily(db(), 8), (WordFamilyRow{.v = u"act"_s, .adv = u"actively"_s}));
    EXPECT_EQ(WordFamily(db(), 9), WordFamilyRow{.n = u"kindness"_s});
    // A missing number, zero and a negative number each give an empty row.
    for (const qint32 none : {99, 0, -7})
        EXPECT_TRUE(WordFamily(db(), none).isEmpty()) << none;
}
