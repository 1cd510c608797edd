#include "fixtureBuilder.h"
#include "qStringPrinter.h"

#include "store/irregularForms.h"
#include "store/nodesDatabase.h"
#include "store/wordForms.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// A program folder whose AVA holds the headwords below, with the irregular
// forms table as the English build writes it or, like files built before it,
// without one.
struct AvaFolder
{
    explicit AvaFolder(bool withTable)
    {
        DictionaryFixture ava{.name = u"AVA"_s};
        for (const QString& w : {u"go"_s, u"have"_s, u"child"_s, u"mouse"_s, u"goose"_s, u"good"_s,
                                 u"well"_s, u"axis"_s, u"house"_s, u"cat"_s})
            ava.entries.append({.title = w, .body = u"nghĩa của "_s + w});
        if (withTable) {
            // Noun, verb, adjective, adverb lists; "ax" and "ox" are no headwords.
            ava.irregularForms = {
                {u"children"_s, u"child"_s}, {u"geese"_s, u"goose"_s}, {u"mice"_s, u"mouse"_s},
                {u"axes"_s, u"ax"_s},        {u"axes"_s, u"axis"_s},   {u"oxen"_s, u"ox"_s},
                {u"had"_s, u"have"_s},       {u"went"_s, u"go"_s},     {u"better"_s, u"good"_s},
                {u"better"_s, u"well"_s},
            };
        }
        const QString avaFile = fx.addDictionary(ava);
        nodes.setFileName(fx.writeMainStore());
        nodes.setKey(fx.key());
        nodes.Open();
        nodes.Attach(avaFile, u"AVA"_s);
    }

    FixtureBuilder fx;
    TNodesDatabase nodes;
};

} // namespace

TEST(IrregularFormsTest, BaseFormReadsTheTableBeforeTheSuffixRules)
{
    AvaFolder current(true);
    AvaFolder older(false);
    struct Case
    {
        QString word;
        QString base;      // AVA with the table
        QString olderBase; // AVA without it: the suffix rules alone
    };
    const Case cases[] = {
        {u"went"_s, u"go"_s, u"went"_s},
        {u"had"_s, u"have"_s, u"had"_s}, // shorter than the suffix rules look at
        {u"children"_s, u"child"_s, u"children"_s},
        {u"mice"_s, u"mouse"_s, u"mice"_s},
        {u"geese"_s, u"goose"_s, u"geese"_s},
        // The adjective list comes before the adverb list; the rules would guess.
        {u"better"_s, u"good"_s, u"bet"_s},
        {u"Went"_s, u"go"_s, u"Went"_s},
        {u" mice "_s, u"mouse"_s, u" mice "_s}, // blanks count as a space
        // The first listed base that is a headword.
        {u"axes"_s, u"axis"_s, u"ax"_s},
        // Regular forms: the suffix rules apply.
        {u"houses"_s, u"house"_s, u"house"_s},
        {u"cats"_s, u"cat"_s, u"cat"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        current.fx.activate();
        EXPECT_EQ(BaseForm(current.nodes, c.word), c.base);
        older.fx.activate();
        EXPECT_EQ(BaseForm(older.nodes, c.word), c.olderBase);
    }
}

TEST(IrregularFormsTest, NoBaseWithoutAHeadwordOrATable)
{
    AvaFolder current(true);
    EXPECT_EQ(IrregularBase(current.nodes, u"went"_s), u"go"_s);
    EXPECT_EQ(IrregularBase(current.nodes, u"houses"_s), std::nullopt); // not listed
    EXPECT_EQ(IrregularBase(current.nodes, u"oxen"_s), std::nullopt);   // base unknown
    EXPECT_EQ(IrregularBase(current.nodes, u"go"_s), std::nullopt);
    EXPECT_EQ(IrregularBase(current.nodes, u"con chuột"_s), std::nullopt);

    AvaFolder older(false);
    EXPECT_EQ(IrregularBase(older.nodes, u"went"_s), std::nullopt);

    // A store without AVA attached at all.
    TNodesDatabase bare;
    bare.setFileName(older.fx.writeMainStore());
    bare.setKey(older.fx.key());
    bare.Open();
    EXPECT_EQ(IrregularBase(bare, u"went"_s), std::nullopt);
}
