/*
 * Checks that pages built by the result-page builders send the expected command strings when their
 * links are clicked, loaded into one shared browser harness with the real theme head.
 * SetUpTestSuite writes three dictionaries into a main store once and opens it for every test. A
 * typical test builds a PageContext with contextFor, composes a page and loads it with load, then
 * clicks selectors through clicked. The commands that come back are compared as raw strings, or
 * parsed with ParsePageCommand and compared to built commands. Proposal blocks, the multi-word
 * page, the theme's grammar page, the service frame and the not-found text are covered the same
 * way.
 */
#include "fixtureBuilder.h"
#include "pageCommandCases.h"
#include "pageHarness.h"
#include "recordingDialogs.h"

#include "format/pageCommand.h"
#include "render/fallbackPages.h"
#include "render/multiWordPage.h"
#include "render/pageContext.h"
#include "render/pageLoader.h"
#include "render/proposalBlock.h"
#include "render/resultPage.h"
#include "store/catalogue.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "text/textHelpers.h"

#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::PageHarness;

namespace {

// Writes a QString between double quotes as UTF-8, so failed string comparisons print readable
// text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Holds a double quote, an apostrophe, a semicolon and script-like text at once, so one headword
// goes through every quoting path. It is an entry in both AVA and Anh Anh.
const QString kQuoteWord = u"\"';alert(1)//"_s;

// One part-of-speech group with id pos_00 whose heading link calls svover on it;
// EntryPageLinksSendTheirCommands clicks that heading and expects the group to turn into svout
// with its .info hidden.
const QString kHouseBody =
    u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
    u"onClick=\"svover('pos_00');\">danh từ</a></div><div class=\"info\"><div class=\"sml\">"
    u"<p>ngôi nhà, căn nhà</p><div class=\"ex\"><b>a house in the country</b> <span>một ngôi nhà "
    u"ở nông thôn</span></div></div><div class=\"sml\"><p>chỗ ở, nơi ở</p></div></div></div>"_s;

// Composed pages with the real head in a real browser: clicks deliver exactly
// the command strings the page was built with.
class ResultPageUiTest : public ::testing::Test
{
protected:
    // Runs once for the suite. Dictionaries are added before writeMainStore, and Stores is opened
    // only after that. If opening fails, the assertion message shows the first message the
    // recording dialogs caught, or nothing when none was recorded.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        // The house entry feeds the right column: synonyms are split on '|' into home and o'clock,
        // with street as antonym and mouse as related word. Of the irregular forms, running maps
        // to the headword run, while shoes maps to shoe, which is no headword here.
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s,
                          .body = kHouseBody,
                          .phonetic = u"haʊs"_s,
                          .synonyms = u"home|o'clock"_s,
                          .antonyms = u"street"_s,
                          .related = u"mouse"_s},
                         {.title = u"o'clock"_s, .body = u"<p>giờ</p>"_s, .phonetic = u"əˈklɒk"_s},
                         {.title = u"mouse"_s,
                          .body = u"<p>con chuột</p><p>chuột máy tính</p>"_s,
                          .phonetic = u"maʊs"_s},
                         {.title = kQuoteWord, .body = u"<p>quote</p>"_s},
                         {.title = u"run"_s, .body = u"<p>chạy</p>"_s}},
             .tables =
                 mivo::test::KodauTable | mivo::test::IdiomsTable | mivo::test::WordFamiliesTable,
             // shoe is no headword: its form points nowhere.
             .irregularForms = {{u"running"_s, u"run"_s}, {u"shoes"_s, u"shoe"_s}},
             .built_in = 1,
             .ord = 1});
        // Shares house, o'clock and kQuoteWord with AVA, so those pages show a second, inactive
        // dictionary link. It also holds running and shoes, the forms
        // AnInflectedFormLinksToItsBaseEntry opens.
        fx->addDictionary({.name = u"Anh Anh"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>a building</p>"_s},
                                       {.title = u"o'clock"_s, .body = u"<p>of the clock</p>"_s},
                                       {.title = kQuoteWord, .body = u"<p>quote</p>"_s},
                                       {.title = u"running"_s, .body = u"<p>the act</p>"_s},
                                       {.title = u"shoes"_s, .body = u"<p>a situation</p>"_s}},
                           .ord = 2});
        // An empty dictionary; its name is only used as the target of the proposal links.
        fx->addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 3});
        fx->writeMainStore();
        stores = std::make_unique<Stores>();
        // noticed passes the open result through the recording dialogs, which keep any message
        // shown.
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok)
            << (dialogs.messages.isEmpty() ? std::string()
                                           : dialogs.messages.first().text.toStdString());
    }
    // Releases in reverse order of creation: the open store first, then the global dictionary
    // list, then the fixture.
    static void TearDownTestSuite()
    {
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    // Every test context shares a theme folder, a vendor with .invalid addresses and a learned
    // total of 3. Lookup fills ctx.entry with the title as found in the named dictionary.
    static PageContext contextFor(const QString& title, const QString& dict)
    {
        PageContext ctx;
        ctx.themeFolder = QStringLiteral(MIVO_THEME_DIR);
        ctx.vendor = VendorService(u"https://site.invalid/"_s, u"https://service.invalid"_s);
        ctx.learnedTotal = 3;
        Lookup(stores->nodes(), title, dict, ctx.entry);
        return ctx;
    }

    // Wraps the body with the theme's page head through PreparePageLoad. The bridge is cleared
    // before loading, so counters such as hideCount start from zero for each page.
    bool load(const QString& body)
    {
        PageStyle style;
        style.themeFolder = QStringLiteral(MIVO_THEME_DIR);
        const PageLoad page = PreparePageLoad(style, body, false, false);
        harness.bridge().clear();
        return harness.loadHtml(page.html, page.baseUrl);
    }

    // Clicks the element and returns the commands it sent.
    QStringList clicked(const QString& selector)
    {
        // Drains leftovers first, so the returned list holds only the commands this click sent.
        harness.takeShownUrls();
        EXPECT_TRUE(harness.click(selector)) << selector.toStdString();
        return harness.takeShownUrls();
    }

    // The same browser serves every test in the executable, which is why each load and click
    // clears earlier state first.
    PageHarness& harness = PageHarness::shared();
    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
};

// For house in AVA, each link sends its command in the form word|dictionary- for words, or a mivo_
// keyword with the word. The screenshot only has to be non-empty.
TEST_F(ResultPageUiTest, EntryPageLinksSendTheirCommands)
{
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), contextFor(u"house"_s, u"AVA"_s))));
    EXPECT_FALSE(harness.saveScreenshot(u"entry-page"_s).isEmpty());

    EXPECT_EQ(clicked(u"a.dic.active"_s), QStringList{u"house|AVA-"_s});
    EXPECT_EQ(clicked(u"a.dic:not(.active):not(.biet)"_s), QStringList{u"house|Anh Anh-"_s});
    // Right-column links: the backslash-apostrophe reaches the command as an apostrophe.
    EXPECT_EQ(clicked(u".synonyms a[title=\"o'clock\"]"_s), QStringList{u"o'clock|AVA-"_s});
    EXPECT_EQ(clicked(u".similars a"_s), QStringList{u"mouse|AVA-"_s});
    EXPECT_EQ(clicked(u"#p1"_s), QStringList{u"mivo_play|house"_s});
    EXPECT_EQ(clicked(u"#hoc_btn a"_s), QStringList{u"mivo_pravo|house"_s});
    EXPECT_EQ(clicked(u"#my_voc"_s), QStringList{u"mivo_my_voc"_s});
    EXPECT_EQ(clicked(u"#biet_btn"_s), QStringList{u"mivo_learned|house"_s});
    // The learned button hides itself once it has sent its command.
    EXPECT_EQ(
        harness.runJavaScript(u"document.getElementById('biet_btn').style.display"_s).toString(),
        u"none"_s);
    // The relations link is checked by its effect on the bridge, not by a command: one hide call
    // counted since load cleared the bridge.
    harness.takeShownUrls();
    EXPECT_TRUE(harness.click(u".relations a"_s));
    EXPECT_EQ(harness.bridge().hideCount(), 1);

    // The group heading folds its meanings.
    EXPECT_TRUE(harness.click(u"#pos_00 .pos a"_s));
    // Folding switches the group's class from svover to svout, and the theme's CSS then hides its
    // .info block.
    EXPECT_EQ(harness.runJavaScript(u"document.getElementById('pos_00').className"_s).toString(),
              u"svout"_s);
    EXPECT_EQ(harness.computedStyle(u"#pos_00 .info"_s, u"display"_s), u"none"_s);
}

// The page is for running in Anh Anh. dic_name is set to that dictionary by hand, and the
// base-form line links to run in AVA, the dictionary that holds run.
TEST_F(ResultPageUiTest, AnInflectedFormLinksToItsBaseEntry)
{
    PageContext running = contextFor(u"running"_s, u"Anh Anh"_s);
    running.entry.dic_name = u"Anh Anh"_s;
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), running)));
    EXPECT_EQ(
        harness.runJavaScript(u"document.querySelector('.base_form').textContent"_s).toString(),
        u"Cũng là dạng biến đổi của: run"_s);
    EXPECT_EQ(clicked(u".base_form a"_s), QStringList{u"run|AVA-"_s});

    // No line for a base that is no headword, nor on the base's own page.
    for (const auto& [title, dict] : {std::pair{u"shoes"_s, u"Anh Anh"_s}, {u"run"_s, u"AVA"_s}}) {
        PageContext ctx = contextFor(title, dict);
        ctx.entry.dic_name = dict;
        ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), ctx)));
        EXPECT_EQ(
            harness.runJavaScript(u"document.querySelectorAll('.base_form').length"_s).toInt(), 0)
            << title.toStdString();
    }
}

// For o'clock the dictionary link carries the apostrophe in one encoded form, while the sound and
// learned controls carry it in another; both expected strings are written out in full.
TEST_F(ResultPageUiTest, ApostrophesTravelInTheirEncodings)
{
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), contextFor(u"o'clock"_s, u"AVA"_s))));
    EXPECT_EQ(clicked(u"a.dic.active"_s), QStringList{u"o11011980clock|AVA-"_s});
    EXPECT_EQ(clicked(u"#p1"_s), QStringList{u"mivo_play|oxxx-xxxclock"_s});
    EXPECT_EQ(clicked(u"#biet_btn"_s), QStringList{u"mivo_learned|oxxx-xxxclock"_s});
}

// AddDidYouMean fills entry with the proposals for the typed text o'c in Auto, and that entry
// replaces the looked-up one. The proposal link sends o'clock|AVA passed through
// EscapeApostrophes.
TEST_F(ResultPageUiTest, ProposalLinksSendWordAndDictionary)
{
    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    TNodeRec entry;
    ASSERT_TRUE(AddDidYouMean(stores->nodes(), u"o'c"_s, u"Auto"_s, entry));
    ctx.entry = entry;
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), ctx)));
    EXPECT_EQ(clicked(u"a.fuzzy_link"_s), QStringList{EscapeApostrophes(u"o'clock|AVA"_s)});
    EXPECT_EQ(
        harness.runJavaScript(u"document.querySelector('span.t').childNodes.length"_s).toInt(), 3);
}

// Both the looked-up word and the original word hold markup or script-like text. After flush, no
// command was sent while loading and no img[src=x] element exists, so the markup stayed text. The
// title shows the word followed by one space.
TEST_F(ResultPageUiTest, OutsideWordsArriveIntactAndRunNothing)
{
    PageContext ctx = contextFor(kQuoteWord, u"AVA"_s);
    ctx.inputText = kQuoteWord;
    ctx.originalWord = u"<img src=x onerror=\"external.ShowURL('pwned')\">"_s;
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), ctx)));
    // Nothing ran by itself while the page loaded.
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.takeShownUrls(), QStringList());
    EXPECT_EQ(harness.runJavaScript(u"document.querySelectorAll('img[src=x]').length"_s).toInt(),
              0);
    EXPECT_EQ(harness.runJavaScript(u"document.querySelector('span.t').textContent"_s).toString(),
              kQuoteWord + u" "_s);
    // The original-word sound link sends the text lowercased, with its double quotes dropped and
    // its apostrophes in the encoded form.
    EXPECT_EQ(clicked(u"a.dic.active"_s), QStringList{u"\"11011980;alert(1)//|AVA-"_s});
    EXPECT_EQ(clicked(u"#biet_btn"_s), QStringList{u"mivo_learned|\"xxx-xxx;alert(1)//"_s});
    EXPECT_EQ(
        clicked(u"#p1_original"_s),
        QStringList{
            u"mivo_originalword_play|<img src=x onerror=external.showurl(xxx-xxxpwnedxxx-xxx)>"_s});
}

// CollectUnknownWords splits the typed line on commas and spaces. The words come back as house,
// mouse, o'clock, not in typed order. Each word's row takes its id from the word without the
// apostrophe, for example oclock.
TEST_F(ResultPageUiTest, MultiWordPageHidesTheWordItMarks)
{
    MultiWordPageOptions o;
    o.learnedTotal = 3;
    o.themeFolder = QStringLiteral(MIVO_THEME_DIR);
    o.vendor = VendorService(u"https://site.invalid/"_s, u"https://service.invalid"_s);
    const UnknownWords unknown =
        CollectUnknownWords(stores->nodes(), u"mouse, house o'clock"_s, u"Auto"_s);
    ASSERT_EQ(unknown.words, (QStringList{u"house"_s, u"mouse"_s, u"o'clock"_s}));
    ASSERT_TRUE(load(BuildMultiWordPage(stores->nodes(), unknown.words, o)));

    EXPECT_EQ(clicked(u"#oclock a.t"_s), QStringList{u"o'clock|Auto-"_s});
    EXPECT_EQ(clicked(u"#p1oclock"_s), QStringList{u"mivo_play|oxxx-xxxclock"_s});
    // #p1 is the page-wide control that plays every word; the per-word ones append the row id.
    EXPECT_EQ(clicked(u"#p1"_s), QStringList{u"mivo_play_all"_s});
    // Taken once the page has answered clicks, so the view shows it.
    EXPECT_FALSE(harness.saveScreenshot(u"multi-word-page"_s).isEmpty());
    EXPECT_EQ(clicked(u"#oclock a[title=\"Đánh dấu đã biết\"]"_s),
              QStringList{u"mivo_learned|oxxx-xxxclock"_s});
    // Marking a word learned hides that word's row.
    EXPECT_EQ(
        harness.runJavaScript(u"document.getElementById('oclock').style.display"_s).toString(),
        u"none"_s);
    EXPECT_EQ(clicked(u"#mouse a[title=\"Học với Pravo\"]"_s), QStringList{u"mivo_pravo|mouse"_s});
    EXPECT_EQ(clicked(u"a.all"_s), QStringList{u"mivo_all_learned"_s});
}

// What a link sends reads back as the command it was built from, wherever the
// builders put the call: an event attribute or a javascript: address, in
// either quote.
TEST_F(ResultPageUiTest, EveryCommandKindArrivesFromEveryPlaceALinkPutsIt)
{
    // Each case is placed four ways: an onclick attribute in single quotes (a), or in double
    // quotes (b), and a javascript: href in single quotes (c), or in double quotes (d). Every link
    // has the id c<i><place>.
    const QList<mivo::test::PageCommandCase>& cases = mivo::test::PageCommandCases();
    QString body;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const QString command = FormatPageCommand(cases[i].command, cases[i].apostrophes);
        const QString id = u"c"_s + QString::number(i);
        body += u"<a id=\""_s + id + u"a\" href=\"javascript:void(0);\" onclick='"_s +
                ShowUrlInAttribute(command, u'\'') + u"'>a</a> "_s;
        body += u"<a id=\""_s + id + u"b\" href=\"javascript:void(0);\" onclick=\""_s +
                ShowUrlInAttribute(command, u'"') + u"\">b</a> "_s;
        body += u"<a id=\""_s + id + u"c\" href='javascript:"_s + ShowUrlInHref(command, u'\'') +
                u"'>c</a> "_s;
        body += u"<a id=\""_s + id + u"d\" href=\"javascript:"_s + ShowUrlInHref(command, u'"') +
                u"\">d</a><br />"_s;
    }
    ASSERT_TRUE(load(body));
    // flush settles the page before the check that no command was sent by merely loading it.
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(harness.takeShownUrls(), QStringList()); // nothing ran by itself
    for (qsizetype i = 0; i < cases.size(); ++i) {
        for (const QString& place : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
            SCOPED_TRACE(QString(cases[i].sent + u" in place "_s + place).toStdString());
            const QStringList sent = clicked(u"#c"_s + QString::number(i) + place);
            // Exactly one command per click; a duplicate or missing send fails here before the
            // text and parsed-command checks.
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent.first(), cases[i].sent);
            EXPECT_EQ(ParsePageCommand(sent.first()), cases[i].command);
        }
    }
}

// Each link's command is parsed back and compared to a built one. value(0) yields an empty string
// when a click sent nothing, which then fails the comparison.
TEST_F(ResultPageUiTest, EntryPageLinksReadBackAsTheirCommands)
{
    PageContext ctx = contextFor(kQuoteWord, u"AVA"_s);
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), ctx)));
    struct Link
    {
        QString selector;
        PageCommand command;
    };
    const Link links[] = {
        {u"a.dic.active"_s, WordCommand(kQuoteWord, u"AVA"_s, WordLoad::FromMemory)},
        {u"a.dic:not(.active):not(.biet)"_s,
         WordCommand(kQuoteWord, u"Anh Anh"_s, WordLoad::FromMemory)},
        // The sound controls send the word as they say it: no double quotes.
        {u"#p1"_s, KeywordCommand(PageCommandKind::Play, u"';alert(1)//"_s)},
        {u"#p2"_s, KeywordCommand(PageCommandKind::Stop)},
        {u"#hoc_btn a"_s, KeywordCommand(PageCommandKind::Pravo, kQuoteWord)},
        {u"#my_voc"_s, KeywordCommand(PageCommandKind::MyVocabulary)},
        {u"#biet_btn"_s, KeywordCommand(PageCommandKind::Learned, kQuoteWord)},
    };
    for (const Link& l : links) {
        SCOPED_TRACE(l.selector.toStdString());
        EXPECT_EQ(ParsePageCommand(clicked(l.selector).value(0)), l.command);
    }

    // Checks the right-column link on a second page, since kQuoteWord has no synonyms.
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), contextFor(u"house"_s, u"AVA"_s))));
    EXPECT_EQ(ParsePageCommand(clicked(u".synonyms a[title=\"o'clock\"]"_s).value(0)),
              WordCommand(u"o'clock"_s, u"AVA"_s, WordLoad::FromMemory));
}

TEST_F(ResultPageUiTest, ProposalLinksSendTheEntriesTheyShow)
{
    // Titles with quotes, ampersands, tags, a backslash, a percent sign, entity text, a closing
    // script tag, a hyphen, plus signs and a space, each of which must survive both the link's
    // command and its shown text.
    const QStringList titles{u"say \"hi\""_s, u"R&B"_s, u"a<b>c"_s,  u"back\\"_s,
                             u"it's"_s,       u"50%"_s, u"&quot;"_s, u"x</script>"_s,
                             u"take-off"_s,   u"C++"_s, u"nhà ga"_s};
    TFuzzyTotal list;
    for (const QString& title : titles) {
        TNodeRec rec;
        rec.title = title;
        list.append(rec);
    }
    // Only title is set on each record. The block's links point at Cá nhân, and loading goes
    // through the file path.
    ASSERT_TRUE(load(BuildProposalBlock(list, u"Cá nhân"_s)));
    ASSERT_EQ(harness.runJavaScript(u"document.querySelectorAll('a.fuzzy_link').length"_s).toInt(),
              titles.size());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        // Links are found by list position, so link i must belong to titles[i]; nth-child counts
        // from one, hence i + 1.
        const QString link = u"li:nth-child("_s + QString::number(i + 1) + u") a.fuzzy_link"_s;
        const PageCommand command = ParsePageCommand(clicked(link).value(0));
        EXPECT_EQ(command, WordCommand(titles[i], u"Cá nhân"_s, WordLoad::ThroughFile));
        // The shown text of each link equals the formatted form of the command it sends.
        EXPECT_EQ(harness.runJavaScript(u"document.querySelector('"_s + link + u"').textContent"_s)
                      .toString(),
                  FormatPageCommand(command));
    }
}

// The grammar start page of the theme writes its commands by hand.
TEST_F(ResultPageUiTest, TheGrammarStartPageOpensItsUnits)
{
    // Loaded straight from the theme folder, not built by the composers. Every a[onclick] is
    // treated as a unit link, and there must be at least one.
    ASSERT_TRUE(
        harness.loadUrl(QUrl::fromLocalFile(QStringLiteral(MIVO_THEME_DIR) + u"/grammar.html"_s)));
    const int units =
        harness.runJavaScript(u"document.querySelectorAll('a[onclick]').length"_s).toInt();
    ASSERT_GT(units, 0);
    // Each link opens the unit it names, in the grammar dictionary, keeping the
    // window's load choice.
    for (int i = 0; i < units; ++i) {
        const QString link =
            u"document.querySelectorAll('a[onclick]')["_s + QString::number(i) + u"]"_s;
        const QString unit = harness.runJavaScript(link + u".textContent"_s).toString();
        SCOPED_TRACE(unit.toStdString());
        // Links must appear in unit order: link i reads Unit i+1 followed by a period and space.
        EXPECT_TRUE(unit.startsWith(u"Unit "_s + QString::number(i + 1) + u". "_s));
        harness.takeShownUrls();
        // Clicks through script rather than clicked, since links are picked by index and not by a
        // selector; flush then lets the command arrive.
        ASSERT_TRUE(harness.runJavaScript(link + u".click(); true"_s).toBool());
        ASSERT_TRUE(harness.flush());
        const QStringList sent = harness.takeShownUrls();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(ParsePageCommand(sent.first()),
                  WordCommand(unit, u"grammar"_s, WordLoad::KeepChoice));
    }
}

} // namespace

namespace {

// With the default service address the page holds no frame at all; another
// address gets its frame, and the word, only from the reader's click.
TEST_F(ResultPageUiTest, ServiceFrameLoadsOnlyOnClickOfAConfiguredService)
{
    const QString frames = u"document.querySelectorAll('iframe').length"_s;
    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    ctx.vendor = VendorService(u"https://site.invalid/"_s, u"https://www.mivo.example/"_s);
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), ctx)));
    EXPECT_EQ(harness.runJavaScript(frames).toInt(), 0);
    EXPECT_EQ(harness.runJavaScript(u"document.querySelectorAll('#sound').length"_s).toInt(), 0);

    // With service.invalid, the address contextFor also uses, the page starts without a frame.
    // Clicking #sound inserts one iframe whose src names the service's sound address with the word
    // and dictionary, house and AVA.
    ctx.vendor = VendorService(u"https://site.invalid/"_s, u"https://service.invalid"_s);
    ASSERT_TRUE(load(ComposeResultPage(stores->nodes(), ctx)));
    EXPECT_EQ(harness.runJavaScript(frames).toInt(), 0);
    EXPECT_TRUE(harness.click(u"#sound"_s));
    EXPECT_EQ(harness.runJavaScript(frames).toInt(), 1);
    EXPECT_EQ(harness.runJavaScript(u"document.querySelector('iframe#sound').src"_s).toString(),
              u"https://service.invalid/addon/sound.php?lang=en&sound_loop=1&sound_auto=1"
              u"&offline=1&s=house&dic=AVA"_s);
}

// Bidirectional controls in the typed word or the dictionary choice must not
// reach the text the reader sees.
TEST_F(ResultPageUiTest, NotFoundPageTextHasNoBidiControls)
{
    // The set covers the embedding, override and isolate controls and the left-to-right and
    // right-to-left marks.
    const VendorService vendor(u"https://site.invalid/"_s, u"https://service.invalid"_s);
    const QString controls =
        u"\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069\u200E\u200F"_s;
    const QString texts[] = {
        u"\u202Ehouse"_s,
        u"ho\u2067use\u2069"_s,
        u"\u200Fhouse\u200E"_s,
        u"\u202Bhou\u202Ase\u202C"_s,
        u"\u2066\u2068\u202Dhouse"_s,
    };
    for (const QString& typed : texts) {
        SCOPED_TRACE(typed.toStdString());
        // The dictionary name also starts with an override, so stripping must apply to both
        // inputs. The sentence must still read house and AVA plainly.
        ASSERT_TRUE(load(BuildNotFoundBody(typed, u"\u202EAVA"_s, vendor)));
        const QString text = harness.runJavaScript(u"document.body.innerText"_s).toString();
        for (const QChar c : controls)
            EXPECT_FALSE(text.contains(c)) << int(c.unicode());
        EXPECT_TRUE(text.contains(u"không tìm thấy \"house\" trong từ điển AVA."_s))
            << text.toStdString();
    }
}

} // namespace
