/*
 * Drives the preferences window from the running main window, on top of the PrefsWindowTest
 * fixture that supplies the stores, the recording dialogs, writeIni, stored, open, control, click
 * and clickArrow. One test opens the preferences three ways and checks that one window is reused
 * and that changes reach the definition page and the window opacity at once. Another makes the
 * settings file unreadable and checks that the program starts on defaults and tells the user. The
 * last runs the offline sound download against two local service processes, one that fails and one
 * that serves the store.
 */
#include "prefsWindowFixture.h"

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::kCorrupt;
using mivo::test::PrefsWindowTest;
using mivo::test::ReferenceServiceProcess;

namespace {

// The main window's menus and the helper's caption open the preferences;
// a font size or transparency change reaches the windows that are open.
TEST_F(PrefsWindowTest, TheMainWindowOpensThePreferencesAndFollowsThem)
{
    writeIni("[Preferences]\nFontSize=100\nFormAlpha=0\nShowInput=1\n");
    test::copyFolder(QStringLiteral(MIVO_THEME_DIR), fx->programFolder() + u"themes/classic"_s);
    TMainForm main(*stores, dialogs);
    main.show();
    ASSERT_TRUE(test::waitUntil([&] { return !main.FirstShowPending; }));
    TfrmWordDesc* desc = main.definitionWindow();
    QSignalSpy complete(desc, &TfrmWordDesc::documentComplete);
    // The start-up warm-up of the definition window is over first.
    ASSERT_TRUE(test::waitUntil([&] { return !desc->isVisible(); }));
    main.q()->setFocus();
    QTest::keyClicks(main.q(), u"house"_s);
    QTest::keyClick(main.q(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return !complete.isEmpty(); }));
    ASSERT_TRUE(desc->isVisible());

    // Looks the action up by object name; a missing one is reported as a failure naming the
    // action.
    const auto menuAction = [&](const QString& name) {
        QAction* action = main.findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action;
    };
    struct Case
    {
        const char* how;
        std::function<void()> open;
        int tab;
    };
    // Each way in must open the preferences on its own tab: the hotkey menu on MiscTab, the others
    // on GeneralTab.
    const Case cases[] = {
        {"helper caption", [&] { main.RunCommand(u"ConfigMivo"_s); }, TPrefForm::GeneralTab},
        {"hotkey menu", [&] { menuAction(u"mnuHotkeyConfig"_s)->trigger(); }, TPrefForm::MiscTab},
        {"main menu", [&] { menuAction(u"mnuConfig"_s)->trigger(); }, TPrefForm::GeneralTab},
    };
    TPrefForm* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.open();
        TPrefForm* prefs = main.preferencesWindow();
        ASSERT_NE(prefs, nullptr);
        if (!first)
            first = prefs;
        // The window from the first case is kept, and every later way must bring back that same
        // window.
        EXPECT_EQ(prefs, first); // one window, reused
        EXPECT_TRUE(prefs->isVisible());
        EXPECT_EQ(prefs->findChild<QTabWidget*>(u"TabControl"_s)->currentIndex(), c.tab);
    }
    EXPECT_TRUE(dialogs.statuses.isEmpty());

    auto* size = first->findChild<PrefSpinBox*>(u"EditFontSize"_s);
    complete.clear();
    // One step up takes FontSize from 100 to 105; the definition page is reloaded, so
    // documentComplete fires again and its head holds the new size.
    clickArrow(size, true);
    ASSERT_TRUE(test::waitUntil([&] { return !complete.isEmpty(); }));
    EXPECT_TRUE(test::runScript(desc->browser()->page(),
                                u"document.head.innerHTML.indexOf('font-size: 105%') >= 0"_s)
                    .toBool());

    auto* alpha = first->findChild<PrefSpinBox*>(u"EditFormAlpha"_s);
    // Two steps take FormAlpha from 0 to 20; the main window's opacity follows at once and the
    // value is saved.
    clickArrow(alpha, true);
    clickArrow(alpha, true);
    EXPECT_NEAR(main.windowOpacity(), TransparencyAlpha(20) / 255.0, 0.01);
    EXPECT_EQ(stored(u"FormAlpha"_s), u"20"_s);
}

// A Mivo.ini that cannot be read: the program starts on the defaults, looks
// words up, and its preferences say what is wrong.
TEST_F(PrefsWindowTest, TheProgramStartsOnDefaultsWhenTheSettingsCannotBeRead)
{
    // The stores are closed first; a folder is then made where the settings file was, so reading
    // the settings must fail.
    stores.reset();
    QFile::remove(SettingsFilePath());
    ASSERT_TRUE(QDir().mkpath(SettingsFilePath()));
    settings::LoadDisplaySettings();
    stores = std::make_unique<Stores>();
    ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
    test::copyFolder(QStringLiteral(MIVO_THEME_DIR), fx->programFolder() + u"themes/classic"_s);
    TMainForm main(*stores, dialogs);
    main.show();
    ASSERT_TRUE(test::waitUntil([&] { return !main.FirstShowPending; }));
    EXPECT_EQ(main.Lookup({.text = u"house"_s}).entry.title, u"house"_s);
    // The display settings fell back to the default font size.
    EXPECT_EQ(settings::Display().fontSize, settings::DefaultInt(settings::Key::FontSize));
    main.RunCommand(u"ConfigMivo"_s);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    // The problem is reported when the preferences open, with the kCorrupt text.
    EXPECT_EQ(dialogs.messages.last().text, kCorrupt);
    EXPECT_TRUE(main.preferencesWindow()->isVisible());
    // The folder is removed so later tests can write the settings file again.
    QDir(SettingsFilePath()).removeRecursively();
}

// The offline sound store from a real service on 127.0.0.1: progress while
// it comes, then the box instead of the button; a failed download says so and
// offers the button again.
TEST_F(PrefsWindowTest, TheOfflineSoundDownloadShowsProgressAndEndsInTheCheckedBox)
{
    QTemporaryDir served;
    // Just over 2 MB of one repeated byte, so the file written can be compared byte for byte.
    const QByteArray store(2 * 1024 * 1024 + 5, 's');
    QTemporaryDir empty;
    // This service serves an empty folder, so the first download fails.
    ReferenceServiceProcess failing(empty.path());
    ReferenceServiceProcess service(served.path());
    {
        QFile f(served.filePath(u"mivo_us.snd"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(store);
    }
    const QString target = SoundFileName(u"us"_s);
    writeIni("[Settings]\nServiceUrl=" + failing.base().toUtf8() + "\n");
    open(TPrefForm::GeneralTab);
    auto* download = control<QPushButton>(u"btnDownloadSoundUS"_s);
    auto* offline = control<QCheckBox>(u"CheckBoxSoundOffline"_s);
    auto* bar = control<QProgressBar>(u"ProgressBar1"_s);
    QSignalSpy downloaded(form.get(), &TPrefForm::soundStoreDownloaded);

    // While the download runs the button is hidden and the progress bar is shown; after the error
    // both are put back.
    click(download);
    EXPECT_FALSE(download->isVisible());
    EXPECT_TRUE(bar->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !dialogs.messages.isEmpty(); }));
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(
        dialogs.messages[0].text.startsWith(u"Có lỗi xảy ra trong quá trình Download âm thanh."_s));
    EXPECT_TRUE(download->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(downloaded.size(), 0);

    // The service address is changed between clicks; the second click must use the new one.
    writeIni("[Settings]\nServiceUrl=" + service.base().toUtf8() + "\n");
    int highest = 0;
    // The highest progress value is recorded so that reaching 100 is seen even after the bar is
    // hidden.
    QObject::connect(bar, &QProgressBar::valueChanged, bar,
                     [&](int v) { highest = std::max(highest, v); });
    click(download);
    ASSERT_TRUE(test::waitUntil([&] { return downloaded.size() == 1; }));
    EXPECT_EQ(highest, 100);
    // The store's 2*1024*1024+5 bytes are shown as "2/2MB".
    EXPECT_EQ(control<QLabel>(u"LabelPercentDownload"_s)->text(), u"2/2MB"_s);
    ASSERT_FALSE(dialogs.statuses.isEmpty());
    EXPECT_EQ(dialogs.statuses.last().text, u"Đã tải xong âm thanh!"_s);
    EXPECT_EQ(dialogs.statuses.last().tone, StatusTone::Success);
    EXPECT_FALSE(download->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(offline->isVisible());
    EXPECT_TRUE(offline->isChecked());
    EXPECT_TRUE(stores->soundsAvailable());
    // The checked box is saved as "-1".
    EXPECT_EQ(stored(u"SoundOffline"_s), u"-1"_s);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), store);
}

} // namespace
