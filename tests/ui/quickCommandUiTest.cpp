// The command buttons of the input box as the hook helper presses them: the
// captured text, quick lookups, the hotkey switches that restart the helper,
// and the "/" launcher starting a real program.

#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "referenceServiceProcess.h"

#include "audio/voices.h"
#include "config/settings.h"
#include "net/webHosts.h"
#include "platform/helperProcess.h"
#include "platform/processes.h"
#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/stores.h"
#include "ui/browse/frmHistory.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/manage/frmAddWord.h"
#include "ui/manage/frmDictMgmt.h"
#include "ui/prefs/frmStatus.h"
#include "ui/quickview/frmQuickView.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::waitUntil;

namespace {

// The whole suite shares one fixture, one set of stores and one main window, built once in
// SetUpTestSuite, so each test closes the windows it opens and sets back the settings it changes,
// such as the translate and service URLs and the hook helper.
class QuickCommandTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        // Three dictionaries: AVA holds house and horse, "Anh Anh" holds only zebu, and "Cá nhân"
        // holds mivo; the lookups below depend on which dictionary holds which word.
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s},
                                       {.title = u"horse"_s, .body = u"<p>con ngựa</p>"_s}},
                           .tables = mivo::test::KodauTable | mivo::test::IdiomsTable |
                                     mivo::test::WordFamiliesTable,
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary({.name = u"Anh Anh"_s,
                           .entries = {{.title = u"zebu"_s, .body = u"<p>a kind of ox</p>"_s}},
                           .ord = 2});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>từ điển</p>"_s}},
                           .built_in = 1,
                           .ord = 3});
        fx->writeMainStore();
        // The theme is copied into the program folder's themes/classic before the window is built.
        mivo::test::copyFolder(QStringLiteral(MIVO_THEME_DIR),
                               fx->programFolder() + u"themes/classic"_s);
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        form = std::make_unique<TMainForm>(*stores, dialogs);
        form->show();
        // Tests start only after the window has finished its first showing.
        ASSERT_TRUE(waitUntil([] { return !form->FirstShowPending; }));
    }
    static void TearDownTestSuite()
    {
        // The window was built over *stores and dialogs, so it is released first.
        form.reset();
        stores.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void SetUp() override
    {
        fx->activate();
        // Each test sees only its own messages and starts with the definition window closed.
        dialogs.messages.clear();
        if (form->definitionWindow()->isVisible())
            form->definitionWindow()->close();
    }

    static void capture(const QByteArray& text)
    {
        // Truncates and writes the raw bytes, so broken UTF-8 and embedded NULs reach the command
        // as given; the tests then check the command removed the file.
        QFile file(fx->programFolder() + u"clipboard.txt"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static bool capturedFileLeft()
    {
        return QFile::exists(fx->programFolder() + u"clipboard.txt"_s);
    }

    static qint64 historyRows()
    {
        // Counts rows with SQL directly, so any lookup that records history raises the count by
        // one.
        return stores->histories().QueryValue(u"SELECT COUNT(*) FROM histories"_s).toLongLong();
    }

    static bool showsEntry(const QString& title)
    {
        TfrmWordDesc* desc = form->definitionWindow();
        const bool ok =
            waitUntil([&] { return desc->isVisible() && desc->currentEntry().title == title; });
        if (!ok)
            qWarning() << "shown:" << desc->isVisible() << desc->currentEntry().title
                       << int(form->lastResult().kind) << form->lastResult().word;
        return ok;
    }

    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TMainForm> form;
};

TEST_F(QuickCommandTest, QuickLooksTheCapturedFileUpOnce)
{
    // The clipboard holds "horse" from the start, so the first two lookups show the captured file
    // is used in preference to it.
    QGuiApplication::clipboard()->setText(u"horse"_s);
    capture("hou|se\n");
    form->RunCommand(u"Quick"_s);
    // "|" became a space: no dictionary holds "hou se", and a quick lookup
    // that finds nothing shows nothing.
    EXPECT_FALSE(capturedFileLeft());
    EXPECT_FALSE(form->definitionWindow()->isVisible());
    // "hou|se\n" became "hou se": the bar turned into a space and the trailing newline was
    // dropped.
    EXPECT_EQ(form->lastResult().word, u"hou se"_s);
    EXPECT_FALSE(form->QuickCommandActive);

    const qint64 before = historyRows();
    capture("houses");
    form->RunCommand(u"Quick"_s);
    EXPECT_TRUE(showsEntry(u"house"_s));
    EXPECT_FALSE(capturedFileLeft());
    // "houses" shows the "house" entry and adds exactly one history row.
    EXPECT_EQ(historyRows(), before + 1);

    // Without the file the clipboard is read, and left as it is.
    form->RunCommand(u"Quick"_s);
    EXPECT_TRUE(showsEntry(u"horse"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"horse"_s);
}

TEST_F(QuickCommandTest, AQuickMissIsSilentButTypingTheWordShowsNotFound)
{
    capture("zqxwv");
    form->RunCommand(u"Quick"_s);
    EXPECT_FALSE(form->definitionWindow()->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    form->ShowInputBox();
    form->q()->setText(u"zqxwv"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return form->definitionWindow()->isVisible(); }));
    // Typed, the same miss gives an entry page whose body names the word.
    EXPECT_EQ(form->lastResult().kind, OutcomeKind::EntryPage);
    EXPECT_TRUE(form->definitionWindow()->currentEntry().body.contains(u"zqxwv"_s));
}

TEST_F(QuickCommandTest, SelectShowsEnglishWordsAndTranslatesTheRest)
{
    capture("house");
    form->RunCommand(u"Select"_s);
    EXPECT_TRUE(showsEntry(u"house"_s));
    form->definitionWindow()->close();

    // "zebu" is no AVA headword: the translation page, not the entry.
    capture("zebu");
    form->RunCommand(u"Select"_s);
    TfrmWordDesc* translation = form->translationWindow();
    ASSERT_TRUE(waitUntil([&] { return translation->isVisible(); }));
    EXPECT_EQ(translation->mode(), kModeTranslation);
    // English to Vietnamese for zebu; the typed Vietnamese phrase later goes the other way,
    // "sl=vi&tl=en".
    EXPECT_TRUE(translation->pageAddress().toString().contains(u"sl=en&tl=vi&text=zebu"_s))
        << translation->pageAddress().toString().toStdString();
    EXPECT_FALSE(form->definitionWindow()->isVisible());
    translation->close();

    // Reading on selection: read only (no voice engine here: the reader is told).
    settings::SetQuickRead(true);
    capture("house");
    form->RunCommand(u"Select"_s);
    // Turned off straight after the command, before any check, so a failing check cannot leave
    // reading on for later tests.
    settings::SetQuickRead(false);
    EXPECT_FALSE(form->definitionWindow()->isVisible());
    EXPECT_FALSE(translation->isVisible());
    EXPECT_EQ(form->statusBadge()->text(), TVoices::unavailableMessage());
    ASSERT_NE(form->quickViewWindow(), nullptr);
    EXPECT_FALSE(form->quickViewWindow()->isVisible());
}

TEST_F(QuickCommandTest, AutoAndMultiUseTheCapturedText)
{
    // Leading and trailing blanks and the newline are trimmed before the lookup.
    capture("  horse \n");
    form->RunCommand(u"Auto"_s);
    EXPECT_TRUE(showsEntry(u"horse"_s));
    form->definitionWindow()->close();

    capture("the house and the horse");
    form->RunCommand(u"Multi"_s);
    TfrmWordDesc* desc = form->definitionWindow();
    ASSERT_TRUE(waitUntil([&] { return desc->isVisible() && desc->mode() == kModeMultiWord; }));
    // The whole captured text is kept for the multi-word page while the input box stays empty.
    EXPECT_EQ(form->PendingMultiWordText, u"the house and the horse"_s);
    EXPECT_TRUE(form->q()->text().isEmpty());

    // Detect closes the multi-word window.
    form->RunCommand(u"Detect"_s);
    EXPECT_FALSE(desc->isVisible());
}

TEST_F(QuickCommandTest, BlankCapturesAndUnknownCaptionsDoNothing)
{
    const qint64 before = historyRows();
    for (const char* caption : {"Quick", "Select", "Auto", "Multi"}) {
        SCOPED_TRACE(caption);
        // Only blanks and a bar, which becomes a space, and the clipboard is cleared, so the
        // clipboard fallback has nothing to offer either.
        capture(" \n|\n");
        QGuiApplication::clipboard()->clear();
        form->RunCommand(QString::fromLatin1(caption));
        EXPECT_FALSE(capturedFileLeft());
        EXPECT_FALSE(form->definitionWindow()->isVisible());
    }
    // An unknown caption adds no history row and shows no message.
    form->RunCommand(u"Explode"_s);
    EXPECT_EQ(historyRows(), before);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(QuickCommandTest, AHugeOrBrokenCaptureIsHandled)
{
    // 1 MiB of 'a' with a space at every eighth byte (7, 15, ...), i.e. 131072 seven-letter words.
    QByteArray huge(1024 * 1024, 'a');
    for (int i = 7; i < huge.size(); i += 8)
        huge[i] = ' ';
    // The explicit size 6 keeps the NUL inside "hou\0se"; only the last capture's result is
    // checked below.
    for (const QByteArray& text : {huge, QByteArray("ho\xff\xfeuse"), QByteArray("hou\0se", 6)}) {
        capture(text);
        form->RunCommand(u"Quick"_s);
        EXPECT_FALSE(capturedFileLeft());
    }
    // The NUL was dropped: "house" was looked up.
    EXPECT_TRUE(showsEntry(u"house"_s));
}

// Each click on a hotkey switch writes its key and restarts the helper, so
// two clicks leave the key as it was and the helper started twice anew.
TEST_F(QuickCommandTest, HotkeySwitchesRestartTheHelper)
{
    QTemporaryDir bin;
    const QString helperPath = bin.filePath(u"mivh"_s);
    // A copy of cat stands in for the helper and stays running until stopped.
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(u"cat"_s), helperPath));
    HelperProcess helper(helperPath, fx->programFolder());
    ASSERT_TRUE(helper.StartHelper());
    form->setHookHelper(&helper);
    auto pid = [&] {
        QFile file(fx->programFolder() + u"mivh.pid"_s);
        // The helper writes its pid to mivh.pid in the program folder; 0 is returned when the file
        // cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toLongLong() : 0;
    };

    QAction* doubleClick = form->doubleClickSwitch();
    const bool was = settings::DoubleClickEnabled();
    QList<qint64> pids{pid()};
    for (int click = 0; click < 2; ++click) {
        doubleClick->trigger();
        // The first trigger flips the setting and the second flips it back.
        EXPECT_EQ(settings::DoubleClickEnabled(), click == 0 ? !was : was);
        pids.append(pid());
        EXPECT_TRUE(ProcessRuns(pids.last(), helper.executable()));
    }
    // Each trigger starts a new process, and the one from before the first trigger no longer runs.
    EXPECT_NE(pids[0], pids[1]);
    EXPECT_NE(pids[1], pids[2]);
    EXPECT_FALSE(ProcessRuns(pids[0], helper.executable()));

    // The settings are the truth when the menu opens.
    settings::SetDoubleClickEnabled(!was);
    auto* menu = form->findChild<QMenu*>(u"PopupMenu"_s);
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow stands in for opening the menu; the action's check state must then
    // follow the settings.
    emit menu->aboutToShow();
    EXPECT_EQ(doubleClick->isChecked(), !was);
    settings::SetDoubleClickEnabled(was);
    // Emitted again after restoring the setting, so the action matches it for later tests.
    emit menu->aboutToShow();
    // The form holds a pointer to this local helper, which goes out of scope at the end of the
    // test.
    form->setHookHelper(nullptr);
}

// A helper that cannot watch the display says why; the box stays usable.
TEST_F(QuickCommandTest, AHelperThatGivesUpBringsTheBoxBackWithItsReason)
{
    QTemporaryDir bin;
    QFile script(bin.filePath(u"mivh"_s));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its reason to standard error and exits with status 3.
    script.write("#!/bin/sh\necho 'mivh: không mở được màn hình X' >&2\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    HelperProcess helper(script.fileName(), fx->programFolder());
    form->setHookHelper(&helper);
    settings::SetFirstTime(false);
    form->HideMivo();
    ASSERT_TRUE(form->IsHiding());

    form->StartQuickLookup();
    EXPECT_TRUE(waitUntil([] {
        return form->statusBadge()->text().contains(u"không mở được màn hình X"_s);
    })) << form->statusBadge()->text().toStdString();
    EXPECT_TRUE(
        form->statusBadge()->text().contains(u"Không thể chạy chương trình phím nóng mivh"_s));
    // The window no longer hides once the helper's reason is shown.
    EXPECT_FALSE(form->IsHiding());
    form->setHookHelper(nullptr);
}

// "Lịch sử..." opens the history browser; its double click looks the word up.
TEST_F(QuickCommandTest, TheHistoryMenuOpensTheBrowserWhichLooksUp)
{
    auto* item = form->findChild<QAction*>(u"mnuHistory"_s);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    TFormHistory* history = form->historyWindow();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    // The signal is emitted directly in place of a double click in the browser.
    emit history->lookupRequested(u"horse"_s, u"AVA"_s);
    EXPECT_TRUE(showsEntry(u"horse"_s));
    history->close();
}

// "Quản lý từ điển" opens the manager; its changes rebuild the dictionary menu.
TEST_F(QuickCommandTest, TheManagerMenuOpensTheManagerAndItsChangesReachTheMenu)
{
    auto* item = form->findChild<QAction*>(u"mnuManageDictionaries"_s);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    TDMForm* manager = form->dictionaryManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isVisible());
    const qsizetype before = form->dictionaryMenu()->actions().size();
    // Emptied first, so an unchanged action count after the signal shows the menu was rebuilt.
    form->dictionaryMenu()->clear();
    emit manager->dictionariesChanged();
    EXPECT_EQ(form->dictionaryMenu()->actions().size(), before);
    manager->close();
}

// A phrase no dictionary holds goes to the translation site: here the local
// reference service, whose page shows its translation.
TEST_F(QuickCommandTest, ATypedPhraseShowsTheTranslationSitesAnswer)
{
    mivo::test::ReferenceServiceProcess service;
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, service.base());
    settings::WriteBool(settings::Key::UseGoogleTranslate, true);
    // The controller is given hosts again after the setting changes; the end of the test does the
    // same after clearing the URL.
    form->lookupController().setHosts(WebHosts::FromSettings());
    TfrmWordDesc* translation = form->translationWindow();
    auto text = [translation] {
        return mivo::test::runScript(translation->browser()->page(),
                                     u"document.getElementById('translation') ? "
                                     u"document.getElementById('translation').textContent : ''"_s)
            .toString();
    };
    form->ShowInputBox();
    form->q()->setText(u"xin chào"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return translation->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return text() == u"hello"_s; })) << text().toStdString();
    EXPECT_TRUE(translation->pageAddress().toString().contains(u"sl=vi&tl=en"_s));
    EXPECT_FALSE(form->definitionWindow()->isVisible()) << "no fallback: the page loaded";
    translation->close();
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, QString());
    form->lookupController().setHosts(WebHosts::FromSettings());
}

// The offline sound store comes from the service with a progress window and is
// in place only once complete.
TEST_F(QuickCommandTest, TheSoundStoreDownloadShowsProgressAndPutsTheFileInPlace)
{
    QTemporaryDir served;
    // 3 MiB plus 17 bytes, so the size is not a round multiple.
    const QByteArray store(3 * 1024 * 1024 + 17, 's');
    {
        QFile f(served.filePath(u"mivo_us.snd"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(store);
    }
    mivo::test::ReferenceServiceProcess service(served.path());
    fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, service.base());
    const QString target = fx->programFolder() + u"mivo_us.snd"_s;
    ASSERT_FALSE(QFile::exists(target));

    auto* item = form->findChild<QAction*>(u"mnuDownloadSounds"_s);
    ASSERT_NE(item, nullptr);
    // The progress dialog is found by object name among the top-level widgets; null means it has
    // closed.
    auto progressWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"SoundDownloadProgress"_s)
                return qobject_cast<QProgressDialog*>(w);
        return static_cast<QProgressDialog*>(nullptr);
    };
    item->trigger();
    QProgressDialog* shown = progressWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    ASSERT_TRUE(waitUntil([&] {
        return form->statusBadge()->text().contains(u"Đã tải xong âm thanh"_s);
    })) << form->statusBadge()->text().toStdString();
    EXPECT_TRUE(waitUntil([&] { return progressWindow() == nullptr; }));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), store);
    // The pattern also matches any name continuing after ".snd", so only the finished store may be
    // left in the folder.
    EXPECT_EQ(QDir(fx->programFolder()).entryList({u"*.snd*"_s}), QStringList{u"mivo_us.snd"_s});

    // A second time: already there.
    item->trigger();
    EXPECT_TRUE(form->statusBadge()->text().contains(u"đã có âm thanh"_s));
    file.close();
    QFile::remove(target);
    fx->writeSetting(u"Settings"_s, u"ServiceUrl"_s, QString());
}

// "Thêm từ mới" and "Sửa từ" open the word editor, the latter on the word shown.
TEST_F(QuickCommandTest, TheWordMenuItemsOpenTheEditor)
{
    auto* add = form->findChild<QAction*>(u"mnuAddWord"_s);
    auto* edit = form->findChild<QAction*>(u"mnuEditWord"_s);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    add->trigger();
    ASSERT_NE(form->wordEditor(), nullptr);
    EXPECT_TRUE(form->wordEditor()->isVisible());
    form->wordEditor()->close();
    form->ShowInputBox();
    form->q()->setText(u"mivo"_s);
    QTest::keyClick(form->q(), Qt::Key_Return);
    ASSERT_TRUE(showsEntry(u"mivo"_s));
    // Triggered after "mivo" is shown, so the editor opens on that entry.
    edit->trigger();
    EXPECT_TRUE(form->wordEditor()->isVisible());
    auto* word = form->wordEditor()->findChild<QLineEdit*>();
    ASSERT_NE(word, nullptr);
    form->wordEditor()->close();
}

// "Select" on a text no English dictionary holds as a headword: the
// translation page, and its English words when that page cannot be had.
TEST_F(QuickCommandTest, SelectOfflineShowsTheTextsEnglishWords)
{
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, u"http://127.0.0.1:9"_s);
    form->lookupController().setHosts(WebHosts::FromSettings());
    TfrmWordDesc* translation = form->translationWindow();
    // Waits for the translation page's load to finish, even though that page cannot be fetched.
    QSignalSpy loaded(translation, &TfrmWordDesc::documentComplete);
    capture("a zebu and a horse");
    form->RunCommand(u"Select"_s);
    ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
    TfrmWordDesc* desc = form->definitionWindow();
    ASSERT_TRUE(waitUntil([&] { return desc->isVisible() && desc->mode() == kModeMultiWord; }));
    EXPECT_FALSE(translation->isVisible());
    // Of "a zebu and a horse", the list of unknown words expected is "horse" alone.
    EXPECT_EQ(form->unknownWords(), QStringList{u"horse"_s});
    fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, QString());
    form->lookupController().setHosts(WebHosts::FromSettings());
    desc->close();
}

// "/c": the first calculator of the list that is installed starts, with no shell.
TEST_F(QuickCommandTest, SlashCStartsTheInstalledCalculator)
{
    QTemporaryDir bin;
    const QString marker = bin.filePath(u"started"_s);
    QFile calculator(bin.filePath(u"galculator"_s));
    ASSERT_TRUE(calculator.open(QIODevice::WriteOnly));
    // The fake calculator records its arguments in the marker file, so the marker's appearance
    // proves it was started.
    calculator.write(QByteArray("#!/bin/sh\necho \"$@\" > '") + marker.toUtf8() + "'\n");
    calculator.close();
    calculator.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // PATH now names only the temporary folder, so the fake is the only calculator found.
    qputenv("PATH", bin.path().toUtf8());

    form->ShowInputBox();
    form->q()->setText(u"/"_s);
    QTest::keyClick(form->q(), Qt::Key_C);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker); }));
    EXPECT_TRUE(form->q()->text().isEmpty());
    EXPECT_TRUE(form->IsHiding());

    // None installed: the reader is told, nothing else happens.
    QFile::remove(calculator.fileName());
    form->ShowInputBox();
    form->q()->setText(u"/"_s);
    QTest::keyClick(form->q(), Qt::Key_C);
    // PATH is restored before the checks below.
    qputenv("PATH", path);
    EXPECT_TRUE(form->statusBadge()->text().contains(u"máy tính bỏ túi"_s))
        << form->statusBadge()->text().toStdString();
    form->ShowInputBox();
}

} // namespace
