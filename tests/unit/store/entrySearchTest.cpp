/*
 * Exercises the store's entry searches against one fixture shared by the whole suite. Suggest
 * fills prefix slots, WildcardSearch and FullTextSearch render proposal HTML, and FuzzyLimit and
 * IsMarkupWord are checked directly. Three dictionaries are attached once through openNodes.
 * Before each test the fixture is reactivated and AutoTotal and FuzzyTotal are reset, because
 * cases change both settings. titlesOf recovers titles from the fuzzy_link anchors of the HTML,
 * and sorted makes comparisons independent of result order.
 */
#include "fixtureBuilder.h"
#include "keyedDatabaseWriter.h"
#include "searchTestHelpers.h"

#include "config/settings.h"
#include "render/proposalBlock.h"
#include "store/entrySearch.h"
#include "store/storeError.h"
#include "text/htmlText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// This is more than the 20000 rows FuzzyLimit returns for a total of zero, so that fallback
// visibly caps a search.
constexpr int kBigRows = 20005;

// Titles listed by a proposal block of dictionary name, in block order.
QStringList titlesOf(const QString& html, const QString& name)
{
    QStringList titles;
    // Each anchor label is "title|dictionary". Entities are decoded before the suffix is cut, so
    // "cat|AVA" loses four characters and yields "cat".
    static const QRegularExpression link(u"class=\"fuzzy_link\"[^>]*>(.*?)</a>"_s);
    auto it = link.globalMatch(html);
    while (it.hasNext()) {
        QString label = DecodeHtmlEntities(it.next().captured(1));
        EXPECT_TRUE(label.endsWith(u'|' + name)) << label.toStdString();
        label.chop(name.size() + 1);
        titles.append(label);
    }
    return titles;
}

QStringList sorted(QStringList list)
{
    // The tests assert which titles come back, not their order.
    std::sort(list.begin(), list.end());
    return list;
}

// Three AVA-like dictionaries: small English and Vietnamese ones, and one with
// more rows than the "no limit" fallback.
class EntrySearchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Built once for the suite. Every test reads the same nodes database and must not change
        // it, except through its own settings.
        fx = std::make_unique<FixtureBuilder>();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {
                               {.title = u"cat"_s, .body = u"con mèo"_s},
                               {.title = u"cut"_s, .body = u"cắt"_s},
                               {.title = u"cot"_s, .body = u"cũi"_s},
                               {.title = u"coat"_s, .body = u"áo khoác"_s},
                               {.title = u"house"_s, .body = u"ngôi nhà"_s},
                               {.title = u"houses"_s, .body = u"những ngôi nhà"_s},
                               {.title = u"Housing"_s, .body = u"nhà ở"_s},
                               {.title = u"o'clock"_s, .body = u"giờ"_s},
                               {.title = u"take-off"_s, .body = u"sự cất cánh"_s},
                               {.title = u"alpha"_s, .body = u"<div class=\"pos\">n</div>"_s},
                               {.title = u"position"_s, .body = u"vị trí"_s},
                               {.title = u"beta"_s, .body = u"short for pos tagging"_s},
                               {.title = u"50%_off"_s, .body = u"giảm nửa giá"_s},
                           }});
        fx->addDictionary({.name = u"Việt Anh"_s,
                           .entries = {{.title = u"yêu"_s, .body = u"tình yêu: love"_s},
                                       {.title = u"ghét"_s, .body = u"tình ghét: hate"_s}}});
        {
            // Big.dic is written directly with SQL, keyed with the fixture key so the main store
            // can attach it. The recursive CTE makes rows 1 to 20005 with title 'w'||i and body
            // 'word number '||i.
            KeyedDatabaseWriter w(fx->dicFolder() + u"Big.dic"_s, fx->key());
            w.exec(u"CREATE TABLE nodes (nid INTEGER PRIMARY KEY, title TEXT, body TEXT, "
                   u"phonetic TEXT, dict TEXT);"
                   u"WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq "
                   u"WHERE i < "_s +
                   QString::number(kBigRows) +
                   u") INSERT INTO nodes (nid, title, body, dict) "
                   u"SELECT i, 'w' || i, 'word number ' || i, '' FROM seq;"_s);
            w.commit();
        }
        // The main store has to exist before openNodes attaches the three dictionaries to it.
        fx->writeMainStore();
        nodes = openNodes(*fx, {u"AVA"_s, u"Việt Anh"_s, u"Big"_s});
    }
    static void TearDownTestSuite()
    {
        // The database is released before the fixture whose files it has open.
        nodes.reset();
        fx.reset();
    }

    void SetUp() override
    {
        // Another builder may have taken over meanwhile; activate makes this one current again.
        fx->activate();
        settings::SetAutoTotal(30);
        settings::SetFuzzyTotal(20);
    }

    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<TNodesDatabase> nodes;
};

TEST_F(EntrySearchTest, SuggestListsPrefixMatchesInSlotsSizedToAutoTotal)
{
    struct Case
    {
        QString prefix;
        int autoTotal;
        // Suggest always returns exactly AutoTotal slots. The first `filled` slots hold distinct
        // candidate titles, and the rest are empty strings. Order is not asserted, so with
        // autoTotal 2 any two of the four c-titles pass.
        QStringList candidates; // every title that may fill a slot
        int filled;
    };
    const QStringList cTitles{u"cat"_s, u"coat"_s, u"cot"_s, u"cut"_s};
    // "HOUS" finding "Housing" shows the prefix match ignores case. "50%_" finding "50%_off" while
    // "5_%" finds nothing shows '%' and '_' are escaped, not wildcards.
    const Case cases[] = {
        {u"c"_s, 30, cTitles, 4},
        {u"HOUS"_s, 30, {u"house"_s, u"houses"_s, u"Housing"_s}, 3},
        // '%' and '_' typed are themselves, never SQL wildcards.
        {u"c_t"_s, 30, {}, 0},
        {u"c%t"_s, 30, {}, 0},
        {u"%"_s, 30, {}, 0},
        {u"_"_s, 30, {}, 0},
        {u"50%"_s, 30, {u"50%_off"_s}, 1},
        {u"50%_"_s, 30, {u"50%_off"_s}, 1},
        {u"5_%"_s, 30, {}, 0},
        {u"c\\"_s, 30, {}, 0},
        {u"c"_s, 2, cTitles, 2},
        {u"o'c"_s, 5, {u"o'clock"_s}, 1},
        {u"zz"_s, 3, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + " / " + std::to_string(c.autoTotal));
        settings::SetAutoTotal(c.autoTotal);
        const TAutoTotal result = Suggest(*nodes, c.prefix, u"AVA"_s);
        ASSERT_EQ(result.size(), c.autoTotal);
        const QStringList filled = result.mid(0, c.filled);
        for (const QString& title : filled)
            EXPECT_TRUE(c.candidates.contains(title)) << title.toStdString();
        // removeDuplicates returns how many it removed, so 0 means no title fills two slots.
        EXPECT_EQ(QStringList(filled).removeDuplicates(), 0);
        // The full set is compared only when every candidate must fit; with autoTotal 2 only
        // membership is checked.
        if (c.filled == c.candidates.size()) {
            EXPECT_EQ(sorted(filled), sorted(c.candidates));
        }
        for (int i = c.filled; i < result.size(); ++i)
            EXPECT_TRUE(result.at(i).isEmpty()) << i;
    }
}

TEST_F(EntrySearchTest, SuggestInADictionaryThatIsNotAttachedThrows)
{
    // A name that openNodes did not attach makes the query fail with StoreError rather than return
    // empty slots.
    EXPECT_THROW(Suggest(*nodes, u"c"_s, u"Pháp Việt"_s), StoreError);
}

TEST_F(EntrySearchTest, WildcardSearchListsPatternAndPrefixMatches)
{
    struct Case
    {
        QString text;
        QStringList titles;
    };
    // '?' stands for one character and '*' for any run. Text without wildcards still lists prefix
    // matches, as "hous" shows. Quote characters reach the store as data: the injection text finds
    // nothing.
    const Case cases[] = {
        {u"c?t"_s, {u"cat"_s, u"cot"_s, u"cut"_s}},
        {u"c*t"_s, {u"cat"_s, u"coat"_s, u"cot"_s, u"cut"_s}},
        {u"*ous*"_s, {u"house"_s, u"houses"_s, u"Housing"_s}},
        {u"hous"_s, {u"house"_s, u"houses"_s, u"Housing"_s}},
        {u"o'clock"_s, {u"o'clock"_s}},
        {u"o'c*"_s, {u"o'clock"_s}},
        {u"x?z"_s, {}},
        {u"x' OR '1'='1"_s, {}},
        // Only '?' and '*' are wildcards.
        {u"c_t"_s, {}},
        {u"%ous%"_s, {}},
        {u"50%*"_s, {u"50%_off"_s}},
        {u"50?_off"_s, {u"50%_off"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString html = WildcardSearch(*nodes, c.text, u"AVA"_s);
        EXPECT_EQ(sorted(titlesOf(html, u"AVA"_s)), sorted(c.titles));
        // An empty string, not an empty block, is returned when nothing matches.
        EXPECT_EQ(html.isEmpty(), c.titles.isEmpty());
    }
}

TEST_F(EntrySearchTest, FuzzyTotalLimitsTheRowsAndZeroMeansTwentyThousand)
{
    // FuzzyTotal caps wildcard and full-text rows alike. "word number 1" matches w1, w10, w100 and
    // more, yet only 3 are listed.
    settings::SetFuzzyTotal(3);
    EXPECT_EQ(FuzzyLimit(), 3);
    EXPECT_EQ(titlesOf(WildcardSearch(*nodes, u"c*"_s, u"AVA"_s), u"AVA"_s).size(), 3);
    EXPECT_EQ(titlesOf(*FullTextSearch(*nodes, u"word number 1"_s, u"Big"_s), u"Big"_s).size(), 3);

    settings::SetFuzzyTotal(0);
    // Zero means the 20000 fallback, and Big's 20005 rows give exactly 20000 list items.
    EXPECT_EQ(FuzzyLimit(), 20000);
    const QString wildcard = WildcardSearch(*nodes, u"w*"_s, u"Big"_s);
    EXPECT_EQ(wildcard.count(u"<li>"_s), 20000);
    const std::optional<QString> fullText = FullTextSearch(*nodes, u"number"_s, u"Big"_s);
    ASSERT_TRUE(fullText.has_value());
    EXPECT_EQ(fullText->count(u"<li>"_s), 20000);
    // Fewer matches than the limit are all listed.
    EXPECT_EQ(titlesOf(WildcardSearch(*nodes, u"c*"_s, u"AVA"_s), u"AVA"_s).size(), 4);
}

TEST_F(EntrySearchTest, FullTextSearchMatchesTitlesAndBodies)
{
    struct Case
    {
        QString text;
        QString name;
        QStringList titles;
    };
    // Outside Vietnamese text, spaces and hyphens each match any one character. "pos" finds only
    // beta, because in alpha the word occurs inside class="pos" with no space after it. '%' and
    // '_' are literal, so "%" finds only "50%_off".
    const Case cases[] = {
        // Hyphens and spaces stand for any one character outside Vietnamese.
        {u"take off"_s, u"AVA"_s, {u"take-off"_s}},
        {u"take - off"_s, u"AVA"_s, {u"take-off"_s}},
        // A markup word matches only before a space, not inside class="pos".
        {u"pos"_s, u"AVA"_s, {u"beta"_s}},
        {u"posi"_s, u"AVA"_s, {u"position"_s}},
        {u"HOUSING"_s, u"AVA"_s, {u"Housing"_s}},
        {u"nhà"_s, u"AVA"_s, {u"house"_s, u"houses"_s, u"Housing"_s}},
        // Vietnamese text keeps its space.
        {u"tình yêu"_s, u"Việt Anh"_s, {u"yêu"_s}},
        {u"nothing at all"_s, u"AVA"_s, {}},
        // '%' and '_' typed are themselves.
        {u"c_t"_s, u"AVA"_s, {}},
        {u"0%_o"_s, u"AVA"_s, {u"50%_off"_s}},
        {u"%"_s, u"AVA"_s, {u"50%_off"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<QString> html = FullTextSearch(*nodes, c.text, c.name);
        ASSERT_TRUE(html.has_value());
        EXPECT_EQ(sorted(titlesOf(*html, c.name)), sorted(c.titles));
        EXPECT_EQ(html->isEmpty(), c.titles.isEmpty());
    }
}

// SQLite refuses a LIKE pattern past 50000 bytes ("LIKE or GLOB pattern too
// complex"): each search then finds nothing instead of failing.
TEST_F(EntrySearchTest, PatternsPastTheLikeLimitFindNothing)
{
    // 50001 characters, past SQLite's 50000-byte pattern limit even before any wildcard is added.
    const QString longText = u"c"_s + QString(50000, u'a');
    for (const QString& text : QStringList{longText, longText + u"*"_s}) {
        SCOPED_TRACE(text.right(1).toStdString());
        const TAutoTotal suggested = Suggest(*nodes, text, u"AVA"_s);
        // Suggest still returns its 30 slots, all empty, instead of throwing.
        EXPECT_EQ(suggested.size(), 30);
        EXPECT_EQ(suggested.count(QString()), 30);
        EXPECT_TRUE(WildcardMatches(*nodes, text, u"AVA"_s).isEmpty());
        for (const FullTextMethod method : {FullTextMethod::Auto, FullTextMethod::Scan}) {
            const std::optional<TFuzzyTotal> rows = FullTextMatches(*nodes, text, u"AVA"_s, method);
            // Both the index path and the plain scan return an empty list, not nullopt.
            ASSERT_TRUE(rows.has_value());
            EXPECT_TRUE(rows->isEmpty());
        }
    }
}

TEST_F(EntrySearchTest, FullTextSearchLeavesTheResultForAutoAndApostrophes)
{
    // nullopt means the search was not run: for "Auto" or text with an apostrophe, the result is
    // left to the caller.
    EXPECT_FALSE(FullTextSearch(*nodes, u"cat"_s, u"Auto"_s).has_value());
    EXPECT_FALSE(FullTextSearch(*nodes, u"o'clock"_s, u"AVA"_s).has_value());
    // Neither touches the store, so an unattached dictionary does not matter.
    EXPECT_FALSE(FullTextSearch(*nodes, u"it's"_s, u"Pháp Việt"_s).has_value());
    // With a searchable text the store is queried, so the unattached dictionary throws.
    EXPECT_THROW(FullTextSearch(*nodes, u"cat"_s, u"Pháp Việt"_s), StoreError);
}

TEST_F(EntrySearchTest, MarkupWords)
{
    struct Case
    {
        QString text;
        bool markup;
    };
    // Matching is case-sensitive ("Pos" is not markup) and accepts fragments such as "lass" and
    // "<". The empty text counts as markup, while "title " with its trailing space does not.
    const Case cases[] = {
        {u"pos"_s, true},   {u"class"_s, true},    {u"lass"_s, true},  {u"<"_s, true},
        {u"x"_s, true},     {u"Click to"_s, true}, {u""_s, true},      {u"Pos"_s, false},
        {u"noun"_s, false}, {u"title "_s, false},  {u"divs"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMarkupWord(c.text), c.markup) << c.text.toStdString();
}

} // namespace
