/*
 * Shared fixture for the render page tests. Once per suite it builds a program folder with five
 * dictionaries, writes the main store, creates a theme folder, opens the stores and marks one word
 * learned. Tests reach the open node database through db() and build main-window contexts through
 * contextFor, which looks entries up in that database. All state lives in static members, so every
 * test in a suite sees the same stores. TearDownTestSuite releases the stores first, then clears
 * the dictionary list and removes the builder.
 */
#pragma once

#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "render/pageContext.h"
#include "store/catalogue.h"
#include "store/learnedWords.h"
#include "store/lookup.h"
#include "store/stores.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// One keyed program folder for the page tests: "AVA" with related words, a
// word family and idioms, a second English dictionary, a Vietnamese one, the
// scripture, song and Japanese dictionaries and the personal one; "learned" is
// learned in AVA. The theme folder holds a kanji list and a stand-in jquery.js.
namespace mivo::test {

// Body of the AVA "house" entry: one part-of-speech block with two meanings and an example, in the
// svover, pos, info and sml markup that the page style rules target.
inline const QString kHouseBody = QStringLiteral(
    "<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
    "onClick=\"svover('pos_00');\">danh từ</a></div><div class=\"info\"><div class=\"sml\">"
    "<p>ngôi nhà</p><p>chỗ ở</p><div class=\"ex\"><b>a big house</b> <span>một ngôi nhà lớn</span>"
    "</div></div></div></div>");

// Titles from outside that try to leave their place in the page.
inline const QString kTagWord = QStringLiteral("<img src=x onerror=alert(1)>");
// Holds a double quote, an apostrophe and a script comment start, so one title tests escaping in
// both HTML attributes and script strings.
inline const QString kQuoteWord = QStringLiteral("\"';alert(1)//");

class PageFixture : public ::testing::Test
{
protected:
    // Runs once before the first test of each suite that derives from this fixture.
    static void SetUpTestSuite()
    {
        using namespace Qt::StringLiterals;
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        // The house entry's link_id 7 ties it to the word family row with link_id 7. Its synonyms
        // field lists three words separated by |, one with an apostrophe and one that differs from
        // the title only in case.
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s,
                          .body = kHouseBody,
                          .phonetic = u"haʊs"_s,
                          .synonyms = u"home|o'clock|House"_s,
                          .antonyms = u"street"_s,
                          .related = u"mouse"_s,
                          .link_id = 7},
                         {.title = u"don't"_s, .body = u"<p>đừng</p>"_s, .phonetic = u"dəʊnt"_s},
                         {.title = u"mouse"_s, .body = u"<p>con chuột</p><p>chuột máy tính</p>"_s},
                         {.title = u"angel"_s, .body = u"<p>thiên thần</p>"_s},
                         {.title = u"learned"_s, .body = u"<p>có học</p>"_s},
                         {.title = u"run"_s,
                          .body = u"<p>chạy</p>"_s,
                          .dict = u"Từ vựng cốt lõi"_s},
                         {.title = kTagWord, .body = u"<p>tag</p>"_s},
                         {.title = kQuoteWord, .body = u"<p>quote</p>"_s}},
             .tables = KodauTable | IdiomsTable | WordFamiliesTable,
             .idioms = {{.title = u"house of cards"_s, .body = u"<p>lâu đài cát</p>"_s}},
             .wordFamilies = {{.link_id = 7, .n = u"household"_s, .v = u"house"_s}},
             .built_in = 1,
             .ord = 1});
        // The second English dictionary repeats the tag and quote titles, so they appear under
        // more than one dictionary.
        fx->addDictionary({.name = u"Anh Anh"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>a building</p>"_s},
                                       {.title = u"don't"_s, .body = u"<p>do not</p>"_s},
                                       {.title = u"house of cards"_s, .body = u"<p>a plan</p>"_s},
                                       {.title = kTagWord, .body = u"<p>tag</p>"_s},
                                       {.title = kQuoteWord, .body = u"<p>quote</p>"_s}},
                           .ord = 2});
        fx->addDictionary({.name = u"Việt Anh"_s,
                           .entries = {{.title = u"nhà"_s, .body = u"<p>house</p>"_s}},
                           .ord = 3});
        fx->addDictionary({.name = u"Nhật Việt Nhật"_s,
                           .entries = {{.title = u"日本"_s,
                                        .body = u"<p>日本 nước Nhật</p>"_s,
                                        .phonetic = u"にほん"_s}},
                           .ord = 4});
        // Cá nhân is built_in like AVA and has the highest ord of the five.
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>từ điển của tôi</p>"_s}},
                           .built_in = 1,
                           .ord = 5});
        // Written after every addDictionary call and before the stores are opened below.
        fx->writeMainStore();

        // theme has no trailing separator, the same form ThemeFolder produces, for example
        // /p/themes/classic.
        theme = fx->programFolder() + u"themes/classic"_s;
        QDir().mkpath(theme);
        writeFile(theme + u"/jp.chr"_s, u"日本語"_s);
        writeFile(theme + u"/jquery.js"_s, u"/* jquery stand-in */"_s);

        stores = std::make_unique<Stores>();
        // Opening goes through dialogs.noticed and must report ok. On failure the ASSERT returns
        // from setup before the learned word is added.
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        // Marks "learned" as learned, so the multi-word tests leave it out of the unknown words
        // and the counter shows 1.
        ASSERT_TRUE(AddLearned(stores->nodes(), TVocabulary{.title = u"learned"_s}));
    }

    static void TearDownTestSuite()
    {
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    // If the file cannot be opened the ASSERT returns without writing; otherwise the text is
    // written as UTF-8.
    static void writeFile(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // Usable only while stores is set, that is between SetUpTestSuite and TearDownTestSuite.
    static TNodesDatabase& db() { return stores->nodes(); }

    // A context for the main window showing entry title of dictionary dict.
    static PageContext contextFor(const QString& title, const QString& dict)
    {
        // The theme, vendor addresses and learned total match MultiWordPageTest::options, so pages
        // from either source use the same paths and counter.
        PageContext ctx;
        ctx.themeFolder = theme;
        ctx.vendor = VendorService(QStringLiteral("https://site.example/"),
                                   QStringLiteral("https://service.example"));
        ctx.learnedTotal = 1;
        ctx.entry = lookupEntry(title, dict);
        return ctx;
    }

    // Lookup fills entry. An empty result is a non-fatal failure that names the title. dic_name is
    // then set to the dictionary that was asked for.
    static TNodeRec lookupEntry(const QString& title, const QString& dict)
    {
        TNodeRec entry;
        Lookup(db(), title, dict, entry);
        EXPECT_FALSE(entry.isEmpty()) << title.toStdString();
        entry.dic_name = dict;
        return entry;
    }

    // Static inline members are shared by every test in a suite that uses this fixture.
    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline RecordingDialogs dialogs;
    static inline QString theme;
};

} // namespace mivo::test
