/*
 * Tests LookupController, which takes a lookup request (text, dictionary, trigger, history mode,
 * full-text flag) and returns a LookupOutcome saying whether to show an entry page, a list page, a
 * web address, a phrase or nothing. SetUpTestSuite builds one fixture that the whole suite shares:
 * user files, five dictionaries, the main store, and then Stores opened over them. Each test's
 * SetUp empties the histories table and makes a fresh controller, so row counts start at zero. The
 * cases cover headword resolution, history recording, near-match and full-text lists, directive
 * suffixes that open web pages, sites taken from settings, stray digits, scripture references,
 * phrases, deferred history and the selection reset after each lookup.
 */
#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "dispatch/lookupController.h"
#include "render/resultPage.h"
#include "store/catalogue.h"
#include "store/stores.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// AVA (house, love, mouse), "Anh Anh" (house, lovely and headwords with
// digits), "Chỉ Ba" holding zebra only, the personal dictionary (mivo: "con
// quèo"), a Bible of one book.
class DispatcherTest : public ::testing::Test
{
protected:
    // Runs once for the suite; the ord values match the order the Auto cases expect, where house
    // is answered by AVA (ord 1) ahead of Anh Anh (ord 2).
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s},
                                       {.title = u"love"_s, .body = u"<p>tình yêu</p>"_s},
                                       {.title = u"mouse"_s, .body = u"<p>con chuột</p>"_s}},
                           .tables = KodauTable,
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary({.name = u"Anh Anh"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>a building</p>"_s},
                                       {.title = u"lovely"_s, .body = u"<p>full of love</p>"_s},
                                       {.title = u"B-52"_s, .body = u"<p>a bomber</p>"_s},
                                       {.title = u"6 June 1944"_s, .body = u"<p>D-Day</p>"_s}},
                           .ord = 2});
        fx->addDictionary({.name = u"Chỉ Ba"_s,
                           .entries = {{.title = u"zebra"_s, .body = u"<p>ngựa vằn</p>"_s}},
                           .ord = 3});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>con quèo</p>"_s}},
                           .built_in = 1,
                           .ord = 4});
        // The Bible entry carries a link_id and a book whose tag holds both the plain and the
        // accented spelling; the tests expect "Giăng 3:16" to open this chapter entry with verse
        // 16 highlighted.
        fx->addDictionary(
            {.name = u"Bible"_s,
             .entries = {{.title = u"giăng 3"_s,
                          .body = u"<p><sup>1</sup>Có một người. <sup>16</sup>Vì Đức Chúa Trời. "
                                  u"<sup>17</sup>Vả.</p>"_s,
                          .link_id = u"giăng 3"_s}},
             .books = {{.title_vi = u"giăng"_s, .abbr_vi = u"Gg"_s, .tag = u"giang giăng"_s}},
             .sources = {u"Bản Truyền Thống 1926"_s},
             .ord = 5});
        // The main store is written only after all five dictionaries are added, and Stores is
        // opened last, over the finished files; a failed open stops the suite setup.
        fx->writeMainStore();
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
    }

    // Stores go first, so their open databases are released before the fixture builder that made
    // the files; the global DictionaryList is cleared so no entries carry over into later suites.
    static void TearDownTestSuite()
    {
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    // Tests share the suite's stores, so the history table is emptied here and each test can count
    // rows from zero; the controller is rebuilt for each test so state left by one test cannot
    // reach the next.
    void SetUp() override
    {
        fx->activate();
        stores->histories().Exec(u"DELETE FROM histories"_s);
        lookup = std::make_unique<LookupController>(*stores);
        // The second address is the one the :d and :m directives build on, as the
        // service.example/addon cases show.
        lookup->setVendor(VendorService(u"https://site.example/"_s, u"https://service.example"_s));
    }

    static qint64 historyRows()
    {
        return stores->histories().QueryValue(u"SELECT COUNT(*) FROM histories"_s).toLongLong();
    }
    static QString historyField(const QString& column)
    {
        // column is one of this file's literals.
        return stores->histories().QueryValue(u"SELECT "_s + column +
                                              u" FROM histories ORDER BY id DESC LIMIT 1"_s);
    }

    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline RecordingDialogs dialogs;
    std::unique_ptr<LookupController> lookup;
};

TEST_F(DispatcherTest, HeadwordsComeFromTheFirstDictionaryHoldingThem)
{
    struct Case
    {
        QString input;
        QString dictionary;
        QString title;
        QString body;
        QString answeredBy;
    };
    // Each case gives the typed text, the dictionary asked for, and the title, body and dictionary
    // expected to answer; Auto means every dictionary may answer.
    const Case cases[] = {
        {u"  house! "_s, u"Auto"_s, u"house"_s, u"<p>ngôi nhà</p>"_s, u"AVA"_s},
        {u"house"_s, u"Anh Anh"_s, u"house"_s, u"<p>a building</p>"_s, u"Anh Anh"_s},
        {u"zebra"_s, u"Auto"_s, u"zebra"_s, u"<p>ngựa vằn</p>"_s, u"Chỉ Ba"_s},
        // Inflected: the base form's entry; the history keeps the input.
        {u"houses"_s, u"Auto"_s, u"house"_s, u"<p>ngôi nhà</p>"_s, u"AVA"_s},
        // Capitalised at the start of a sentence: the lower-case headword.
        {u"House"_s, u"Auto"_s, u"house"_s, u"<p>ngôi nhà</p>"_s, u"AVA"_s},
        {u"HOUSE"_s, u"Anh Anh"_s, u"house"_s, u"<p>a building</p>"_s, u"Anh Anh"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString() + " in " + c.dictionary.toStdString());
        const qint64 before = historyRows();
        const LookupOutcome r = lookup->Lookup({.text = c.input, .dictionary = c.dictionary});
        EXPECT_EQ(r.kind, OutcomeKind::EntryPage);
        EXPECT_TRUE(r.show);
        EXPECT_EQ(r.entry.title, c.title);
        EXPECT_EQ(r.entry.body, c.body);
        EXPECT_EQ(r.resultDictionary, c.answeredBy);
        // The box shows the input trimmed and without the exclamation mark: "  house! " becomes
        // "house".
        EXPECT_EQ(r.boxText, c.input.trimmed().remove(u'!'));
        // Each headword found adds exactly one history row, whose title is the word looked up and
        // whose result and learned columns get fixed values.
        EXPECT_EQ(historyRows(), before + 1);
        EXPECT_GT(r.historyId, 0);
        EXPECT_EQ(historyField(u"title"_s), r.word);
        EXPECT_EQ(historyField(u"dic_name"_s), c.answeredBy);
        EXPECT_EQ(historyField(u"result"_s), u"có"_s);
        EXPECT_EQ(historyField(u"learned"_s), u"chưa"_s);
    }
    // The newest row comes from the last case: it keeps the typed "HOUSE" rather than the headword
    // "house".
    EXPECT_EQ(historyField(u"title"_s), u"HOUSE"_s);
}

TEST_F(DispatcherTest, HistoryIsLeftOutWhenNotAskedForOrNoDictionaryAnswered)
{
    // HistoryMode::Skip still returns the entry but writes no row and leaves historyId at 0.
    const LookupOutcome quiet = lookup->Lookup({.text = u"house"_s, .history = HistoryMode::Skip});
    EXPECT_EQ(quiet.entry.title, u"house"_s);
    EXPECT_EQ(quiet.historyId, 0);
    EXPECT_EQ(historyRows(), 0);

    // Near matches: a list under the typed word, no dictionary answered.
    const LookupOutcome near = lookup->Lookup({.text = u"hous"_s});
    EXPECT_EQ(near.kind, OutcomeKind::ListPage);
    EXPECT_EQ(near.entry.title, u"hous"_s);
    EXPECT_EQ(near.searchedWord, u"hous"_s);
    // List bodies name each match as headword|dictionary, one for every dictionary that holds a
    // near match.
    EXPECT_TRUE(near.entry.body.contains(u"house|AVA"_s));
    EXPECT_TRUE(near.entry.body.contains(u"house|Anh Anh"_s));
    EXPECT_TRUE(near.resultDictionary.isEmpty());
    EXPECT_EQ(historyRows(), 0);

    // Unknown word: the not-found page, not recorded either.
    const LookupOutcome none = lookup->Lookup({.text = u"qqqzzz"_s});
    EXPECT_EQ(none.kind, OutcomeKind::EntryPage);
    EXPECT_EQ(none.entry.title, kNotFoundTitle.toString());
    EXPECT_TRUE(none.entry.body.contains(u"qqqzzz"_s));

    EXPECT_EQ(historyRows(), 0);
}

TEST_F(DispatcherTest, NearMatchesInAChosenDictionaryAndThePersonalDictionary)
{
    const LookupOutcome near = lookup->Lookup({.text = u"hous"_s, .dictionary = u"Anh Anh"_s});
    EXPECT_TRUE(near.isList());
    EXPECT_TRUE(near.entry.body.contains(u"house|Anh Anh"_s));
    EXPECT_FALSE(near.entry.body.contains(u"house|AVA"_s));

    // "quèo" is no headword anywhere; it appears only in the body of the personal dictionary's
    // entry mivo, so the answer is a list titled kExhaustiveTitle with that entry.
    const LookupOutcome personal = lookup->Lookup({.text = u"quèo"_s});
    EXPECT_EQ(personal.entry.title, kExhaustiveTitle.toString());
    EXPECT_TRUE(personal.entry.body.contains(u"mivo|Cá nhân"_s));
    EXPECT_TRUE(personal.isList());
    EXPECT_TRUE(personal.resultDictionary.isEmpty());
    EXPECT_EQ(historyRows(), 0);
}

TEST_F(DispatcherTest, FullTextDirectiveSearchesEveryDictionary)
{
    // The :v suffix is stripped from both the word and the box text, and the remaining word is
    // searched across every dictionary, so lovely from Anh Anh is listed beside love from AVA.
    const LookupOutcome r = lookup->Lookup({.text = u"love:v"_s});
    EXPECT_TRUE(r.fullText);
    EXPECT_EQ(r.word, u"love"_s);
    EXPECT_EQ(r.boxText, u"love"_s);
    EXPECT_EQ(r.entry.title, kExhaustiveTitle.toString());
    EXPECT_TRUE(r.entry.body.contains(u"love|AVA"_s)) << r.entry.body.toStdString();
    EXPECT_TRUE(r.entry.body.contains(u"lovely|Anh Anh"_s));
    EXPECT_TRUE(r.isList());
    // Unlike near-match lists, a full-text list reports Auto as its dictionary.
    EXPECT_EQ(r.resultDictionary, u"Auto"_s);
    // ":v" requests stay out of the history.
    EXPECT_EQ(historyRows(), 0);

    // Nothing anywhere, not even in the personal dictionary: the not-found page.
    const LookupOutcome none = lookup->Lookup({.text = u"qqqzzz:v"_s});
    EXPECT_EQ(none.entry.title, kNotFoundTitle.toString());

    // A plain full-text lookup is recorded under "Auto".
    lookup->Lookup({.text = u"tình yêu"_s, .fullText = true});
    EXPECT_EQ(historyField(u"dic_name"_s), u"Auto"_s);
}

TEST_F(DispatcherTest, DirectivesThatOpenPages)
{
    struct Case
    {
        QString input;
        QString address;
        QString boxText;
    };
    // Only :t keeps the typed text, suffix included, in the box; the other directives clear it.
    // :g, :b and :m wrap the query in %22 quotes while :t and :d do not, and the space in "big
    // cat" is left as typed.
    const Case cases[] = {
        {u"abc:t"_s, u"https://translate.google.com/#view=home&op=translate&sl=en&tl=vi&text=abc"_s,
         u"abc:t"_s},
        {u"big cat:g"_s, u"https://www.google.com/#hl=vi&q=%22big cat%22"_s, QString()},
        {u"abc:b"_s, u"https://www.bing.com/search?q=%22abc%22"_s, QString()},
        {u"abc:d"_s, u"https://service.example/addon/docjax.php?q=abc"_s, QString()},
        {u"abc:m"_s, u"https://service.example/addon/zing.php?q=%22abc%22"_s, QString()},
        // Typed text cannot add parameters or a fragment of its own.
        {u"a&x=1#y:g"_s, u"https://www.google.com/#hl=vi&q=%22a%26x%3D1%23y%22"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const LookupOutcome r = lookup->Lookup({.text = c.input});
        EXPECT_EQ(r.kind, OutcomeKind::WebAddress);
        EXPECT_EQ(r.address, c.address);
        EXPECT_EQ(r.boxText, c.boxText);
    }
    // translationSource keeps the text of the last :t request, "abc", with its suffix removed.
    EXPECT_EQ(lookup->translationSource(), u"abc"_s);
    EXPECT_EQ(historyRows(), 0);

    // Any other letter is no directive: looked up as typed.
    const LookupOutcome x = lookup->Lookup({.text = u"abc:x"_s});
    EXPECT_EQ(x.kind, OutcomeKind::EntryPage);
    // The whole input, colon and letter included, becomes the word, which no dictionary holds.
    EXPECT_EQ(x.word, u"abc:x"_s);
    EXPECT_EQ(x.entry.title, kNotFoundTitle.toString());
}

// The sites are settings: the directives and the not-found page follow them.
TEST_F(DispatcherTest, WebSitesComeFromTheSettings)
{
    // Slashes at the joins are normalised: search.example/ and tr.example// each end up with one
    // slash before the path, and other.example gains one.
    fx->writeSetting(u"Settings"_s, u"SearchUrl"_s, u"https://search.example/"_s);
    fx->writeSetting(u"Settings"_s, u"SecondSearchUrl"_s, u"https://other.example"_s);
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, u"https://tr.example//"_s);
    fx->writeSetting(u"Settings"_s, u"WikiEnUrl"_s, u"https://wiki.example"_s);
    // A new controller is made after the settings are written, instead of using the one from
    // SetUp.
    LookupController configured(*stores);
    EXPECT_EQ(configured.Lookup({.text = u"abc:g"_s}).address,
              u"https://search.example/#hl=vi&q=%22abc%22"_s);
    EXPECT_EQ(configured.Lookup({.text = u"abc:b"_s}).address,
              u"https://other.example/search?q=%22abc%22"_s);
    EXPECT_EQ(configured.Lookup({.text = u"abc:t"_s}).address,
              u"https://tr.example/#view=home&op=translate&sl=en&tl=vi&text=abc"_s);
    const QString body = configured.Lookup({.text = u"qqqzzz"_s}).entry.body;
    // The not-found page links to a search on the configured site and to the wiki page for the
    // word.
    EXPECT_TRUE(body.contains(u"href=\"https://search.example/search?hl=vi&q=qqqzzz&"_s))
        << body.toStdString();
    EXPECT_TRUE(body.contains(u"href=\"https://wiki.example/wiki/qqqzzz\""_s));
    // The four settings are written back empty so later tests in the shared suite see no
    // configured sites.
    for (const QString& key :
         {u"SearchUrl"_s, u"SecondSearchUrl"_s, u"TranslateUrl"_s, u"WikiEnUrl"_s})
        fx->writeSetting(u"Settings"_s, key, QString());
}

TEST_F(DispatcherTest, DigitsAtTheEndsStayWhenTheTextAsTypedIsFound)
{
    struct Case
    {
        QString input;
        QString dictionary;
        QString title;
        QString answeredBy;
    };
    // B-52 and 6 June 1944 are headwords as typed, so their digits stay; house2 and 12house are
    // found only once the digits are dropped.
    const Case cases[] = {
        {u"B-52"_s, u"Auto"_s, u"B-52"_s, u"Anh Anh"_s},
        {u"6 June 1944"_s, u"Auto"_s, u"6 June 1944"_s, u"Anh Anh"_s},
        // Digits glued to a word by a capture are still noise.
        {u"house2"_s, u"Auto"_s, u"house"_s, u"AVA"_s},
        {u"12house"_s, u"AVA"_s, u"house"_s, u"AVA"_s},
        // Scripture references, with the Bible chosen and from all dictionaries.
        {u"Giăng 3:16"_s, u"Bible"_s, u"Giăng 3"_s, u"Bible"_s},
        {u"Giăng 3:16"_s, u"Auto"_s, u"Giăng 3"_s, u"Bible"_s},
        {u"giăng 3"_s, u"Bible"_s, u"Giăng 3"_s, u"Bible"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString() + " in " + c.dictionary.toStdString());
        const LookupOutcome r = lookup->Lookup({.text = c.input, .dictionary = c.dictionary});
        EXPECT_EQ(r.kind, OutcomeKind::EntryPage);
        EXPECT_EQ(r.entry.title, c.title);
        EXPECT_EQ(r.resultDictionary, c.answeredBy);
        EXPECT_EQ(historyField(u"dic_name"_s), c.answeredBy);
    }
    // With no dictionary given, the verse reference still resolves to the chapter entry, and the
    // highlight holds the text of verse 16.
    const LookupOutcome verse = lookup->Lookup({.text = u"Giăng 3:16"_s});
    EXPECT_TRUE(verse.entry.highlight.contains(u"Vì Đức Chúa Trời"_s));
    // The history keeps the reference in lower case with the verse number, not the chapter title.
    EXPECT_EQ(historyField(u"title"_s), u"giăng 3:16"_s);
}

TEST_F(DispatcherTest, TextWithoutEnglishWordsIsNoMultiWordPhrase)
{
    // UseGoogleTranslate 0 turns machine translation off, and -1 turns it back on at the end,
    // since the setting outlives this test.
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"0"_s);
    for (const QString& text : {u"xin chào bạn"_s, u"qqq zzz"_s}) {
        SCOPED_TRACE(text.toStdString());
        const LookupOutcome r = lookup->Lookup({.text = text});
        EXPECT_EQ(r.kind, OutcomeKind::EntryPage);
        EXPECT_EQ(r.entry.title, kNotFoundTitle.toString());
        EXPECT_TRUE(r.show);
    }
    const LookupOutcome english = lookup->Lookup({.text = u"love mouse zebra"_s});
    EXPECT_EQ(english.kind, OutcomeKind::Phrase);
    // Only love and mouse are counted as known words; zebra, though a headword in Chỉ Ba, is not
    // among them.
    EXPECT_EQ(english.phraseWords.known, 2);
    EXPECT_EQ(english.phraseWords.words, (QStringList{u"love"_s, u"mouse"_s}));
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"-1"_s);
    // Machine translation takes any text.
    const LookupOutcome translated = lookup->Lookup({.text = u"xin chào bạn"_s});
    EXPECT_EQ(translated.kind, OutcomeKind::Phrase);
    EXPECT_TRUE(translated.translateFirst);
    EXPECT_EQ(historyRows(), 0);
}

TEST_F(DispatcherTest, PhrasesNoDictionaryHoldsComeBackAsPhrases)
{
    // Machine translation first (the default), with the not-found page for a
    // front end that handles no phrases.
    LookupOutcome r = lookup->Lookup({.text = u"big zebra"_s});
    EXPECT_EQ(r.kind, OutcomeKind::Phrase);
    EXPECT_EQ(r.word, u"big zebra"_s);
    EXPECT_TRUE(r.translateFirst);
    EXPECT_EQ(r.entry.title, kNotFoundTitle.toString());
    // A hidden lookup is never translated.
    EXPECT_EQ(lookup->Lookup({.text = u"big zebra"_s, .trigger = LookupTrigger::Hidden}).kind,
              OutcomeKind::Nothing);

    // With translation off, the phrase no longer asks for translation first, and even a hidden
    // lookup returns it, unlike the hidden lookup above.
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"0"_s);
    r = lookup->Lookup({.text = u"big mouse"_s});
    EXPECT_EQ(r.kind, OutcomeKind::Phrase);
    EXPECT_FALSE(r.translateFirst);
    EXPECT_EQ(lookup->Lookup({.text = u"big mouse"_s, .trigger = LookupTrigger::Hidden}).kind,
              OutcomeKind::Phrase);
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"-1"_s);
    EXPECT_EQ(historyRows(), 0);

    // A word found nowhere is no phrase: the not-found page.
    EXPECT_EQ(lookup->Lookup({.text = u"qqqzzz"_s}).kind, OutcomeKind::EntryPage);
    // A quick command that finds nothing stops silently.
    EXPECT_EQ(lookup->Lookup({.text = u"qqqzzz"_s, .trigger = LookupTrigger::Quick}).kind,
              OutcomeKind::Nothing);
    // A phrase under a quick command is dropped too, though without Quick it would come back as a
    // Phrase.
    EXPECT_EQ(lookup->Lookup({.text = u"big zebra"_s, .trigger = LookupTrigger::Quick}).kind,
              OutcomeKind::Nothing);
}

TEST_F(DispatcherTest, ADeferredHistoryRowIsWrittenOnceWhenAsked)
{
    // Defer returns the result with historyPending set and writes nothing until RecordHistory is
    // called; the second call finds nothing pending, so the count stays at one.
    LookupOutcome r = lookup->Lookup({.text = u"house"_s, .history = HistoryMode::Defer});
    EXPECT_EQ(r.kind, OutcomeKind::EntryPage);
    EXPECT_TRUE(r.historyPending);
    EXPECT_EQ(r.historyId, 0);
    EXPECT_EQ(historyRows(), 0);
    lookup->RecordHistory(r);
    EXPECT_FALSE(r.historyPending);
    EXPECT_GT(r.historyId, 0);
    lookup->RecordHistory(r);
    EXPECT_EQ(historyRows(), 1);
    EXPECT_EQ(historyField(u"dic_name"_s), u"AVA"_s);
    // Nothing is due for a lookup that records no history.
    LookupOutcome quiet = lookup->Lookup({.text = u"house"_s, .history = HistoryMode::Skip});
    EXPECT_FALSE(quiet.historyPending);
}

TEST_F(DispatcherTest, StateAfterALookup)
{
    // Text that is only spaces yields Nothing.
    EXPECT_EQ(lookup->Lookup({.text = u"   "_s}).kind, OutcomeKind::Nothing);

    // A hidden lookup fills the result without showing it.
    LookupOutcome r = lookup->Lookup({.text = u"house"_s, .trigger = LookupTrigger::Hidden});
    EXPECT_EQ(r.kind, OutcomeKind::EntryPage);
    EXPECT_FALSE(r.show);
    EXPECT_EQ(r.entry.title, u"house"_s);

    // A one-off dictionary choice gives way to the configured one afterwards.
    lookup->setSelectedDictionary(u"Anh Anh"_s);
    r = lookup->Lookup({.text = u"house"_s});
    EXPECT_EQ(r.resultDictionary, u"Anh Anh"_s);
    EXPECT_EQ(r.history.dic_name, u"Anh Anh"_s);
    EXPECT_EQ(lookup->selectedDictionary(), u"Auto"_s);

    // Also when the lookup fails (a dictionary that is not there).
    lookup->setSelectedDictionary(u"Nope"_s);
    // An unknown dictionary name makes Lookup throw; the check after it shows the reset runs even
    // when an exception leaves the call.
    EXPECT_THROW(lookup->Lookup({.text = u"hous"_s}), std::exception);
    EXPECT_EQ(lookup->selectedDictionary(), u"Auto"_s);
}

} // namespace
