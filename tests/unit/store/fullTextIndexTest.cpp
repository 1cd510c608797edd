#include "fixtureBuilder.h"
#include "searchTestHelpers.h"

#include "config/settings.h"
#include "import/importDictionary.h"
#include "render/proposalBlock.h"
#include "store/fullTextIndex.h"
#include "store/maintenance.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

const QString kVietAnh = u"Việt Anh"_s;

// The exhaustive search through the trigram index against the plain scan, on
// the Vietnamese-English dictionary the program ships, imported from its
// source as a user would.
class FullTextIndexTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        ConvertDictionary(ImportFormat::Fvdp,
                          QStringLiteral(MIVO_DATA_DIR "/fvdp-vietanh/vietanh.txt"),
                          fx->dicFolder() + kVietAnh + u".dic"_s, fx->key());
        fx->addCatalogueRow({.name = kVietAnh});
        fx->addDictionary({.name = u"Plain"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s},
                                       {.title = u"home"_s, .body = u"<p>nhà, tổ ấm</p>"_s}},
                           .fullTextIndex = false});
        fx->writeMainStore();
        nodes = openNodes(*fx, {kVietAnh, u"Plain"_s});
    }
    static void TearDownTestSuite()
    {
        nodes.reset();
        fx.reset();
    }
    void SetUp() override { fx->activate(); }

    static QString search(const QString& text, const QString& name, FullTextMethod method)
    {
        return FullTextSearch(*nodes, text, name, method).value_or(u"(not searched)"_s);
    }

    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<TNodesDatabase> nodes;
};

TEST_F(FullTextIndexTest, IndexAndScanFindTheSameRows)
{
    ASSERT_TRUE(HasFullTextIndex(*nodes, kVietAnh));
    // Few rows per search, so that common texts run into the limit and the
    // index must still return the scan's first rows.
    for (const int limit : {20000, 7}) {
        settings::SetFuzzyTotal(limit);
        for (const QString& text : {
                 u"nhà ga"_s,  // Vietnamese text: spaces stay spaces
                 u"xe lửa"_s,  // several words
                 u"đường"_s,   // common: beyond the limit of 7
                 u"ĐƯỜNG"_s,   // LIKE folds ASCII case only, the index more
                 u"railway"_s, // English inside the bodies
                 u"RAILWAY station"_s,
                 u"take off"_s,   // the space matches any one character
                 u"well-known"_s, // so does the hyphen
                 u"ab"_s,         // too short for a trigram: the scan answers
                 u"n"_s,
                 u"a_b_c"_s, // '_' in the text is a wildcard too
                 u"50%"_s,
                 u"class"_s, // a word of the markup: needs a space after it
                 u"sml"_s,
                 u"say \"hi\""_s, // quotes inside the index query
                 u"qqqzzzxx"_s,   // nowhere
                 u"O'Neil"_s,     // an apostrophe: not searched either way
             }) {
            const QString indexed = search(text, kVietAnh, FullTextMethod::Auto);
            EXPECT_EQ(indexed, search(text, kVietAnh, FullTextMethod::Scan))
                << text.toStdString() << " limit " << limit;
        }
    }
    settings::SetFuzzyTotal(20);
    // The table really has rows for the common texts (the comparison above is
    // not between two empty answers).
    EXPECT_TRUE(search(u"nhà ga"_s, kVietAnh, FullTextMethod::Auto).contains(u"fuzzy_link"_s));
    EXPECT_TRUE(search(u"railway"_s, kVietAnh, FullTextMethod::Auto).contains(u"fuzzy_link"_s));
}

TEST_F(FullTextIndexTest, ADictionaryWithoutTheIndexIsScanned)
{
    EXPECT_FALSE(HasFullTextIndex(*nodes, u"Plain"_s));
    const QString found = search(u"nhà"_s, u"Plain"_s, FullTextMethod::Auto);
    EXPECT_TRUE(found.contains(u"house|Plain"_s));
    EXPECT_TRUE(found.contains(u"home|Plain"_s));
}

TEST_F(FullTextIndexTest, TheIndexFollowsAddedChangedAndRemovedWords)
{
    TNodeRec word;
    word.dic_name = kVietAnh;
    word.title = u"zeppelin"_s;
    word.body = u"<p>khí cầu qqxyzbay</p>"_s;
    AddWord(*nodes, word);
    EXPECT_TRUE(
        search(u"qqxyzbay"_s, kVietAnh, FullTextMethod::Auto).contains(u"zeppelin|"_s + kVietAnh));

    word.body = u"<p>khinh khí cầu qqnewword</p>"_s;
    UpdateWord(*nodes, word);
    EXPECT_EQ(search(u"qqxyzbay"_s, kVietAnh, FullTextMethod::Auto), QString());
    EXPECT_TRUE(
        search(u"qqnewword"_s, kVietAnh, FullTextMethod::Auto).contains(u"zeppelin|"_s + kVietAnh));

    nodes->Exec(u"DELETE FROM \"Việt Anh\".nodes WHERE title = 'zeppelin'"_s);
    EXPECT_EQ(search(u"qqnewword"_s, kVietAnh, FullTextMethod::Auto), QString());
    // The index is consistent with its table after all three changes.
    nodes->Exec(u"INSERT INTO \"Việt Anh\".nodes_fts(nodes_fts) VALUES ('integrity-check')"_s);
}

TEST(TrigramMatchQueryTest, EveryRunOfThreeCharactersBecomesTrigrams)
{
    const struct
    {
        QString pattern;
        QString query;
    } cases[] = {
        {u"%house%"_s, u"\"hou\" AND \"ous\" AND \"use\""_s},
        {u"%nhà ga%"_s, u"\"nhà\" AND \"hà \" AND \"à g\" AND \" ga\""_s},
        {u"%take_off%"_s, u"\"tak\" AND \"ake\" AND \"off\""_s},
        {u"%ab_cd%"_s, u""_s}, // no run of three
        {u"%a%"_s, u""_s},
        {u"%a\"bc%"_s, u"\"a\"\"b\" AND \"\"\"bc\""_s},
        {u"%aaaa%"_s, u"\"aaa\""_s}, // each trigram once
        {u"%𝔸𝔹ℂ%"_s, u"\"𝔸𝔹ℂ\""_s},  // characters, not UTF-16 units
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrigramMatchQuery(c.pattern), c.query) << c.pattern.toStdString();
}

} // namespace
