/*
 * Tests TLookupDispatcher, which runs a search through ProcessSearch (text, full-text flag,
 * dictionary) or SearchWord and returns a LookupResult. Part of its state sits in public fields
 * that the tests set and read, such as ShowLookupResult, SelectedDictionary and
 * QuickCommandActive. Phrases that no dictionary holds are handed to a PhraseHandler, here
 * RecordingPhrases. They fall back to the not-found page when no handler is set or the handler
 * declines. The suite shares one fixture of four dictionaries and the opened Stores; SetUp empties
 * the history table and makes a fresh dispatcher for each test.
 */
#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "dispatch/lookupDispatcher.h"
#include "render/resultPage.h"
#include "store/catalogue.h"
#include "store/stores.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Records the phrases handed on; takes them or declines as told.
class RecordingPhrases : public PhraseHandler
{
public:
    // Appends the text and answers with takeTranslation; answering false tells the dispatcher the
    // phrase was not taken.
    bool TranslatePhrase(const QString& text) override
    {
        translated << text;
        return takeTranslation;
    }
    // Same for multi-word display, answering with takeMultiWord; the phrase test below shows that
    // a false answer leads to the not-found page.
    bool ShowMultiWord(const QString& text) override
    {
        multiWord << text;
        return takeMultiWord;
    }
    QStringList translated;
    QStringList multiWord;
    // Both flags start true, so the handler takes whatever it is handed unless a test says
    // otherwise.
    bool takeTranslation = true;
    bool takeMultiWord = true;
};

// AVA (house, love, mouse), "Anh Anh" (house, lovely), "Chỉ Ba" holding zebra
// only, the personal dictionary (mivo: "con quèo").
class DispatcherTest : public ::testing::Test
{
protected:
    // Runs once for the suite; with these ord values an Auto search for house is answered by AVA
    // (ord 1) ahead of Anh Anh (ord 2).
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
                                       {.title = u"lovely"_s, .body = u"<p>full of love</p>"_s}},
                           .ord = 2});
        fx->addDictionary({.name = u"Chỉ Ba"_s,
                           .entries = {{.title = u"zebra"_s, .body = u"<p>ngựa vằn</p>"_s}},
                           .ord = 3});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>con quèo</p>"_s}},
                           .built_in = 1,
                           .ord = 4});
        fx->writeMainStore();
        stores = std::make_unique<Stores>();
        // Here OpenStores takes the dialogs and returns a bool; the suite stops if the stores do
        // not open.
        ASSERT_TRUE(stores->OpenStores(dialogs));
    }

    // Stores are released before the fixture builder, and the global DictionaryList is emptied for
    // later suites.
    static void TearDownTestSuite()
    {
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    // The history table and the dispatcher are renewed for each test, since the stores are shared
    // by the whole suite.
    void SetUp() override
    {
        fx->activate();
        stores->histories().Exec(u"DELETE FROM histories"_s);
        dispatcher = std::make_unique<TLookupDispatcher>(*stores, dialogs);
        dispatcher->setVendor(
            VendorService(u"https://site.example/"_s, u"https://service.example"_s));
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
    std::unique_ptr<TLookupDispatcher> dispatcher;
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
    const Case cases[] = {
        {u"  house! "_s, u"Auto"_s, u"house"_s, u"<p>ngôi nhà</p>"_s, u"AVA"_s},
        {u"house"_s, u"Anh Anh"_s, u"house"_s, u"<p>a building</p>"_s, u"Anh Anh"_s},
        {u"zebra"_s, u"Auto"_s, u"zebra"_s, u"<p>ngựa vằn</p>"_s, u"Chỉ Ba"_s},
        // Inflected: the base form's entry; the history keeps the input.
        {u"houses"_s, u"Auto"_s, u"house"_s, u"<p>ngôi nhà</p>"_s, u"AVA"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.toStdString() + " in " + c.dictionary.toStdString());
        const qint64 before = historyRows();
        // The second argument is the full-text flag, false for a plain headword search; the
        // full-text test passes true.
        const LookupResult r = dispatcher->ProcessSearch(c.input, false, c.dictionary);
        EXPECT_EQ(r.outcome, LookupOutcome::Entry);
        EXPECT_TRUE(r.show);
        EXPECT_FALSE(r.listResult);
        EXPECT_EQ(r.entry.title, c.title);
        EXPECT_EQ(r.entry.body, c.body);
        EXPECT_EQ(r.resultDictionary, c.answeredBy);
        // The box shows the input trimmed and without the exclamation mark: "  house! " becomes
        // "house".
        EXPECT_EQ(r.boxText, c.input.trimmed().remove(u'!'));
        EXPECT_EQ(historyRows(), before + 1);
        EXPECT_GT(r.historyId, 0);
        EXPECT_EQ(historyField(u"title"_s), r.word);
        EXPECT_EQ(historyField(u"dic_name"_s), c.answeredBy);
        EXPECT_EQ(historyField(u"result"_s), u"có"_s);
        EXPECT_EQ(historyField(u"learned"_s), u"chưa"_s);
        // WordInProgress is empty again once each lookup returns.
        EXPECT_TRUE(dispatcher->WordInProgress.isEmpty());
    }
    // The newest row comes from the last case and keeps the inflected input houses, not the
    // headword.
    EXPECT_EQ(historyField(u"title"_s), u"houses"_s);
}

TEST_F(DispatcherTest, HistoryIsLeftOutWhenNotAskedForOrNoDictionaryAnswered)
{
    // With the last argument false, SearchWord still fills the entry but writes no history row.
    const LookupResult quiet = dispatcher->SearchWord(u"house"_s, false, u"Auto"_s, false);
    EXPECT_EQ(quiet.entry.title, u"house"_s);
    EXPECT_EQ(quiet.historyId, 0);
    EXPECT_EQ(historyRows(), 0);

    // Near matches: a list under the typed word, no dictionary answered.
    const LookupResult near = dispatcher->ProcessSearch(u"hous"_s, false, u"Auto"_s);
    // Here a near-match list comes back as an Entry outcome with listResult set, not as an outcome
    // of its own kind.
    EXPECT_EQ(near.outcome, LookupOutcome::Entry);
    EXPECT_TRUE(near.listResult);
    EXPECT_EQ(near.entry.title, u"hous"_s);
    EXPECT_EQ(near.searchedWord, u"hous"_s);
    EXPECT_TRUE(near.entry.body.contains(u"house|AVA"_s));
    EXPECT_TRUE(near.entry.body.contains(u"house|Anh Anh"_s));
    EXPECT_TRUE(near.resultDictionary.isEmpty());
    EXPECT_EQ(historyRows(), 0);

    // Unknown word: the not-found page, not recorded either.
    const LookupResult none = dispatcher->ProcessSearch(u"qqqzzz"_s, false, u"Auto"_s);
    EXPECT_EQ(none.outcome, LookupOutcome::Entry);
    EXPECT_EQ(none.entry.title, kNotFoundTitle.toString());
    EXPECT_TRUE(none.entry.body.contains(u"qqqzzz"_s));
    EXPECT_FALSE(none.listResult);
    EXPECT_EQ(historyRows(), 0);
}

TEST_F(DispatcherTest, NearMatchesInAChosenDictionaryAndThePersonalDictionary)
{
    const LookupResult near = dispatcher->ProcessSearch(u"hous"_s, false, u"Anh Anh"_s);
    EXPECT_TRUE(near.listResult);
    EXPECT_TRUE(near.entry.body.contains(u"house|Anh Anh"_s));
    EXPECT_FALSE(near.entry.body.contains(u"house|AVA"_s));

    // quèo appears only in the body of the personal dictionary's mivo entry, so the answer is a
    // list titled kExhaustiveTitle.
    const LookupResult personal = dispatcher->ProcessSearch(u"quèo"_s, false, u"Auto"_s);
    EXPECT_EQ(personal.entry.title, kExhaustiveTitle.toString());
    EXPECT_TRUE(personal.entry.body.contains(u"mivo|Cá nhân"_s));
    EXPECT_TRUE(personal.listResult);
    EXPECT_TRUE(personal.resultDictionary.isEmpty());
    EXPECT_EQ(historyRows(), 0);
}

TEST_F(DispatcherTest, FullTextDirectiveSearchesEveryDictionary)
{
    // The :v suffix is removed from the word and the box text, and every dictionary is searched,
    // listing lovely from Anh Anh beside love from AVA.
    const LookupResult r = dispatcher->ProcessSearch(u"love:v"_s, false, u"Auto"_s);
    EXPECT_TRUE(r.fullText);
    EXPECT_EQ(r.word, u"love"_s);
    EXPECT_EQ(r.boxText, u"love"_s);
    EXPECT_EQ(r.entry.title, kExhaustiveTitle.toString());
    EXPECT_TRUE(r.entry.body.contains(u"love|AVA"_s)) << r.entry.body.toStdString();
    EXPECT_TRUE(r.entry.body.contains(u"lovely|Anh Anh"_s));
    EXPECT_TRUE(r.listResult);
    EXPECT_EQ(r.resultDictionary, u"Auto"_s);
    // ":v" requests stay out of the history.
    EXPECT_EQ(historyRows(), 0);

    // Nothing anywhere, not even in the personal dictionary: the not-found page.
    const LookupResult none = dispatcher->ProcessSearch(u"qqqzzz:v"_s, false, u"Auto"_s);
    EXPECT_EQ(none.entry.title, kNotFoundTitle.toString());

    // A plain full-text lookup is recorded under "Auto".
    dispatcher->ProcessSearch(u"tình yêu"_s, true, u"Auto"_s);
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
    // Only :t leaves the typed text, suffix and all, in the box. :g, :b and :m put the query in
    // %22 quotes; :t and :d do not.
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
        const LookupResult r = dispatcher->ProcessSearch(c.input, false, u"Auto"_s);
        EXPECT_EQ(r.outcome, LookupOutcome::OpenAddress);
        EXPECT_EQ(r.address, c.address);
        EXPECT_EQ(r.boxText, c.boxText);
    }
    // TranslationSource holds the text of the :t request with its suffix removed.
    EXPECT_EQ(dispatcher->TranslationSource, u"abc"_s);
    EXPECT_EQ(historyRows(), 0);

    // Any other letter is no directive: looked up as typed.
    const LookupResult x = dispatcher->ProcessSearch(u"abc:x"_s, false, u"Auto"_s);
    EXPECT_EQ(x.outcome, LookupOutcome::Entry);
    EXPECT_EQ(x.word, u"abc:x"_s);
    EXPECT_EQ(x.entry.title, kNotFoundTitle.toString());
}

// The sites are settings: the directives and the not-found page follow them.
TEST_F(DispatcherTest, WebSitesComeFromTheSettings)
{
    // Joins are normalised to one slash: a trailing / or // is dropped, and other.example gains
    // one before search.
    fx->writeSetting(u"Settings"_s, u"SearchUrl"_s, u"https://search.example/"_s);
    fx->writeSetting(u"Settings"_s, u"SecondSearchUrl"_s, u"https://other.example"_s);
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, u"https://tr.example//"_s);
    fx->writeSetting(u"Settings"_s, u"WikiEnUrl"_s, u"https://wiki.example"_s);
    // A new dispatcher is built after the settings are written, rather than reusing the one from
    // SetUp.
    TLookupDispatcher configured(*stores, dialogs);
    EXPECT_EQ(configured.ProcessSearch(u"abc:g"_s, false, u"Auto"_s).address,
              u"https://search.example/#hl=vi&q=%22abc%22"_s);
    EXPECT_EQ(configured.ProcessSearch(u"abc:b"_s, false, u"Auto"_s).address,
              u"https://other.example/search?q=%22abc%22"_s);
    EXPECT_EQ(configured.ProcessSearch(u"abc:t"_s, false, u"Auto"_s).address,
              u"https://tr.example/#view=home&op=translate&sl=en&tl=vi&text=abc"_s);
    const QString body = configured.ProcessSearch(u"qqqzzz"_s, false, u"Auto"_s).entry.body;
    EXPECT_TRUE(body.contains(u"href=\"https://search.example/search?hl=vi&q=qqqzzz&"_s))
        << body.toStdString();
    EXPECT_TRUE(body.contains(u"href=\"https://wiki.example/wiki/qqqzzz\""_s));
    // The settings are written back empty so later tests in the shared suite see no configured
    // sites.
    for (const QString& key :
         {u"SearchUrl"_s, u"SecondSearchUrl"_s, u"TranslateUrl"_s, u"WikiEnUrl"_s})
        fx->writeSetting(u"Settings"_s, key, QString());
}

TEST_F(DispatcherTest, PhrasesGoToTheHandlersOrTheNotFoundPage)
{
    RecordingPhrases phrases;
    // No handler yet: the not-found page.
    EXPECT_EQ(dispatcher->ProcessSearch(u"big zebra"_s, false, u"Auto"_s).entry.title,
              kNotFoundTitle.toString());

    dispatcher->setPhraseHandler(&phrases);
    LookupResult r = dispatcher->ProcessSearch(u"big zebra"_s, false, u"Auto"_s);
    // With translation on by default, the phrase goes to TranslatePhrase, which takes it, and
    // PlaceBelowInputBox is set.
    EXPECT_EQ(r.outcome, LookupOutcome::Translated);
    EXPECT_EQ(phrases.translated, QStringList{u"big zebra"_s});
    EXPECT_TRUE(dispatcher->PlaceBelowInputBox);

    // With UseGoogleTranslate 0 the phrase goes to ShowMultiWord instead; once that declines, the
    // not-found page is shown, and writing -1 afterwards restores the default for later tests.
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"0"_s);
    r = dispatcher->ProcessSearch(u"big zebra"_s, false, u"Auto"_s);
    EXPECT_EQ(r.outcome, LookupOutcome::MultiWord);
    EXPECT_EQ(phrases.multiWord, QStringList{u"big zebra"_s});
    phrases.takeMultiWord = false;
    EXPECT_EQ(dispatcher->ProcessSearch(u"big zebra"_s, false, u"Auto"_s).entry.title,
              kNotFoundTitle.toString());
    fx->writeSetting(u"Preferences"_s, u"UseGoogleTranslate"_s, u"-1"_s);
    EXPECT_EQ(historyRows(), 0);

    // A quick command that finds nothing stops silently.
    dispatcher->QuickCommandActive = true;
    r = dispatcher->ProcessSearch(u"qqqzzz"_s, false, u"Auto"_s);
    EXPECT_EQ(r.outcome, LookupOutcome::Nothing);
    EXPECT_EQ(phrases.translated.size(), 1);
}

TEST_F(DispatcherTest, StateAfterALookup)
{
    // Text that is only spaces yields Nothing.
    EXPECT_EQ(dispatcher->ProcessSearch(u"   "_s, false, u"Auto"_s).outcome,
              LookupOutcome::Nothing);

    // A hidden lookup fills the result without showing it; the next one shows.
    dispatcher->ShowLookupResult = false;
    LookupResult r = dispatcher->ProcessSearch(u"house"_s, false, u"Auto"_s);
    EXPECT_EQ(r.outcome, LookupOutcome::Entry);
    EXPECT_FALSE(r.show);
    EXPECT_TRUE(dispatcher->ShowLookupResult);

    // A one-off dictionary choice gives way to the configured one afterwards.
    dispatcher->SelectedDictionary = u"Anh Anh"_s;
    // SelectedDictionary is passed in and then reset to Auto, while LastHistory records that Anh
    // Anh answered.
    r = dispatcher->ProcessSearch(u"house"_s, false, dispatcher->SelectedDictionary);
    EXPECT_EQ(r.resultDictionary, u"Anh Anh"_s);
    EXPECT_EQ(dispatcher->SelectedDictionary, u"Auto"_s);
    EXPECT_EQ(dispatcher->LastHistory.dic_name, u"Anh Anh"_s);

    // Also when the lookup fails (a dictionary that is not there).
    dispatcher->SelectedDictionary = u"Nope"_s;
    dispatcher->ShowLookupResult = false;
    // The throw is caught so the state afterwards can be checked: both the selection and
    // ShowLookupResult are restored even though the lookup failed.
    try {
        dispatcher->ProcessSearch(u"hous"_s, false, u"Nope"_s);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(dispatcher->SelectedDictionary, u"Auto"_s);
    EXPECT_TRUE(dispatcher->ShowLookupResult);
}

} // namespace
