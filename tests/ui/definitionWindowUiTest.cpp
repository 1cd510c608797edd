/*
 * Tests the definition window (TfrmWordDesc) end to end against a real web engine view, a fixture
 * folder of dictionaries and the settings it writes. The suite setup builds the fixture, opens the
 * stores once and creates one main window that every test reuses. Before each test the fixture is
 * activated and that window is hidden. Tests drive the window through key events sent to its input
 * box, JavaScript run in its page and direct calls. They observe it through QSignalSpy, page text
 * and the settings sections it saves. Page work is asynchronous, so results are polled with
 * waitUntil. Tests that change mode, settings or loadThroughFile on the shared window put them
 * back before they end.
 */
#include "fixtureBuilder.h"
#include "pageHarness.h"
#include "recordingDialogs.h"

#include "config/preferences.h"
#include "config/settings.h"
#include "render/multiWordPage.h"
#include "render/pageLoader.h"
#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/widgetPlacement.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace mivo;

using mivo::test::copyFolder;
using mivo::test::waitUntil;

namespace {

QVariant runScript(TfrmWordDesc& window, const QString& script)
{
    // runJavaScript answers later through the callback, possibly after this function has given up
    // waiting. The lambda co-owns the result through a shared_ptr rather than writing into a local
    // that would already be gone.
    auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    window.browser()->page()->runJavaScript(script, [result](const QVariant& value) {
        result->first = true;
        result->second = value;
    });
    // On timeout the result is an invalid QVariant, which reads as false, 0 or an empty string.
    // Callers' assertions then fail instead of the test hanging.
    if (!waitUntil([&] { return result->first; }))
        return QVariant();
    return result->second;
}

void pressKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Only a press is sent, with no release. sendEvent delivers it synchronously, so the window's
    // key handling has finished when this returns and the next line can check its effect.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
}

// The body of the AVA "house" entry. Tests look for its first paragraph in the page text, and the
// highlight test marks "căn nhà" inside it.
const QString kHouseBody = u"<div class=\"info\"><p>ngôi nhà, căn nhà</p>"
                           u"<div class=\"ex\"><b>a house in the country</b></div></div>"_s;

// The fixture, stores, dialog recorder and window are static. They live for the whole suite, so
// state left by one test (mode, geometry, settings, loadThroughFile) is seen by the next.
class DefinitionWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Built once per suite; every test shares the same program and user folders.
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        // "house" is also defined in "Anh Anh" (ord 2), so the house page shows a second
        // dictionary tab. The first test clicks it and expects the command "house|Anh Anh-".
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s,
                                        .body = kHouseBody,
                                        .phonetic = u"haʊs"_s,
                                        .synonyms = u"home"_s},
                                       {.title = u"mouse"_s, .body = u"<p>con chuột</p>"_s},
                                       {.title = u"o'clock"_s, .body = u"<p>giờ</p>"_s}},
                           .tables = mivo::test::KodauTable | mivo::test::IdiomsTable |
                                     mivo::test::WordFamiliesTable,
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary({.name = u"Anh Anh"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>a building</p>"_s}},
                           .ord = 2});
        // A third dictionary with no entries, marked built_in like AVA.
        fx->addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 3});
        fx->writeMainStore();
        // The theme is copied into the program folder so pages load its files. Two later tests
        // depend on this: one checks that mivo.html is not written here, and another waits for the
        // theme image p1.
        copyFolder(QStringLiteral(MIVO_THEME_DIR), fx->programFolder() + u"themes/classic"_s);
        stores = std::make_unique<Stores>();
        // If opening the stores fails, the first message the recording dialogs caught becomes the
        // assertion text; with none, it is empty.
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok)
            << (dialogs.messages.isEmpty() ? std::string()
                                           : dialogs.messages.first().text.toStdString());
        // Built only after the stores are open, because the window takes a reference to them and
        // to the dialog recorder.
        window = std::make_unique<TfrmWordDesc>(WordDescRole::Main, *stores, dialogs);
    }
    static void TearDownTestSuite()
    {
        // Torn down in reverse order of creation. The window goes before the stores it was built
        // on, and the dictionary list is emptied before the fixture folders are released.
        window.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void SetUp() override
    {
        fx->activate();
        // Every test starts with the main window hidden. The popup test asserts this before
        // checking that commands do not reach a hidden main window.
        window->hide();
    }

    // Returns the record by value, so tests can change its body or highlight without touching the
    // store.
    static TNodeRec entryFor(const QString& title, const QString& dict)
    {
        TNodeRec entry;
        Lookup(stores->nodes(), title, dict, entry);
        return entry;
    }

    // Shows entry and waits for its page to complete.
    static bool display(TfrmWordDesc& w, const TNodeRec& entry)
    {
        // The spy exists before DisplayHTML runs, so a completion emitted during that call is
        // still recorded.
        QSignalSpy complete(&w, &TfrmWordDesc::documentComplete);
        w.DisplayHTML(entry);
        // Succeeds only when documentComplete arrived and its first argument is true. The && skips
        // reading the spy when the wait timed out, and a timeout returns false.
        return waitUntil([&] { return !complete.isEmpty(); }) && complete.first().first().toBool();
    }

    static QString pageText(TfrmWordDesc& w)
    {
        // Without a body the script yields an empty string rather than throwing, so callers get ""
        // both before a page exists and on timeout.
        return runScript(w, u"document.body ? document.body.innerText : ''"_s).toString();
    }

    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    // Shared by OpenStores and every window built here. It records messages instead of showing
    // them.
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TfrmWordDesc> window;
};

TEST_F(DefinitionWindowTest, ShowsEntryPageAndPageClicksReachTheWindow)
{
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->mode(), kModeEntry);
    EXPECT_EQ(window->objectName(), u"frmWordDesc"_s);
    EXPECT_EQ(window->windowTitle(), u"MIVO Definition"_s);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(pageText(*window).contains(u"ngôi nhà, căn nhà"_s));

    // The screenshot is saved into the harness's screenshot folder, which is created first because
    // grab().save() does not create folders.
    QDir().mkpath(mivo::test::PageHarness::screenshotFolder());
    EXPECT_TRUE(window->grab().save(mivo::test::PageHarness::screenshotFolder() +
                                    u"/definition-window-entry.png"_s));

    // Both spies are created before the click so the emission made through the page bridge is
    // caught.
    QSignalSpy commands(window.get(), &TfrmWordDesc::pageCommand);
    QSignalSpy lookups(window.get(), &TfrmWordDesc::lookupRequested);
    // A real click on the other dictionary's tab travels through window.external.
    ASSERT_TRUE(runScript(*window, u"(function () { var e = document.querySelector("
                                   u"'a.dic:not(.active):not(.biet)'); if (!e) return false;"
                                   u" e.click(); return true; })()"_s)
                    .toBool());
    ASSERT_TRUE(waitUntil([&] { return !commands.isEmpty(); }));
    // pageCommand carries the raw command string. lookupRequested carries it split into headword
    // and dictionary name.
    EXPECT_EQ(commands.first().first().toString(), u"house|Anh Anh-"_s);
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups.first().at(0).toString(), u"house"_s);
    EXPECT_EQ(lookups.first().at(1).toString(), u"Anh Anh"_s);
    // The trailing "-" keeps loadThroughFile false. In the parsing table below, "house|AVA"
    // without it sets the flag to true.
    EXPECT_FALSE(window->context().loadThroughFile);

    // A keyword command reaches the signal but is no word lookup.
    commands.clear();
    lookups.clear();
    // A keyword command from the learned button still raises pageCommand with its argument, but
    // lookupRequested stays empty.
    ASSERT_TRUE(
        runScript(*window, u"document.getElementById('biet_btn').click(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return !commands.isEmpty(); }));
    EXPECT_EQ(commands.first().first().toString(), u"mivo_learned|house"_s);
    EXPECT_TRUE(lookups.isEmpty());

    // HideURL asks for an exhaustive search of the current headword.
    QSignalSpy exhaustive(window.get(), &TfrmWordDesc::exhaustiveSearchRequested);
    // HideURL takes no argument; the window supplies the headword currently shown, "house".
    ASSERT_TRUE(runScript(*window, u"external.HideURL(); true"_s).toBool());
    ASSERT_TRUE(waitUntil([&] { return !exhaustive.isEmpty(); }));
    EXPECT_EQ(exhaustive.first().first().toString(), u"house"_s);
}

TEST_F(DefinitionWindowTest, WordCommandsAreParsed)
{
    // Each row pairs a raw page command with the lookup it should produce. An empty word means
    // none is expected.
    struct Case
    {
        QString command;
        QString word; // empty: no lookup
        QString dictionary;
        bool throughFile;
    };
    // Per the table, surrounding spaces are trimmed (" mouse |Auto-" gives "mouse" in "Auto") and
    // a trailing "-" means memory rather than the page file. Commands without a dictionary field,
    // with three plain fields or with a keyword give no lookup.
    const Case cases[] = {
        {u"house|AVA-"_s, u"house"_s, u"AVA"_s, false},
        {u"o11011980clock|AVA-"_s, u"o'clock"_s, u"AVA"_s, false},
        {u"house|AVA"_s, u"house"_s, u"AVA"_s, true},
        {u" mouse |Auto-"_s, u"mouse"_s, u"Auto"_s, false},
        {u"oxxx-xxxclock|AVA-"_s, u"oxxx-xxxclock"_s, u"AVA"_s, false},
        {u"house|AVA|"_s, u"house"_s, u"AVA"_s, true},
        {u"a|b|c"_s, QString(), QString(), false},
        {u"house"_s, QString(), QString(), false},
        {u"mivo_stop"_s, QString(), QString(), false},
        {u"amivo_play|x-"_s, QString(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        // The flag starts at the opposite of the expected value, so the check at the end proves
        // the command set it rather than left it alone.
        window->context().loadThroughFile = !c.throughFile;
        QSignalSpy commands(window.get(), &TfrmWordDesc::pageCommand);
        QSignalSpy lookups(window.get(), &TfrmWordDesc::lookupRequested);
        // Calls the click handler directly, so no page or bridge is involved and the signals are
        // emitted before it returns.
        window->Document_OnMouseClick(c.command);
        // Every command, including those that give no lookup, is passed on once and unchanged
        // through pageCommand.
        ASSERT_EQ(commands.size(), 1);
        EXPECT_EQ(commands.first().first().toString(), c.command);
        if (c.word.isEmpty()) {
            EXPECT_TRUE(lookups.isEmpty());
            continue;
        }
        ASSERT_EQ(lookups.size(), 1);
        EXPECT_EQ(lookups.first().at(0).toString(), c.word);
        EXPECT_EQ(lookups.first().at(1).toString(), c.dictionary);
        EXPECT_EQ(window->context().loadThroughFile, c.throughFile);
    }
}

TEST_F(DefinitionWindowTest, EscapeHidesTheWindow)
{
    ASSERT_TRUE(display(*window, entryFor(u"mouse"_s, u"AVA"_s)));
    ASSERT_TRUE(window->isVisible());
    // The key goes to the input box, which is where the window's key handling is exercised in
    // every test here.
    pressKey(window->inputBox(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DefinitionWindowTest, PlacementIsKeptPerMode)
{
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    window->setGeometry(300, 200, 600, 450);
    // SavePlacement writes to a settings section chosen by mode. Entry mode uses "MIVO Definition"
    // and multi-word mode appends "MULTI_SEARCH", so the two geometries do not overwrite each
    // other.
    window->SavePlacement();
    window->setMode(kModeMultiWord);
    window->setGeometry(310, 210, 700, 500);
    window->SavePlacement();

    EXPECT_EQ(ReadIntSetting(u"MIVO Definition"_s, u"Left"_s, -1), 300);
    EXPECT_EQ(ReadIntSetting(u"MIVO Definition"_s, u"Width"_s, -1), 600);
    EXPECT_EQ(ReadIntSetting(u"MIVO DefinitionMULTI_SEARCH"_s, u"Top"_s, -1), 210);
    EXPECT_EQ(ReadIntSetting(u"MIVO DefinitionMULTI_SEARCH"_s, u"Height"_s, -1), 500);

    // The window is hidden before the geometry is read back, so setSizeAndLocation is checked on
    // its own, without a visible window moving.
    window->hide();
    window->setMode(kModeEntry);
    window->setSizeAndLocation();
    EXPECT_EQ(window->geometry(), QRect(300, 200, 600, 450));
    window->setMode(kModeMultiWord);
    window->setSizeAndLocation();
    EXPECT_EQ(window->geometry(), QRect(310, 210, 700, 500));

    // Too small to be useful: saved at least 75 high, narrow ones at the saved width.
    window->setMode(kModeEntry);
    window->show();
    // Saving a 100×40 window gives Height 75, the stated floor, while Width stays at the earlier
    // saved 600 instead of 100.
    window->setGeometry(320, 220, 100, 40);
    window->SavePlacement();
    EXPECT_EQ(ReadIntSetting(u"MIVO Definition"_s, u"Height"_s, -1), 75);
    EXPECT_EQ(ReadIntSetting(u"MIVO Definition"_s, u"Width"_s, -1), 600);
    window->hide();

    // The pop-up window never touches the saved sections.
    TfrmWordDesc popup(WordDescRole::Secondary, *stores, dialogs);
    EXPECT_EQ(popup.objectName(), u"frmWordDesc_2"_s);
    ASSERT_TRUE(display(popup, entryFor(u"house"_s, u"AVA"_s)));
    popup.setGeometry(400, 300, 500, 300);
    popup.SavePlacement();
    EXPECT_EQ(ReadIntSetting(u"MIVO Definition"_s, u"Left"_s, -1), 320);
    EXPECT_FALSE(popup.inputBox()->isVisible());
}

TEST_F(DefinitionWindowTest, MovesAreSavedOnceSettledAndAtTheLatestOnHide)
{
    const QString entrySection = u"MIVO Definition"_s;
    const QString listSection = u"MIVO DefinitionMULTI_SEARCH"_s;
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    window->setGeometry(300, 200, 600, 450);
    // This sets a known baseline of Left 300 before the drag.
    window->SavePlacement();

    // A drag: a move per pixel, written once the window has come to rest.
    for (int x = 301; x <= 340; ++x) {
        window->move(x, 200);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(ReadIntSetting(entrySection, u"Left"_s, -1), 300);
    EXPECT_TRUE(waitUntil([&] { return ReadIntSetting(entrySection, u"Left"_s, -1) == 340; }));

    // Hidden before it came to rest: written on hiding, under the mode it was moved in.
    const int listLeft = ReadIntSetting(listSection, u"Left"_s, -1);
    window->move(360, 210);
    QCoreApplication::processEvents();
    // The mode changes after the move and before the hide. The pending write still goes to the
    // entry section, the mode the window was in when it moved, giving Left 360 and Top 210.
    window->setMode(kModeMultiWord);
    window->hide();
    EXPECT_EQ(ReadIntSetting(entrySection, u"Left"_s, -1), 360);
    EXPECT_EQ(ReadIntSetting(entrySection, u"Top"_s, -1), 210);
    EXPECT_EQ(ReadIntSetting(listSection, u"Left"_s, -1), listLeft);
    // The shared window is put back in entry mode for later tests.
    window->setMode(kModeEntry);
}

TEST_F(DefinitionWindowTest, WindowsArePulledBackOnScreen)
{
    // The screen is 1000×800 and the last argument to PulledBackOnScreen is 60, which the comment
    // on the second case calls the toolbar.
    const QSize screen(1000, 800);
    struct Case
    {
        QRect in;
        QPoint out;
    };
    // Worked through the table: a right edge at 560+500=1060 equals 1000+60 and stays, while 561
    // moves x to 1000−500=500. An x of −50 stays, and (−51, −1) becomes (0, 0). A top of 770
    // equals 800−30 and stays, while 771 becomes 765.
    const Case cases[] = {
        {QRect(100, 100, 500, 300), QPoint(100, 100)},
        {QRect(560, 100, 500, 300), QPoint(560, 100)}, // right edge within screen + toolbar
        {QRect(561, 100, 500, 300), QPoint(500, 100)},
        {QRect(-50, 100, 500, 300), QPoint(-50, 100)},
        {QRect(-51, -1, 500, 300), QPoint(0, 0)},
        {QRect(100, 770, 500, 300), QPoint(100, 770)}, // exactly height - 30 stays
        {QRect(100, 771, 500, 300), QPoint(100, 765)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PulledBackOnScreen(c.in, screen, 60).topLeft(), c.out)
            << c.in.x() << "," << c.in.y();
}

TEST_F(DefinitionWindowTest, PreviousAndNextWalkTheHistory)
{
    // Two history records are added, house then mouse, so mouse is the latest and house comes
    // before it.
    for (const QString& word : {u"house"_s, u"mouse"_s}) {
        THistoryRec rec;
        rec.title = word;
        rec.dic_name = u"AVA"_s;
        rec.result = u"có"_s;
        rec.learned = u"chưa"_s;
        // A positive id is taken as proof the record was stored; the walk below depends on both
        // records.
        ASSERT_GT(stores->histories().AddHistory(rec).id, 0);
    }
    ASSERT_TRUE(display(*window, entryFor(u"mouse"_s, u"AVA"_s)));
    // The input box is emptied because the arrows walk the history only when it is empty, as the
    // last block shows.
    window->inputBox()->clear();
    QSignalSpy tips(window.get(), &TfrmWordDesc::tipRequested);

    QSignalSpy complete(window.get(), &TfrmWordDesc::documentComplete);
    // Left loads the previous history word. The page reloads, so the test waits for
    // documentComplete before reading the entry.
    pressKey(window->inputBox(), Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(window->currentEntry().title, u"house"_s);
    EXPECT_TRUE(pageText(*window).contains(u"ngôi nhà"_s));

    // At the first record, PreviousWord leaves the entry on house and emits one tip instead of
    // loading.
    window->PreviousWord();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.first().first().toString(), u" Không có từ nào trước từ này! "_s);
    EXPECT_EQ(window->currentEntry().title, u"house"_s);

    complete.clear();
    // The spy is cleared first so the wait sees the completion of this load and not the earlier
    // one.
    pressKey(window->inputBox(), Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(window->currentEntry().title, u"mouse"_s);

    // At the last record, NextWord gives a second tip and stays on mouse.
    window->NextWord();
    ASSERT_EQ(tips.size(), 2);
    EXPECT_EQ(tips.last().first().toString(), u" Đây là từ cuối cùng bạn tra! "_s);

    // With text in the input box the arrows belong to the box.
    window->inputBox()->setText(u"abc"_s);
    // With "abc" in the box, Left changes neither the entry nor the tip count.
    pressKey(window->inputBox(), Qt::Key_Left);
    EXPECT_EQ(window->currentEntry().title, u"mouse"_s);
    EXPECT_EQ(tips.size(), 2);
    window->inputBox()->clear();
}

TEST_F(DefinitionWindowTest, FontSizeKeysChangeTheSetting)
{
    // Writing the setting directly sets the base for the steps: F7 takes 100 to 95, and two F8
    // presses take it to 105.
    fx->writeSetting(u"Preferences"_s, u"FontSize"_s, u"100"_s);
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    QSignalSpy tips(window.get(), &TfrmWordDesc::tipRequested);
    pressKey(window->inputBox(), Qt::Key_F7);
    EXPECT_EQ(settings::FontSize(), 95);
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.first().first().toString(), u"Font chữ đã giảm 5%. Bấm F8 để tăng!"_s);
    pressKey(window->inputBox(), Qt::Key_F8);
    pressKey(window->inputBox(), Qt::Key_F8);
    EXPECT_EQ(settings::FontSize(), 105);
    EXPECT_EQ(tips.last().first().toString(), u"Font chữ đã tăng 5%. Bấm F7 để giảm!"_s);
    // The page shown again uses the new size.
    ASSERT_TRUE(waitUntil([&] {
        // The page is shown again asynchronously after the change, so the test polls until the
        // page head carries 105%.
        return runScript(*window, u"document.head.innerHTML.indexOf('105%') >= 0"_s).toBool();
    }));
}

TEST_F(DefinitionWindowTest, FontSizeKeysStopAtTheEndsOfTheRange)
{
    // A size saved outside the range reads as its nearest end after a restart.
    fx->writeSetting(u"Preferences"_s, u"FontSize"_s, u"0"_s);
    settings::LoadDisplaySettings();
    EXPECT_EQ(settings::Display().fontSize, 50);
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    QSignalSpy tips(window.get(), &TfrmWordDesc::tipRequested);
    // Each run stores a starting size, presses one key twelve times, and checks that every saved
    // value stays within 50 to 300. From 290, F8 saves 295 and then 300 and stops there; from 0,
    // F7 saves 50.
    const struct
    {
        QString stored; // before the presses
        int key;
        QString saved; // after each press
        QString tip;
    } runs[] = {
        {u"0"_s, Qt::Key_F7, u"50"_s, u"Cỡ chữ đã nhỏ nhất (50%). Bấm F8 để tăng!"_s},
        {u"290"_s, Qt::Key_F8, u"300"_s, u"Cỡ chữ đã lớn nhất (300%). Bấm F7 để giảm!"_s},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.saved.toStdString());
        // The stored value is written again for each run so the presses start from a known point.
        fx->writeSetting(u"Preferences"_s, u"FontSize"_s, run.stored);
        for (int i = 0; i < 12; ++i) {
            pressKey(window->inputBox(), run.key);
            // The preference is read back after every press, so an overshoot on any single press
            // fails, not only the final value.
            const int saved = ReadPreference(u"FontSize"_s, QString()).toInt();
            EXPECT_GE(saved, 50) << i;
            EXPECT_LE(saved, 300) << i;
        }
        EXPECT_EQ(ReadPreference(u"FontSize"_s, QString()), run.saved);
        EXPECT_EQ(tips.last().first().toString(), run.tip);
        EXPECT_TRUE(waitUntil([&] {
            // The tip is checked, and the page head must also carry the clamped size before the
            // run ends.
            return runScript(*window, u"document.head.innerHTML.indexOf('font-size: "_s +
                                          run.saved + u"%') >= 0"_s)
                .toBool();
        }));
    }
    // The size is put back to 100 for later tests.
    settings::SetFontSize(100);
}

TEST_F(DefinitionWindowTest, LargePagesLoadThroughThePageFile)
{
    TNodeRec big = entryFor(u"house"_s, u"AVA"_s);
    QString body;
    // 40000 paragraphs make the page large enough that the window loads it through the page file
    // instead of from memory.
    for (int i = 0; i < 40000; ++i)
        body += u"<p>dòng số "_s + QString::number(i) + u" của một trang rất dài</p>"_s;
    big.body = body;
    // The page before may still be finishing its own load (a late finish of
    // a page cut short can complete this one early), so wait for the text.
    display(*window, big);
    // In the user's private page folder; the theme folder may be shared.
    EXPECT_TRUE(QFile::exists(PageFolder() + u"/mivo.html"_s));
    // The page file is written only in PageFolder(); the copied theme folder gets no mivo.html.
    EXPECT_FALSE(QFile::exists(fx->programFolder() + u"themes/classic/mivo.html"_s));
    EXPECT_TRUE(waitUntil([&] { return pageText(*window).contains(u"dòng số 39999"_s); }));
}

// A page script reaches neither a file outside the theme folder nor the
// network, whether the page came from memory or through the page file; the
// theme's own pictures still show.
TEST_F(DefinitionWindowTest, PageScriptsReachNoFilesAndNoNetwork)
{
    // A local server counts every connection and closes each one at once. Any request the page
    // manages to send shows up in connections.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });
    // A file the page should not be able to read, placed outside the theme folder in the program
    // folder.
    const QString secretPath = fx->programFolder() + u"secret.txt"_s;
    QFile secret(secretPath);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("bi mat");
    secret.close();
    const QString fileUrl = QUrl::fromLocalFile(secretPath).toString();
    const QString httpUrl = u"http://127.0.0.1:"_s + QString::number(server.serverPort()) + u"/w"_s;

    // Both load paths are checked: from memory and through the page file.
    for (const bool throughFile : {false, true}) {
        SCOPED_TRACE(throughFile ? "through the page file" : "from memory");
        window->context().loadThroughFile = throughFile;
        ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
        // The theme image p1 must finish loading with a nonzero width first, so the test also
        // shows that the theme's own files still load.
        EXPECT_TRUE(waitUntil([&] {
            return runScript(*window, u"(function () { var i = document.getElementById('p1');"
                                      u" return !!i && i.complete && i.naturalWidth > 0; })()"_s)
                .toBool();
        }));
        // Three requests are fired: an XHR to the local file, an XHR to the local server and a
        // no-cors fetch to it. Each reports under its own key in window.probe, whether it succeeds
        // or fails, including by throwing.
        runScript(*window,
                  u"window.probe = {}; function note(k, v) { window.probe[k] = String(v); }"
                  u"var x = new XMLHttpRequest();"
                  u"try { x.open('GET', '"_s +
                      fileUrl +
                      u"'); x.onload = function () { note('file', x.responseText); };"
                      u" x.onerror = function () { note('file', 'error'); }; x.send(); }"
                      u" catch (e) { note('file', 'error'); }"
                      u"var y = new XMLHttpRequest();"
                      u"try { y.open('GET', '"_s +
                      httpUrl +
                      u"'); y.onloadend = function () { note('xhr', y.status); }; y.send(); }"
                      u" catch (e) { note('xhr', 'error'); }"
                      u"fetch('"_s +
                      httpUrl +
                      u"', {mode: 'no-cors'}).then(function () { note('fetch', 'sent'); },"
                      u" function () { note('fetch', 'error'); });"_s);
        // The wait ends once all three requests have reported, so the checks after it see final
        // outcomes.
        ASSERT_TRUE(waitUntil([&] {
            return runScript(*window, u"Object.keys(window.probe || {}).length"_s).toInt() == 3;
        }));
        // The file probe must not hold the file's text. An error or an empty response both pass.
        EXPECT_NE(runScript(*window, u"window.probe.file"_s).toString(), u"bi mat"_s);
        // A request that got through was accepted and closed by the server
        // before it could settle, so the count is final here.
        EXPECT_EQ(connections, 0);
    }
    // The shared window goes back to loading from memory.
    window->context().loadThroughFile = false;
}

} // namespace

TEST_F(DefinitionWindowTest, MaximiseAndRestoreSwapTheImage)
{
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    // The maximise control is a QLabel found by object name. Each click toggles the maximised
    // state and switches the tooltip between the two texts.
    auto* image = window->findChild<QLabel*>(u"ImageMaximize"_s);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->toolTip(), u"Phóng to"_s);
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(image->toolTip(), u"Phục hồi"_s);
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(image->toolTip(), u"Phóng to"_s);
}

TEST_F(DefinitionWindowTest, ToolbarTogglesFollowTheSettings)
{
    // −1 is written for the setting and read back as enabled once the display settings are
    // reloaded.
    fx->writeSetting(u"Preferences"_s, u"AutoCloseEnabled"_s, u"-1"_s);
    settings::LoadDisplaySettings();
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    auto* autoClose = window->findChild<QLabel*>(u"ImageAutoClose"_s);
    ASSERT_NE(autoClose, nullptr);
    EXPECT_TRUE(window->autoCloseFlag());
    EXPECT_EQ(autoClose->toolTip(), u"Cửa sổ luôn nằm trên cùng: Tắt"_s);
    // A bare press at (2, 2) in the label's own coordinates. The same event object is sent to both
    // labels below, and the labels act on the press alone.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The press flips both the window's flag and the saved setting, and the tooltip follows.
    QApplication::sendEvent(autoClose, &press);
    EXPECT_FALSE(window->autoCloseFlag());
    EXPECT_FALSE(settings::AutoCloseEnabled());
    EXPECT_EQ(autoClose->toolTip(), u"Cửa sổ luôn nằm trên cùng: Bật"_s);

    auto* doubleClick = window->findChild<QLabel*>(u"LabelDoubleClick"_s);
    ASSERT_NE(doubleClick, nullptr);
    // The starting value is read rather than assumed, so the check works whatever earlier tests
    // left. The label text and one quickLookupSwitchesChanged emission follow the flip.
    const bool before = settings::DoubleClickEnabled();
    QSignalSpy switches(window.get(), &TfrmWordDesc::quickLookupSwitchesChanged);
    QApplication::sendEvent(doubleClick, &press);
    EXPECT_EQ(settings::DoubleClickEnabled(), !before);
    EXPECT_EQ(doubleClick->text(), before ? u"Nhấp đôi: tắt"_s : u"Nhấp đôi: bật"_s);
    EXPECT_EQ(switches.size(), 1);
}

TEST_F(DefinitionWindowTest, TranslationPagesScrollAndUseTheirOwnPlacement)
{
    // The scroll height, transparency and the translation placement section are written before the
    // window is built, so it reads them on its first load.
    fx->writeSetting(u"Preferences"_s, u"ScrollHeight"_s, u"250"_s);
    fx->writeSetting(u"Preferences"_s, u"FormDescAlpha"_s, u"20"_s);
    fx->writeSetting(u"MIVO Google TranslateGOOGLE"_s, u"Left"_s, u"120"_s);
    fx->writeSetting(u"MIVO Google TranslateGOOGLE"_s, u"Width"_s, u"640"_s);
    QString tall = u"<html><body>"_s;
    for (int i = 0; i < 300; ++i)
        tall += u"<p>dòng "_s + QString::number(i) + u"</p>"_s;
    tall += u"</body></html>"_s;
    // A 300-line local page, tall enough that a scroll to 250 is possible.
    const QString path = fx->root() + u"translation.html"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tall.toUtf8());
    file.close();

    TfrmWordDesc translation(WordDescRole::Translation, *stores, dialogs);
    // A Translation window has its own object name and title, and its placement section is that
    // title plus "GOOGLE". It takes Left 120 and Width 640 from there, and its height comes out
    // 390 with no Height written.
    EXPECT_EQ(translation.objectName(), u"frmWordDesc_1"_s);
    EXPECT_EQ(translation.windowTitle(), u"MIVO Google Translate"_s);
    translation.setMode(kModeTranslation);
    QSignalSpy complete(&translation, &TfrmWordDesc::documentComplete);
    translation.NavigateTo(QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(translation.x(), 120);
    EXPECT_EQ(translation.width(), 640);
    EXPECT_EQ(translation.height(), 390);
    // Alpha floor((100 - 20) * 255 / 100) = 204.
    EXPECT_NEAR(translation.windowOpacity(), 204.0 / 255.0, 0.01);
    // The scroll runs after the completion; the page reports it when it lands.
    EXPECT_TRUE(
        waitUntil([&] { return runScript(translation, u"window.scrollY"_s).toInt() == 250; }));
}

TEST_F(DefinitionWindowTest, PopupPageCommandsReachOnlyAVisibleMainWindow)
{
    // A popup shows the entry while the main window stays hidden.
    TfrmWordDesc popup(WordDescRole::Secondary, *stores, dialogs);
    ASSERT_TRUE(display(popup, entryFor(u"house"_s, u"AVA"_s)));
    ASSERT_FALSE(window->isVisible());
    QSignalSpy commands(window.get(), &TfrmWordDesc::pageCommand);
    // Both spies watch the main window. The popup's HideURL is expected to reach it even while
    // hidden, but its tab click should not.
    QSignalSpy exhaustive(window.get(), &TfrmWordDesc::exhaustiveSearchRequested);
    const QString clickTab = u"document.querySelector('a.dic:not(.active):not(.biet)').click();"
                             u" external.HideURL(); true"_s;
    // Bridge calls arrive in order: once HideURL is in, the click's ShowURL was handled.
    ASSERT_TRUE(runScript(popup, clickTab).toBool());
    // Waiting for HideURL's signal also covers the click, since bridge calls arrive in order. An
    // empty pageCommand spy here therefore means the click was dropped, not late.
    ASSERT_TRUE(waitUntil([&] { return exhaustive.size() == 1; }));
    EXPECT_TRUE(commands.isEmpty());

    // Once the main window is visible, the same click in the popup reaches it as "house|Anh Anh-".
    ASSERT_TRUE(display(*window, entryFor(u"mouse"_s, u"AVA"_s)));
    ASSERT_TRUE(runScript(popup, clickTab).toBool());
    ASSERT_TRUE(waitUntil([&] { return exhaustive.size() == 2; }));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.first().first().toString(), u"house|Anh Anh-"_s);
}

TEST_F(DefinitionWindowTest, F6FlipsTheSoundLoop)
{
    // −1 starts the sound loop as on. Each F6 flips it and emits one tip, so two presses return it
    // to on with two tips.
    fx->writeSetting(u"Preferences"_s, u"SoundLoop"_s, u"-1"_s);
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    QSignalSpy tips(window.get(), &TfrmWordDesc::tipRequested);
    pressKey(window->inputBox(), Qt::Key_F6);
    EXPECT_FALSE(settings::SoundLoop());
    pressKey(window->inputBox(), Qt::Key_F6);
    EXPECT_TRUE(settings::SoundLoop());
    ASSERT_EQ(tips.size(), 2);
    EXPECT_EQ(tips.at(0).first().toString(), u"Lặp âm: Tắt"_s);
    EXPECT_EQ(tips.at(1).first().toString(), u"Lặp âm: Bật"_s);
}

TEST_F(DefinitionWindowTest, HighlightTextIsMarkedAfterTheLoad)
{
    TNodeRec entry = entryFor(u"house"_s, u"AVA"_s);
    // The highlight text is wrapped after the load in a span whose style the query below looks
    // for, and exactly that text is returned.
    entry.highlight = u"căn nhà"_s;
    ASSERT_TRUE(display(*window, entry));
    EXPECT_EQ(runScript(*window, u"(function () { var s = document.querySelectorAll("
                                 u"'span[style*=\"FFFF79\"]'); return s.length ? "
                                 u"s[0].textContent : ''; })()"_s)
                  .toString(),
              u"căn nhà"_s);
}

TEST_F(DefinitionWindowTest, ANewEntryReplacesTheBodyOfTheShownPage)
{
    // The font size is fixed first so the head of the next page matches, which lets the body be
    // swapped in place.
    fx->writeSetting(u"Preferences"_s, u"FontSize"_s, u"100"_s);
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    // Only the document loaded above holds this.
    ASSERT_TRUE(
        runScript(*window, u"window.loadedOnce = 42; window.scrollTo(0, 50); true"_s).toBool());
    // The spy starts after the first display, so only later loads are counted.
    QSignalSpy starts(window->browser(), &QWebEngineView::loadStarted);

    TNodeRec mouse = entryFor(u"mouse"_s, u"AVA"_s);
    mouse.highlight = u"chuột"_s;
    ASSERT_TRUE(display(*window, mouse));
    // No load started and the marker survived: the body was replaced in the shown page. The scroll
    // went back to 0 and the highlight was still applied.
    EXPECT_EQ(starts.size(), 0);
    EXPECT_EQ(runScript(*window, u"window.loadedOnce"_s).toInt(), 42);
    const QString text = pageText(*window);
    EXPECT_TRUE(text.contains(u"con chuột"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"ngôi nhà"_s));
    EXPECT_EQ(runScript(*window, u"window.scrollY"_s).toInt(), 0);
    EXPECT_EQ(runScript(*window, u"document.querySelectorAll('span[style*=\"FFFF79\"]').length"_s)
                  .toInt(),
              1);
    // Page clicks still reach the window.
    QSignalSpy lookups(window.get(), &TfrmWordDesc::lookupRequested);
    // ShowURL is called directly on the bridge, which checks that it still works after the body
    // swap.
    runScript(*window, u"external.ShowURL('house|Anh Anh-'); true"_s);
    EXPECT_TRUE(waitUntil([&] { return !lookups.isEmpty(); }));

    // A body with scripts of its own, and a changed head, get a whole document.
    TNodeRec scripted = mouse;
    scripted.highlight.clear();
    // A body with its own script can't be swapped in place, so the count of started loads rises to
    // 1.
    scripted.body = u"<script>window.fromBody = 7;</script><p>con chuột</p>"_s;
    ASSERT_TRUE(display(*window, scripted));
    EXPECT_EQ(starts.size(), 1);
    fx->writeSetting(u"Preferences"_s, u"FontSize"_s, u"110"_s);
    // A changed font size changes the head, so the next entry gets a whole document (loads reach
    // 2) and the marker is gone.
    settings::LoadDisplaySettings(); // as the preferences window does
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    EXPECT_EQ(starts.size(), 2);
    EXPECT_TRUE(runScript(*window, u"document.head.innerHTML.indexOf('110%') >= 0"_s).toBool());
    EXPECT_FALSE(runScript(*window, u"typeof window.loadedOnce !== 'undefined'"_s).toBool());
    // The font size is put back to 100 for later tests.
    fx->writeSetting(u"Preferences"_s, u"FontSize"_s, u"100"_s);
    settings::LoadDisplaySettings();
}

TEST_F(DefinitionWindowTest, MultiWordPagesShowInModeThree)
{
    // Top-most is turned on and a list placement is written before the list is shown. The test
    // then expects that placement rather than the entry's.
    fx->writeSetting(u"Preferences"_s, u"MainTopMost"_s, u"-1"_s);
    for (const auto& [key, value] :
         {std::pair{u"Left"_s, u"120"_s}, std::pair{u"Top"_s, u"110"_s},
          std::pair{u"Width"_s, u"720"_s}, std::pair{u"Height"_s, u"480"_s}})
        fx->writeSetting(u"MIVO DefinitionMULTI_SEARCH"_s, key, value);
    // An entry on screen first: the list still takes the list's placement.
    ASSERT_TRUE(display(*window, entryFor(u"house"_s, u"AVA"_s)));
    MultiWordPageOptions o;
    o.themeFolder = fx->programFolder() + u"themes/classic"_s;
    // The vendor addresses use .invalid hosts, so nothing they point to can be reached during the
    // test.
    o.vendor = VendorService(u"https://site.invalid/"_s, u"https://service.invalid"_s);
    QSignalSpy complete(window.get(), &TfrmWordDesc::documentComplete);
    window->DisplayMultiSearch(BuildMultiWordPage(stores->nodes(), {u"house"_s, u"mouse"_s}, o));
    ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_EQ(window->mode(), kModeMultiWord);
    // The list takes the MULTI_SEARCH placement even though an entry was shown first. The info
    // shape and auto-close control are hidden in this mode.
    EXPECT_EQ(window->geometry(), QRect(120, 110, 720, 480));
    EXPECT_FALSE(window->findChild<QLabel*>(u"ShapeInfo"_s)->isVisible());
    EXPECT_FALSE(window->findChild<QLabel*>(u"ImageAutoClose"_s)->isVisible());
    const QString text = pageText(*window);
    EXPECT_TRUE(text.contains(u"house"_s) && text.contains(u"mouse"_s)) << text.toStdString();

    QSignalSpy toDefault(window.get(), &TfrmWordDesc::mainWindowToDefaultPlace);
    // Escape in list mode hides the window and emits mainWindowToDefaultPlace once.
    pressKey(window->inputBox(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(toDefault.size(), 1);
    // Top-most is turned off again for later tests.
    fx->writeSetting(u"Preferences"_s, u"MainTopMost"_s, u"0"_s);
}
