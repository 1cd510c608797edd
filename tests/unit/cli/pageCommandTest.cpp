/*
 * Tests the CLI "page" command, which prints the HTML page for a word as the definition window
 * would show it. The suite builds one fixture for all its tests: a program folder holding user
 * files, three dictionaries in a set order, and a main store. Each test runs the command through
 * RunCli on that folder. It then checks the exit code and looks for fragments of the printed page:
 * entry pages, pages for words not found, and the handling of phrases.
 */
#include "cliRunner.h"
#include "fixtureBuilder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// AVA and a second English dictionary holding "house", the personal
// dictionary; the whole page as the definition window would load it.
class PageCommandTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so every test shares these files; a test that changes a
    // setting must restore it before another test reads it.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        // AVA comes first (ord 1), so it is the dictionary a page shows when none is chosen;
        // "house" carries the phonetic the first test looks for.
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s, .phonetic = u"haʊs"_s},
                         {.title = u"don't"_s, .body = u"<p>đừng</p>"_s},
                         {.title = u"mouse"_s, .body = u"<p>con chuột</p>"_s}},
             .tables = KodauTable | IdiomsTable | WordFamiliesTable,
             .built_in = 1,
             .ord = 1});
        // "house" in a second dictionary gives the page a link for each dictionary holding the
        // word.
        fx->addDictionary({.name = u"Anh Anh"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>a building</p>"_s}},
                           .ord = 2});
        // "mivo" is the only entry here; its body holding "quèo" is what the search through bodies
        // finds when no title matches.
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>con quèo</p>"_s}},
                           .built_in = 1,
                           .ord = 3});
        // Written after all the dictionaries have been added.
        fx->writeMainStore();
    }
    static void TearDownTestSuite() { fx.reset(); }

    // CliResult carries the exit code, stdout and stderr.
    static CliResult run(const QStringList& args) { return RunCli(fx->programFolder(), args); }

    static inline std::unique_ptr<FixtureBuilder> fx;
};

TEST_F(PageCommandTest, PrintsHeadAndEntryPage)
{
    // Even with surrounding spaces and a "!", the page is the "house" entry.
    const CliResult r = run({u"page"_s, u" house! "_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"<html xmlns="_s));
    EXPECT_TRUE(r.out.contains(u"<body   onDblClick=\"clickme()\">"_s));
    EXPECT_TRUE(r.out.contains(
        u"<span class=\"t\">house </span><span title=\"Phiên âm\" class=\"phonetic\">/haʊs/</span>"_s));
    // Every dictionary holding the word gets a ShowURL link of the form "word|Dict-"; "active"
    // marks the one whose body is shown.
    EXPECT_TRUE(r.out.contains(u"onclick='external.ShowURL(\"house|AVA-\")'"_s));
    EXPECT_TRUE(r.out.contains(u"class=\"dic active\">AVA</a>"_s));
    EXPECT_TRUE(r.out.contains(u"onclick='external.ShowURL(\"house|Anh Anh-\")'"_s));
    EXPECT_TRUE(r.out.contains(u"<div class=\"b\" ><p>ngôi nhà</p></div>"_s));
    EXPECT_TRUE(r.out.endsWith(u"<br /></body></html>\n"_s));

    // The chosen dictionary, and base forms as in a lookup.
    const CliResult other = run({u"page"_s, u"houses"_s, u"--dict"_s, u"Anh Anh"_s});
    ASSERT_EQ(other.exitCode, 0);
    EXPECT_TRUE(other.out.contains(u"<div class=\"b\" ><p>a building</p></div>"_s));
    EXPECT_TRUE(other.out.contains(u"class=\"dic active\">Anh Anh</a>"_s));
    // A title with an apostrophe still gets a play link; the expected text is compared literally.
    EXPECT_TRUE(run({u"page"_s, u"don't"_s}).out.contains(u"ShowURL(\"mivo_play|donxxx-xxxt\")"_s));
}

TEST_F(PageCommandTest, WordsNotFoundGetTheFlowsPage)
{
    // Near matches: the "did you mean" list under the typed word.
    const CliResult near = run({u"page"_s, u"hous"_s});
    ASSERT_EQ(near.exitCode, 0);
    EXPECT_TRUE(near.out.contains(u"<span class=\"t\">hous </span>"_s));
    EXPECT_TRUE(near.out.contains(u"house|AVA"_s));
    EXPECT_TRUE(near.out.contains(u"house|Anh Anh"_s));

    // Then the lists for the word's shorter stems ("m" here).
    EXPECT_TRUE(run({u"page"_s, u"mèo"_s}).out.contains(u"mivo|Cá nhân"_s));

    // With no stem matching, the bodies of the personal dictionary.
    const CliResult personal = run({u"page"_s, u"quèo"_s});
    EXPECT_TRUE(personal.out.contains(u"<span class=\"t\">VÉT CẠN tìm thấy: </span>"_s));
    EXPECT_TRUE(personal.out.contains(u"mivo|Cá nhân"_s));

    // Nothing anywhere: the not-found page, the word escaped.
    const CliResult none = run({u"page"_s, u"x<img/src=x/onerror=alert(1)>y"_s});
    ASSERT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.contains(u"<span class=\"t\">Rất tiếc </span>"_s));
    EXPECT_TRUE(none.out.contains(u"&nbsp;Mivo không tìm thấy <i>\""_s));
    EXPECT_FALSE(none.out.contains(u"<img/src"_s));
    EXPECT_TRUE(none.out.contains(u"<i>\"<bdi>x&lt;img/src=x/onerror=alert(1)&gt;y</bdi>\"</i>"_s))
        << none.out.toStdString();
}

TEST_F(PageCommandTest, PhrasesGoToTranslationOrTheMultiWordPage)
{
    // With the setting at its fixture value, a two-word phrase prints no page: exit code 1, and
    // stderr names the setting.
    const CliResult translated = run({u"page"_s, u"big mouse"_s});
    EXPECT_EQ(translated.exitCode, 1);
    EXPECT_TRUE(translated.out.isEmpty());
    EXPECT_TRUE(translated.err.contains(u"UseGoogleTranslate"_s));

    // The setting is restored straight after the run and before any ASSERT. If it were restored
    // later, a failed assertion would leave "0" in place for the later tests that share this
    // fixture.
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"0"_s);
    const CliResult multi = run({u"page"_s, u"big mouse"_s});
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"-1"_s);
    ASSERT_EQ(multi.exitCode, 0) << multi.err.toStdString();
    // Of "big" and "mouse", only "mouse" has an entry here; the page shows a count of 1 and a
    // block with the id "mouse".
    EXPECT_TRUE(
        multi.out.contains(u"<span id=\"unlearned_count\" style=\"color: #f3562d\">1</span>"_s));
    EXPECT_TRUE(multi.out.contains(u"<div id=\"mouse\"  >"_s));

    // An unknown dictionary name gives exit code 2, which differs from the 1 a phrase gives.
    EXPECT_EQ(run({u"page"_s, u"house"_s, u"--dict"_s, u"Nope"_s}).exitCode, 2);
}

} // namespace
