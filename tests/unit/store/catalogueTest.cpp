/*
 * Writes one shared store of catalogue rows for the whole suite and checks what LoadCatalogue
 * returns: visible rows sorted by ord and cut at DictionaryLimit, karaoke only when its file
 * exists, and a failed load thrown as StoreError.
 */
#include "fixtureBuilder.h"
#include "storeTestHelpers.h"

#include "store/dictPaths.h"
#include "store/nodesDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// 70 visible rows whose ord runs against their did, plus the rows that must
// never be listed: "Auto", "karaoke" without its file, a hidden one.
class CatalogueTest : public ::testing::Test
{
protected:
    // Runs once for the suite; the tests share the opened store and only call activate() again in
    // SetUp.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        for (int i = 0; i < 70; ++i) {
            // For D00 to D69, ord falls from 700 to 631, so sorting by ord reverses the name
            // order. built_in alternates with i, and num is 1000 + i.
            fx->addCatalogueRow({.name = u"D%1"_s.arg(i, 2, 10, QChar(u'0')),
                                 .built_in = i % 2,
                                 .ord = 700 - i,
                                 .num = 1000 + i});
        }
        fx->addCatalogueRow({.name = u"Auto"_s, .ord = 0});
        fx->addCatalogueRow({.name = u"karaoke"_s, .ord = 1});
        fx->addCatalogueRow({.name = u"Hidden"_s, .visible = 0, .ord = 2});
        nodes = std::make_unique<TNodesDatabase>();
        nodes->setFileName(fx->writeMainStore());
        nodes->setKey(fx->key());
        nodes->Open();
    }
    static void TearDownTestSuite()
    {
        nodes.reset();
        fx.reset();
    }
    void SetUp() override { fx->activate(); }

    // Names counting down from D<first>; for example, first 69 and count 3 give D69, D68, D67.
    static QStringList expectedNames(int first, int count)
    {
        QStringList names;
        for (int i = first; i > first - count; --i)
            names.append(u"D%1"_s.arg(i, 2, 10, QChar(u'0')));
        return names;
    }

    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<TNodesDatabase> nodes;
};

TEST_F(CatalogueTest, LoadsTheFirstVisibleRowsByOrdUpToTheLimit)
{
    const TDictTotal list = nodes->LoadCatalogue();
    const int limit = DictionaryLimit(*nodes);
    EXPECT_EQ(kDictionaryLimit, 62);
    EXPECT_EQ(limit, kDictionaryLimit);
    // The 70 visible D rows exceed the limit of 62, so exactly 62 come back.
    ASSERT_EQ(list.size(), limit);
    // Smallest ord first: D69 (ord 631), D68, ...
    EXPECT_EQ(namesOf(list), expectedNames(69, limit));

    const TDictRec& first = list.first();
    // D69 is the 70th row added and has did 70. Its built_in is 69 % 2, so true, while D68's is
    // false.
    EXPECT_EQ(first.did, 70);
    EXPECT_EQ(first.num, 1069);
    EXPECT_TRUE(first.built_in);
    EXPECT_TRUE(first.visible);
    EXPECT_FALSE(list.at(1).built_in);
}

TEST_F(CatalogueTest, KaraokeIsListedOnlyWithItsFile)
{
    EXPECT_FALSE(namesOf(nodes->LoadCatalogue()).contains(u"karaoke"_s));

    // With its file present, karaoke (ord 1) leads the list and pushes the last D row past the
    // limit.
    const QString file = fx->writeRawFile(u"program/dic/karaoke.dic"_s, "songs");
    const TDictTotal list = nodes->LoadCatalogue();
    // The file is removed before any ASSERT can return early, so later tests never see it.
    QFile::remove(file);

    ASSERT_EQ(list.size(), DictionaryLimit(*nodes));
    EXPECT_EQ(list.first().name, u"karaoke"_s);
    EXPECT_EQ(namesOf(list).mid(1), expectedNames(69, DictionaryLimit(*nodes) - 1));
    EXPECT_FALSE(namesOf(list).contains(u"Auto"_s));
    EXPECT_FALSE(namesOf(list).contains(u"Hidden"_s));
}

TEST_F(CatalogueTest, ALoadFailureReachesTheCaller)
{
    // Open with the wrong key does not throw here; the error appears only when LoadCatalogue reads
    // the store.
    TNodesDatabase wrong;
    wrong.setFileName(nodes->fileName());
    wrong.setKey(u"not-the-right-key-00"_s);
    wrong.Open();
    EXPECT_THROW(wrong.LoadCatalogue(), StoreError);
}

} // namespace
