// The quick view window with the real translation client against the local
// reference service, the real voices (flite) into a PulseAudio null sink of
// this test, and the input box's commands that open, feed and close it.

#include "fixtureBuilder.h"
#include "pulseAudioSession.h"
#include "recordingDialogs.h"
#include "referenceServiceProcess.h"

#include "audio/voices.h"
#include "config/settings.h"
#include "net/translationClient.h"
#include "net/webHosts.h"
#include "store/catalogue.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/prefs/frmPref.h"
#include "ui/prefs/frmStatus.h"
#include "ui/quickview/frmQuickView.h"
#include "ui/quickview/quickViewLayout.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextToSpeech>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::waitUntil;

namespace {

// Drives the quick view through the main form's commands and by clicking its labels and buttons,
// then checks the source and meaning text, the window's size and position, the stored settings and
// the voice state that result. One suite-wide setup builds the sound session, the reference
// service, the fixture files, the stores, the voices and the main form; every test shares them, so
// each test puts back any voice slot, setting or window it changes. Before each command a test
// writes the text into the clipboard file, which the window then shows as its source.
// kBudgetSentence is the exact text the voice must speak once the day's quota is spent.
const QString kBudgetSentence = u"Mivo stops speaking because your today quota is over limit!"_s;

// All state is static inline, so one main form and one voice engine serve every test in the suite
// in turn.
class QuickViewTest : public ::testing::Test
{
protected:
    // Settings are written after the fixture files and before the stores open and before
    // WebHosts::FromSettings reads them, so the client and hosts point at the local service. A
    // failed ASSERT here only returns from this function and leaves the later members null.
    static void SetUpTestSuite()
    {
        // Before the first voice of the process.
        pulse = std::make_unique<mivo::test::PulseAudioSession>();
        // Started before the settings so that its base address can be written into the three URL
        // settings below.
        service = std::make_unique<mivo::test::ReferenceServiceProcess>();
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        fx->writeUserFiles();
        // The entries "house" and "horse" match words of the sentence the multi-word lookup test
        // sends.
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s},
                                       {.title = u"horse"_s, .body = u"<p>con ngựa</p>"_s}},
                           .tables = mivo::test::KodauTable | mivo::test::IdiomsTable |
                                     mivo::test::WordFamiliesTable,
                           .built_in = 1,
                           .ord = 1});
        // A second built-in dictionary with no entries, placed after the first by its ord value.
        fx->addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
        fx->writeMainStore();
        mivo::test::copyFolder(QStringLiteral(MIVO_THEME_DIR),
                               fx->programFolder() + u"themes/classic"_s);
        // TranslationFailuresLeaveOnlyTheSource points TranslateApiUrl at error paths of this
        // service and writes this base back when it is done.
        fx->writeSetting(u"Settings"_s, u"TranslateApiUrl"_s, service->base());
        fx->writeSetting(u"Settings"_s, u"TranslateApiKey"_s, u"local-test-key"_s);
        fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, service->base());
        stores = std::make_unique<Stores>();
        // The suite stops here if opening the stores does not report ok.
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        // Only the flite engine is offered, so every voice the tests bind comes from it.
        voices = std::make_unique<TVoices>(nullptr, QStringList{u"flite"_s});
        form = std::make_unique<TMainForm>(*stores, dialogs);
        form->setVoices(voices.get());
        form->lookupController().setHosts(WebHosts::FromSettings());
        form->show();
        // Tests begin only once the form has finished its first show.
        ASSERT_TRUE(waitUntil([] { return !form->FirstShowPending; }));
    }
    // The form is reset first: it holds a reference to the stores and a pointer to the voices, so
    // both must outlive it.
    static void TearDownTestSuite()
    {
        form.reset();
        stores.reset();
        // The global dictionary list is emptied so that nothing from the suite stays behind when
        // the fixture files go.
        DictionaryList().clear();
        fx.reset();
        service.reset();
        // The voices wind their engine down before the sound server goes.
        voices.reset();
        pulse.reset();
    }

    // Runs before every test and puts back the shared settings the tests depend on.
    void SetUp() override
    {
        fx->activate();
        // Cleared so a test that expects no messages sees only its own.
        dialogs.messages.clear();
        settings::SetMiniTranslate(true);
        // A count of zero characters used today lets every translation request go out.
        settings::SetGoogleWords(0);
        // 485 by 300 is the size several tests expect for a window the program has not resized.
        settings::SetQuickViewWidth(485);
        settings::SetQuickViewHeight(300);
    }
    void TearDown() override
    {
        // Closes the window if a test opened it, so the next test finds it hidden.
        if (TFormQuickView* view = form->quickViewWindow())
            view->close();
        // Waits for silence so the next reading starts from an idle engine.
        ASSERT_TRUE(waitUntil([] { return !voices->isSpeaking(); }));
    }

    // A speaking test skips unless the sound server runs, Qt lists the flite engine and the voices
    // report themselves available.
    static bool canSpeak()
    {
        return pulse->running() && QTextToSpeech::availableEngines().contains(u"flite"_s) &&
               voices->available();
    }

    // Opening WriteOnly truncates the file, so each call replaces the previous text. A failed
    // ASSERT only leaves this helper and the test goes on.
    static void capture(const QString& text)
    {
        QFile file(fx->programFolder() + u"clipboard.txt"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // The main form's status badge is where warnings and the "reading now" notice appear.
    static QString badge() { return form->statusBadge()->text(); }

    // Qt 6.4's flite engine says it is idle before its worker has let go of
    // the audio output; a reading started or a voice stopped before then can
    // bring the worker down. Not a measurement: only a pause between readings.
    static void settle()
    {
        // A local event loop, rather than a sleep, so that queued events and signals still run
        // during the pause.
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Encodes the text the same way the client does and lower-cases both sides, so an escape
    // written as %C3 in one and %c3 in the other still matches. It returns true if any recorded
    // request to the translate path carries the text.
    static bool asked(const QString& text)
    {
        const QByteArray encoded = TranslationClient::FormEncode(text);
        for (const QString& target : service->requests())
            if (target.startsWith(u"/language/translate/v2"_s) &&
                target.toUtf8().toLower().contains(encoded.toLower()))
                return true;
        return false;
    }

    // Looks the child up by object name. On a miss it records a failure naming it but still
    // returns null, so callers ASSERT before they use the result.
    template <typename T> static T* control(QWidget* window, const QString& name)
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Declared first among the shared members; its session must exist before the first voice is
    // created.
    static inline std::unique_ptr<mivo::test::PulseAudioSession> pulse;
    static inline std::unique_ptr<mivo::test::ReferenceServiceProcess> service;
    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<Stores> stores;
    // A plain object rather than a pointer; it collects the messages the form would otherwise
    // show.
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TVoices> voices;
    static inline std::unique_ptr<TMainForm> form;
};

// Nothing of the quick view exists until it is asked for.
TEST_F(QuickViewTest, AnEnglishSentenceShowsOnlyTheSourceAtTheStoredSize)
{
    // The window is created only by a command, so it is null as long as no earlier test in this
    // process has opened it.
    EXPECT_EQ(form->quickViewWindow(), nullptr);
    // Set before the command so the new window is built at 430 by 260.
    settings::SetQuickViewWidth(430);
    settings::SetQuickViewHeight(260);
    capture(u"The cat sat on the mat near the door."_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    EXPECT_EQ(view->sourceText(), u"The cat sat on the mat near the door."_s);
    EXPECT_TRUE(view->meaningText().isEmpty());
    EXPECT_EQ(view->size(), QSize(430, 260));
    EXPECT_EQ(view->pos(), QPoint(settings::QuickViewLeft(), settings::QuickViewTop()));
    // The English sentence produces no translate request at all.
    EXPECT_FALSE(asked(u"The cat sat on the mat near the door."_s)) << "English is never sent";
    EXPECT_FALSE(form->translationWindow()->isVisible());
}

// The Vietnamese sentence comes back in English from the service, wrapped at
// the window's width, and slot 1 reads the English with the flite voice.
TEST_F(QuickViewTest, AVietnameseSentenceGetsItsEnglishWrappedAndReadAloud)
{
    // "Mini" opens the window without a new text.
    form->RunCommand(u"Mini"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    auto* meaning = control<QLabel>(view, u"LabelMeaning"_s);
    ASSERT_NE(meaning, nullptr);
    // Narrow enough by hand for four "m" a line: "I love you" needs two lines.
    const int mWidth = QFontMetrics(meaning->font()).horizontalAdvance(u'm');
    // With an "m" 10 px wide this asks for 66 px. The window can refuse a size that small, which
    // is why the real width is read back below.
    view->resize(25 + 4 * mWidth + 1, 260);
    // The height setting reaching 260 shows that the resize has been stored.
    ASSERT_TRUE(waitUntil([&] { return settings::QuickViewHeight() == 260; }));
    const int width = view->width();
    EXPECT_EQ(settings::QuickViewWidth(), std::max(width, 100)); // the setting's least width

    capture(u"tôi yêu bạn"_s);
    form->RunCommand(u"Select"_s);
    EXPECT_TRUE(asked(u"tôi yêu bạn"_s));
    EXPECT_EQ(view->sourceText(), u"tôi yêu bạn"_s);
    // The expected text is built by the same wrapping functions from the real width and the width
    // of "m".
    EXPECT_EQ(view->meaningText(), WrapMeaning(u"I love you"_s, MeaningLineLength(width, mWidth)));
    EXPECT_TRUE(view->meaningText().contains(u'\n')) << view->meaningText().toStdString();
    // simplified() turns the line breaks back into spaces, so the words themselves are unchanged.
    EXPECT_EQ(view->meaningText().simplified(), u"I love you"_s);
    // Filling the meaning may change the height but never the width.
    EXPECT_EQ(view->width(), width);
    EXPECT_GT(control<QWidget>(view, u"PanelMeaning"_s)->height(), 1);
    // The height the program chose for the meaning is not remembered.
    EXPECT_EQ(settings::QuickViewHeight(), 260);

    // The screenshot folder may not exist yet.
    QDir().mkpath(QStringLiteral(MIVO_UI_SCREENSHOT_DIR));
    EXPECT_TRUE(
        view->grab().save(QStringLiteral(MIVO_UI_SCREENSHOT_DIR) + u"/quick-view-narrow.png"_s));

    if (!canSpeak())
        GTEST_SKIP() << "no flite voice or sound output: " << pulse->failure().toStdString();
    const QStringList names = voices->displayNames();
    ASSERT_FALSE(names.isEmpty());
    // Binds the first installed voice to slot 1; it is unbound again at the end of the test.
    settings::SetVoice(1, names.first());
    // Attached before the click so that a reading which ends quickly is still counted.
    QSignalSpy ended(voices.get(), &TVoices::speechFinished);
    auto* slot1 = control<QLabel>(view, u"ImageSound01"_s);
    ASSERT_NE(slot1, nullptr);
    QTest::mouseClick(slot1, Qt::LeftButton);
    EXPECT_EQ(voices->engineName(), u"flite"_s);
    EXPECT_EQ(voices->spokenText(), u"I love you"_s);
    EXPECT_TRUE(view->slotSpeaking());
    // While the slot is speaking its tooltip switches to the stop caption, and it switches back
    // below once the reading ends.
    EXPECT_EQ(slot1->toolTip(), u"Dừng"_s);
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    settle();
    // false means the reading ran to its end rather than being stopped.
    EXPECT_FALSE(voices->speakingStopped());
    EXPECT_FALSE(view->slotSpeaking());
    EXPECT_EQ(slot1->toolTip(), u"Nghe (giọng Nam)"_s);
    settings::SetVoice(1, QString());
}

// Every way the service can fail leaves the meaning empty, silently.
TEST_F(QuickViewTest, TranslationFailuresLeaveOnlyTheSource)
{
    // Each path, appended to the service base, makes the service answer with a different kind of
    // failure.
    const char* modes[] = {"/_test/errorjson", "/_test/notjson", "/_test/status/500",
                           "/_test/badreference", "/_test/nomember"};
    TFormQuickView* view = nullptr;
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        fx->writeSetting(u"Settings"_s, u"TranslateApiUrl"_s,
                         service->base() + QString::fromLatin1(mode));
        capture(u"cảm ơn bạn"_s);
        form->RunCommand(u"Select"_s);
        view = form->quickViewWindow();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->sourceText(), u"cảm ơn bạn"_s);
        EXPECT_TRUE(view->meaningText().isEmpty());
        // With no meaning to show, the window keeps the stored 485 by 300.
        EXPECT_EQ(view->size(), QSize(485, 300));
    }
    fx->writeSetting(u"Settings"_s, u"TranslateApiUrl"_s, service->base());
    // No failure mode shows a message box.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The "Google Translate" button belongs to a spent quota only, never to a failed request.
    EXPECT_FALSE(control<QPushButton>(view, u"btnGoogleTranslate"_s)->isVisible());
}

// With today's characters used up nothing is sent: the window shows the
// source and the "Google Translate" button, and reading says why it stops.
TEST_F(QuickViewTest, ASpentBudgetShowsTheButtonAndSpeaksTheBudgetSentence)
{
    // A count equal to the daily budget counts as spent, so nothing is sent.
    settings::SetGoogleWords(TranslationClient::kDailyBudget);
    capture(u"đừng lo"_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(asked(u"đừng lo"_s));
    EXPECT_TRUE(view->meaningText().isEmpty());
    EXPECT_EQ(view->size(), QSize(485, 300));
    EXPECT_TRUE(control<QPushButton>(view, u"btnGoogleTranslate"_s)->isVisible());

    if (!canSpeak())
        GTEST_SKIP() << "no flite voice or sound output: " << pulse->failure().toStdString();
    // value(0) gives an empty name when no voice is installed.
    settings::SetVoice(1, voices->displayNames().value(0));
    capture(u"mèo và chó"_s);
    // "Read" shows the new text as the source, yet speaks the budget sentence in its place.
    form->RunCommand(u"Read"_s);
    EXPECT_EQ(badge(), u"Đọc ngay..."_s);
    EXPECT_EQ(voices->spokenText(), kBudgetSentence);
    EXPECT_EQ(view->sourceText(), u"mèo và chó"_s);
    ASSERT_TRUE(waitUntil([&] { return !voices->isSpeaking(); }));
    settle();
    EXPECT_FALSE(asked(u"mèo và chó"_s));
    // The command has finished by the time the reading ends.
    EXPECT_FALSE(form->QuickCommandActive);
    settings::SetVoice(1, QString());
}

// A new day (or a count taken back): the meaning is back, the button gone.
TEST_F(QuickViewTest, TheButtonGoesWhenTranslationsAreAllowedAgain)
{
    // The same window is used for both commands: the second Select fills the window that is
    // already open.
    settings::SetGoogleWords(TranslationClient::kDailyBudget);
    capture(u"cảm ơn bạn"_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_NE(view, nullptr);
    auto* button = control<QPushButton>(view, u"btnGoogleTranslate"_s);
    EXPECT_TRUE(button->isVisible());
    // Setting the count back to zero allows translations again without closing the window.
    settings::SetGoogleWords(0);
    capture(u"cảm ơn bạn"_s);
    form->RunCommand(u"Select"_s);
    EXPECT_EQ(view->meaningText(), u"thank you"_s);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(QuickViewTest, NothingToReadOrNoVoiceGivesAWarning)
{
    // Each case leaves exactly one thing missing, and slot 2 must refuse to read.
    form->RunCommand(u"Mini"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_NE(view, nullptr);
    const struct
    {
        QString voice;
        QString source;
        QString warning;
    } cases[] = {
        {QString(), u"hello there"_s, u"Vui lòng bấm \"chọn...\" để chọn giọng đọc!"_s},
        {u"any - Male - us"_s, QString(), u"Vui lòng nhập đoạn văn bạn muốn nghe!"_s},
    };
    for (const auto& c : cases) {
        // Writing the setting is enough; the slot reads it when it is clicked.
        settings::SetVoice(2, c.voice);
        view->setSourceText(c.source);
        view->SlotClick(2);
        EXPECT_EQ(badge(), c.warning);
        EXPECT_FALSE(view->slotSpeaking());
    }
    settings::SetVoice(2, QString());
}

// The drop-down of a slot lists every installed voice; choosing one binds it
// to the slot and shows its name and accent.
TEST_F(QuickViewTest, TheVoiceMenuBindsAVoiceToTheSlot)
{
    form->RunCommand(u"Mini"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_TRUE(view && view->isVisible());
    view->setSourceText(QString()); // nothing to read once chosen
    // The drop-down beside slot 3 makes that slot the one the menu acts on.
    QTest::mouseClick(control<QLabel>(view, u"ImageDropDown03"_s), Qt::LeftButton);
    auto* menu = control<QMenu>(view, u"PopupVoice"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(view->currentVoiceSlot(), 3);
    QStringList captions;
    // Separators are skipped, so the list is the settings item, every voice name in order, then
    // the help item.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions.append(action->text());
    const QStringList names = voices->displayNames();
    EXPECT_EQ(captions, QStringList{u"Cấu hình..."_s} + names +
                            QStringList{u"Hướng dẫn thêm giọng đọc..."_s});
    // "Cấu hình..." opens the preferences on the reading and hotkey tab.
    menu->actions().first()->trigger();
    menu->hide();
    TPrefForm* prefs = form->preferencesWindow();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->findChild<QTabWidget*>(u"TabControl"_s)->currentIndex(), TPrefForm::MiscTab);
    prefs->close();
    // The preferences check above needs no voice; only binding one does.
    if (names.isEmpty())
        GTEST_SKIP() << "no voices installed";
    // Triggers every action whose caption equals the last voice name.
    for (QAction* action : menu->actions())
        if (action->text() == names.last())
            action->trigger();
    EXPECT_EQ(settings::Voice(3), names.last());
    // The slot's name and accent labels are built by SlotLabels from the voice's display name.
    const VoiceSlotLabels labels = SlotLabels(names.last());
    EXPECT_EQ(control<QLabel>(view, u"LabelSound03"_s)->text(), labels.label);
    EXPECT_EQ(control<QLabel>(view, u"LabelAccent03"_s)->text(), labels.accent);
    EXPECT_EQ(control<QLabel>(view, u"ImageSound03"_s)->toolTip(), u"Nghe (giọng Nam)"_s);
    EXPECT_FALSE(view->slotSpeaking());
    settings::SetVoice(3, QString());
}

// A size set by hand outlives the window; the size it was created with and
// the heights the program sets are never stored.
TEST_F(QuickViewTest, AHandResizeSurvivesANewWindow)
{
    // A host built by hand, so this window is independent of the main form; its source text lives
    // in the local string.
    QString source;
    QuickViewHost host{.translationSource = [&] { return source; },
                       .setTranslationSource = [&](const QString& text) { source = text; },
                       .status = {},
                       .translationWindowIsTarget = [] { return false; }};
    // Creating the window directly shows its first size comes from the settings.
    auto view = std::make_unique<TFormQuickView>(voices.get(), host);
    view->ShowInQuickView(u"hello there"_s);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    EXPECT_EQ(view->size(), QSize(485, 300));
    // The size the window was created with leaves the stored width at 485.
    EXPECT_EQ(settings::QuickViewWidth(), 485);
    view->resize(520, 340);
    // The stored height reaching 340 shows the resize by hand was recorded.
    ASSERT_TRUE(waitUntil([] { return settings::QuickViewHeight() == 340; }));
    EXPECT_EQ(settings::QuickViewWidth(), 520);
    // A move that is not the program's (a drag) is remembered once it settles.
    view->move(130, 90);
    ASSERT_TRUE(waitUntil(
        [] { return settings::QuickViewLeft() == 130 && settings::QuickViewTop() == 90; }));
    // Destroying the window forces the next one to read its geometry from the settings.
    view.reset();

    view = std::make_unique<TFormQuickView>(voices.get(), host);
    view->ShowInQuickView(u"a new text"_s);
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    EXPECT_EQ(view->size(), QSize(520, 340));
    EXPECT_EQ(view->pos(), QPoint(130, 90));
    EXPECT_EQ(view->sourceText(), u"a new text"_s);
    // SetUp does not reset the position, so it is put at 70 and 40 here for the tests that follow.
    settings::SetQuickViewLeft(70);
    settings::SetQuickViewTop(40);
}

// The tool row's images, clicked as a user would.
TEST_F(QuickViewTest, TheWindowCommandsOfTheToolRow)
{
    form->RunCommand(u"Mini"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_TRUE(view && view->isVisible());
    // Read first so the two auto-hide clicks work from either starting state: the first turns the
    // setting over and the second turns it back.
    const bool autoClose = settings::QuickViewAutoCloseEnabled();
    const struct
    {
        const char* image;
        std::function<bool()> done;
        const char* nowShown;
    } clicks[] = {
        {"ImageMaximize", [view] { return view->isMaximized(); }, "ImageRestore"},
        {"ImageRestore", [view] { return !view->isMaximized(); }, "ImageMaximize"},
        {autoClose ? "ImageStop_Auto_Hide" : "ImageAuto_Hide",
         [autoClose] { return settings::QuickViewAutoCloseEnabled() != autoClose; },
         autoClose ? "ImageAuto_Hide" : "ImageStop_Auto_Hide"},
        {autoClose ? "ImageAuto_Hide" : "ImageStop_Auto_Hide",
         [autoClose] { return settings::QuickViewAutoCloseEnabled() == autoClose; },
         autoClose ? "ImageStop_Auto_Hide" : "ImageAuto_Hide"},
        {"ImageMinimize", [view] { return view->isMinimized(); }, nullptr},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.image);
        auto* image = control<QLabel>(view, QString::fromLatin1(click.image));
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->isVisible());
        QTest::mouseClick(image, Qt::LeftButton);
        // EXPECT rather than ASSERT, so a failed click still lets the remaining images be tried.
        EXPECT_TRUE(waitUntil(click.done));
        if (click.nowShown) {
            // The pair swaps: the other image takes this one's place.
            EXPECT_TRUE(control<QLabel>(view, QString::fromLatin1(click.nowShown))->isVisible());
            EXPECT_FALSE(image->isVisible());
        }
    }
    // "Mini" brings a minimised window back; Esc closes it.
    form->RunCommand(u"Mini"_s);
    EXPECT_FALSE(view->isMinimized());
    EXPECT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
}

// "Detect" right after a typed phrase went to translation keeps the window
// once; the next one closes it.
TEST_F(QuickViewTest, DetectAfterATranslationFallbackKeepsTheWindowOnce)
{
    // Turned on for this test only, so the typed phrase below goes to the translation window; it
    // is turned off again at the end.
    settings::WriteBool(settings::Key::UseGoogleTranslate, true);
    capture(u"the cat"_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_TRUE(view && view->isVisible());
    const struct
    {
        bool fallback;
        bool staysOpen;
    } steps[] = {{true, true}, {false, false}, {false, false}};
    for (const auto& step : steps) {
        // Shown again each step, so every Detect starts from a visible window.
        view->show();
        if (step.fallback) {
            form->ShowInputBox();
            form->q()->setText(u"xin chào"_s);
            // Return in the input box sends the typed phrase, and the test waits for the
            // translation window that it opens.
            QTest::keyClick(form->q(), Qt::Key_Return);
            ASSERT_TRUE(waitUntil([] { return form->translationWindow()->isVisible(); }));
        }
        form->RunCommand(u"Detect"_s);
        EXPECT_EQ(view->isVisible(), step.staysOpen) << step.fallback;
    }
    // Closed so the translation window does not stay open into the next test.
    form->translationWindow()->close();
    settings::WriteBool(settings::Key::UseGoogleTranslate, false);
}

// The switch moves the text to the translation window, whose switch-back
// brings it to the quick view again.
TEST_F(QuickViewTest, SwitchingToTheTranslationWindowAndBack)
{
    capture(u"xin chào"_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_TRUE(view && view->isVisible());
    // The reference service answers "hello" for this source.
    EXPECT_EQ(view->meaningText(), u"hello"_s);
    QDir().mkpath(QStringLiteral(MIVO_UI_SCREENSHOT_DIR));
    EXPECT_TRUE(view->grab().save(QStringLiteral(MIVO_UI_SCREENSHOT_DIR) + u"/quick-view.png"_s));

    QTest::mouseClick(control<QLabel>(view, u"ImageSwitch"_s), Qt::LeftButton);
    TfrmWordDesc* translation = form->translationWindow();
    // The switch hides the quick view and turns mini mode off.
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(settings::MiniTranslate());
    ASSERT_TRUE(waitUntil([&] { return translation->isVisible(); }));
    // The page address asks for Vietnamese into English.
    EXPECT_TRUE(translation->pageAddress().toString().contains(u"sl=vi&tl=en"_s));

    auto* back = control<QLabel>(translation, u"ImageSwitch"_s);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    // Switching back hides the translation window and brings back the same source and meaning.
    EXPECT_FALSE(translation->isVisible());
    EXPECT_TRUE(settings::MiniTranslate());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->sourceText(), u"xin chào"_s);
    EXPECT_EQ(view->meaningText(), u"hello"_s);
    // The main definition window has no switch-back.
    EXPECT_FALSE(control<QLabel>(form->definitionWindow(), u"ImageSwitch"_s)->isVisible());
}

TEST_F(QuickViewTest, TraTatLooksUpTheSourcesUnknownWords)
{
    capture(u"the house and the horse"_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_TRUE(view && view->isVisible());
    // The multi-word button hands the whole source to the definition window.
    QTest::mouseClick(control<QPushButton>(view, u"btnMultiSearch"_s), Qt::LeftButton);
    TfrmWordDesc* desc = form->definitionWindow();
    // The window must be both shown and in multi-word mode.
    ASSERT_TRUE(waitUntil([&] { return desc->isVisible() && desc->mode() == kModeMultiWord; }));
    EXPECT_EQ(form->PendingMultiWordText, u"the house and the horse"_s);
    // Closed so it does not stay open into the next test.
    desc->close();
}

// The pane switches: hiding the source leaves the tool row, hiding the
// meaning gives the stored height back; both are remembered.
TEST_F(QuickViewTest, PaneSwitchesHideAndShowThePanes)
{
    capture(u"xin chào"_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_TRUE(view && view->isVisible());
    auto* source = control<QWidget>(view, u"PanelSource"_s);
    auto* meaning = control<QWidget>(view, u"PanelMeaning"_s);

    // Hiding the source leaves the header and the 26 px tool row, so the window shrinks to exactly
    // that height.
    view->HideSource(true);
    EXPECT_FALSE(settings::ShowSource());
    EXPECT_FALSE(source->isVisible());
    EXPECT_EQ(view->height(), kQuickViewHeader + 26);
    view->HideSource(false);
    EXPECT_TRUE(source->isVisible());

    view->HideMeaning(true);
    EXPECT_FALSE(settings::ShowMeaning());
    EXPECT_FALSE(meaning->isVisible());
    // With only the meaning hidden, the window goes back to the stored height.
    EXPECT_EQ(view->height(), settings::QuickViewHeight());
    // Computed while the meaning is hidden, from the heights both panels keep while not shown.
    const int shown = kQuickViewHeader + 26 + source->height() + meaning->height();
    view->HideMeaning(false);
    EXPECT_TRUE(settings::ShowMeaning());
    EXPECT_TRUE(meaning->isVisible());
    EXPECT_EQ(view->meaningText(), u"hello"_s);
    // Showing the meaning again restores the full height and the same text.
    EXPECT_EQ(view->height(), shown);
}

// Close (the image) ends a reading of any slot.
TEST_F(QuickViewTest, ClosingStopsTheVoices)
{
    if (!canSpeak())
        GTEST_SKIP() << "no flite voice or sound output: " << pulse->failure().toStdString();
    // Long enough that the reading is still going on when Detect runs and when the window is
    // closed.
    capture(u"The quick brown fox jumps over the lazy dog. It jumps again and again, all "
            u"afternoon long, until the dog wakes up and the fox runs home."_s);
    form->RunCommand(u"Select"_s);
    TFormQuickView* view = form->quickViewWindow();
    ASSERT_TRUE(view && view->isVisible());
    settings::SetVoice(3, voices->displayNames().value(0));
    view->SlotClick(3);
    // ASSERT, since the checks that follow mean nothing without a running reading.
    ASSERT_TRUE(view->slotSpeaking());
    // "Detect" leaves a reading window alone.
    form->RunCommand(u"Detect"_s);
    EXPECT_TRUE(view->isVisible());
    QTest::mouseClick(control<QLabel>(view, u"ImageClose"_s), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->slotSpeaking());
    EXPECT_TRUE(waitUntil([] { return !voices->isSpeaking(); }));
    settle();
    // true here means the reading was cut off by the close rather than reaching its end.
    EXPECT_TRUE(voices->speakingStopped());
    settings::SetVoice(3, QString());
}

} // namespace
