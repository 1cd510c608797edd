/*
 * Drives the preferences window with real mouse clicks on spin-box arrows, check boxes, hotkey
 * radio groups, the autostart box, the offline-sound box, the colours window and the data-folder
 * picker. After each change it checks the key read back from the settings file, the state the
 * control shows and, where there is one, the copy held in settings::Display. Most tests write
 * Mivo.ini, open a tab, act, then close and reopen to see the window refill from the file. Damaged
 * or read-only settings files and unusable folders are checked to produce recorded messages and
 * leave state unchanged.
 */
#include "prefsWindowFixture.h"

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::kCorrupt;
using mivo::test::PrefsWindowTest;
using mivo::test::ReferenceServiceProcess;

namespace {

// Each number: its arrows write the key at once within the range and step.
TEST_F(PrefsWindowTest, ArrowsWriteTheirNumbersWithinRangeAndStep)
{
    // The case table traces the limits: FontSize 295 up gives 300 and 300 up stays 300, 100 down
    // gives 95 and 50 down stays 50, so it runs 50 to 300 in steps of 5; FormAlpha 0 up gives 10
    // and 90 is its top.
    struct Case
    {
        const char* control;
        const char* key;
        int before;
        bool up;
        int after;
    };
    const Case cases[] = {
        {"EditFontSize", "FontSize", 295, true, 300},
        {"EditFontSize", "FontSize", 300, true, 300},
        {"EditFontSize", "FontSize", 100, false, 95},
        {"EditFontSize", "FontSize", 50, false, 50},
        {"EditAutoSuggest", "AutoTotal", 999, true, 999},
        {"EditAutoSuggest", "AutoTotal", 2, false, 2},
        {"EditAutoSuggest", "AutoTotal", 10, true, 11},
        {"EditFuzzy", "FuzzyTotal", 32000, true, 32000},
        {"EditFuzzy", "FuzzyTotal", 0, false, 0},
        {"EditFormAlpha", "FormAlpha", 0, true, 10},
        {"EditFormAlpha", "FormAlpha", 90, true, 90},
        {"EditFormDescAlpha", "FormDescAlpha", 40, false, 30},
        {"EditMultiSearchTimeBetween", "MultiSearchTimeBetween", 60, true, 60},
        {"EditMultiSearchTimeBetween", "MultiSearchTimeBetween", 1, false, 1},
        {"EditMultiSearchTimeBetween", "MultiSearchTimeBetween", 5, true, 6},
    };
    // One form serves every case, so the check of c.before shows that reopening takes the value
    // just written to the file.
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.before));
        // Only this key is written; every other key keeps its default.
        writeIni("[Preferences]\n" + QByteArray(c.key) + "=" + QByteArray::number(c.before) + "\n");
        open(TPrefForm::GeneralTab);
        auto* spin = control<PrefSpinBox>(QString::fromLatin1(c.control));
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value(), c.before);
        clickArrow(spin, c.up);
        // Reading the file straight after the click shows the value is written at once, with no
        // closing or confirming.
        EXPECT_EQ(stored(key), QString::number(c.after));
        EXPECT_EQ(spin->value(), c.after);
        // Held for the pages and the input box of this session as well.
        if (key == u"FontSize"_s) {
            EXPECT_EQ(settings::Display().fontSize, c.after);
        }
        if (key == u"FormAlpha"_s) {
            EXPECT_EQ(settings::Display().formAlpha, c.after);
        }
    }
}

TEST_F(PrefsWindowTest, ATypedExhaustiveLimitIsSavedByTheArrowsOnly)
{
    // Typing 500 leaves the file at 100; the next up arrow writes 501, so the typed text becomes
    // the value the arrow steps from.
    writeIni("[Preferences]\nFuzzyTotal=100\n");
    open(TPrefForm::GeneralTab);
    auto* fuzzy = control<PrefSpinBox>(u"EditFuzzy"_s);
    ASSERT_NE(fuzzy, nullptr);
    auto* edit = fuzzy->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    click(edit);
    edit->selectAll();
    QTest::keyClicks(edit, u"500"_s);
    EXPECT_EQ(stored(u"FuzzyTotal"_s), u"100"_s);
    clickArrow(fuzzy, true);
    EXPECT_EQ(stored(u"FuzzyTotal"_s), u"501"_s);
}

// Each check box: a click writes its new state; the file is read back.
TEST_F(PrefsWindowTest, CheckBoxesWriteTheirKeys)
{
    struct Case
    {
        const char* control;
        const char* key;
        int tab;
    };
    const Case cases[] = {
        {"ChkBoxMultiDisplayWord", "MultiDisplayWord", TPrefForm::GeneralTab},
        {"chkBoxUseGoogleTranslate", "UseGoogleTranslate", TPrefForm::GeneralTab},
        {"chkBoxOptimizedMode", "OptimizedMode", TPrefForm::GeneralTab},
        {"CheckBoxAutoPronounce", "AutoPronounce", TPrefForm::GeneralTab},
        {"CheckBoxSoundLoop", "SoundLoop", TPrefForm::GeneralTab},
        {"CheckBoxPravoRightAway", "PravoRightAway", TPrefForm::MiscTab},
        {"CheckBoxQuickRead", "QuickRead", TPrefForm::MiscTab},
        {"CheckBoxAutoRead", "AutoRead", TPrefForm::MiscTab},
        {"CheckBoxLoopRead", "LoopRead", TPrefForm::MiscTab},
        {"CheckBoxHighlightRead", "HighlightRead", TPrefForm::MiscTab},
    };
    // Each box is tried from both states; the file stores true as "-1" and false as "0".
    for (const bool start : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.control) + (start ? " from on" : " from off"));
            // Read now off, unless it is the box under test: the reading boxes work.
            const QByteArray line = QByteArray(c.key) + "=" + (start ? "-1" : "0") + "\n";
            // For QuickRead started on, the file holds "QuickRead=-1" followed by "QuickRead=0",
            // and the box still shows checked, so the first occurrence of a key is the one read.
            writeIni("[Preferences]\n" + line + "QuickRead=0\n");
            open(c.tab);
            auto* box = control<QCheckBox>(QString::fromLatin1(c.control));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isChecked(), start);
            clickIndicator(box);
            EXPECT_EQ(stored(QString::fromLatin1(c.key)), start ? u"0"_s : u"-1"_s);
            EXPECT_EQ(box->isChecked(), !start);
        }
    }
    // The last case run is HighlightRead going from on to off, so its held copy ends false.
    EXPECT_FALSE(settings::Display().highlightRead); // its held copy follows
    // None of these boxes touches the hook helper, unlike the hotkey choices.
    EXPECT_EQ(restarts, 0);
}

TEST_F(PrefsWindowTest, ReadNowDisablesTheThreeReadingBoxes)
{
    writeIni("[Preferences]\nQuickRead=0\n");
    open(TPrefForm::MiscTab);
    auto* quick = control<QCheckBox>(u"CheckBoxQuickRead"_s);
    const QList<QCheckBox*> dependent = {control<QCheckBox>(u"CheckBoxAutoRead"_s),
                                         control<QCheckBox>(u"CheckBoxLoopRead"_s),
                                         control<QCheckBox>(u"CheckBoxHighlightRead"_s)};
    for (QCheckBox* box : dependent)
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    // Turning QuickRead on writes "-1" and disables the three dependent boxes; the second click
    // turns it off again and enables them.
    clickIndicator(quick);
    EXPECT_EQ(stored(u"QuickRead"_s), u"-1"_s);
    for (QCheckBox* box : dependent)
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    clickIndicator(quick);
    for (QCheckBox* box : dependent)
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();

    // Filled from the file on opening as well.
    form->close();
    writeIni("[Preferences]\nQuickRead=-1\n");
    open(TPrefForm::MiscTab);
    for (QCheckBox* box : dependent)
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
}

// Each case names the two other buttons of its group, which must end unchecked; e.g. KeyF10 writes
// MivoToggle=4.
TEST_F(PrefsWindowTest, HotkeyChoicesWriteTheirKeyAndRestartTheHelper)
{
    struct Case
    {
        const char* button;
        const char* key;
        int value;
        const char* others[2];
    };
    const Case cases[] = {
        {"KeyF10", "MivoToggle", 4, {"KeyAltSpace", "KeyNoneInputBox"}},
        {"KeyNoneInputBox", "MivoToggle", 0, {"KeyAltSpace", "KeyF10"}},
        {"KeyAltSpace", "MivoToggle", 3, {"KeyF10", "KeyNoneInputBox"}},
        {"KeyShiftdup", "KeyToggle", 1, {"KeyF9", "KeyNoneQuickLookup"}},
        {"KeyF9", "KeyToggle", 2, {"KeyShiftdup", "KeyNoneQuickLookup"}},
        {"KeyNoneQuickLookup", "KeyToggle", 0, {"KeyShiftdup", "KeyF9"}},
        {"KeyCtrlBacktick", "MiniTranslateToggle", 5, {"KeyAltF9", "KeyNoneMiniTranslate"}},
        {"KeyAltF9", "MiniTranslateToggle", 6, {"KeyCtrlBacktick", "KeyNoneMiniTranslate"}},
        {"KeyNoneMiniTranslate", "MiniTranslateToggle", 0, {"KeyCtrlBacktick", "KeyAltF9"}},
    };
    // An empty section leaves every hotkey group at its default before the first click.
    writeIni("[Preferences]\n");
    open(TPrefForm::MiscTab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = restarts;
        auto* radio = control<QRadioButton>(QString::fromLatin1(c.button));
        ASSERT_NE(radio, nullptr);
        clickIndicator(radio);
        EXPECT_EQ(stored(QString::fromLatin1(c.key)), QString::number(c.value));
        // Each choice restarts the helper exactly once, counted from the value before the click.
        EXPECT_EQ(restarts, before + 1);
        EXPECT_TRUE(radio->isChecked());
        for (const char* other : c.others)
            EXPECT_FALSE(control<QRadioButton>(QString::fromLatin1(other))->isChecked());
    }
    // Shown again, the groups come from the file.
    form->close();
    // 4, 0 and 6 are the values the table above writes for KeyF10, KeyNoneQuickLookup and
    // KeyAltF9.
    writeIni("[Preferences]\nMivoToggle=4\nKeyToggle=0\nMiniTranslateToggle=6\n");
    open(TPrefForm::MiscTab);
    for (const char* name : {"KeyF10", "KeyNoneQuickLookup", "KeyAltF9"})
        EXPECT_TRUE(control<QRadioButton>(QString::fromLatin1(name))->isChecked()) << name;
}

TEST_F(PrefsWindowTest, StartWithTheDesktopWritesAndRemovesTheAutostartEntry)
{
    // On by default, but nothing starts the program yet: the box says so.
    writeIni("[Preferences]\nAutoStart=-1\n");
    open(TPrefForm::GeneralTab);
    auto* box = control<QCheckBox>(u"chkboxAutoStart"_s);
    ASSERT_NE(box, nullptr);
    const QString entry = AutostartEntryPath();
    // Confirms the entry path follows the XDG_CONFIG_HOME set in SetUp, so the test stays inside
    // the temporary folder.
    ASSERT_TRUE(entry.startsWith(config.path()));
    // The box shows whether the entry exists, not the "-1" in the file.
    EXPECT_FALSE(box->isChecked());

    clickIndicator(box);
    // The key was already "-1", so only the new entry file changes here.
    EXPECT_EQ(stored(u"AutoStart"_s), u"-1"_s);
    EXPECT_TRUE(box->isChecked());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              AutostartEntryText(fx->programFolder() + u"mivh"_s, ProgramFolder()));
    file.close();

    clickIndicator(box);
    EXPECT_EQ(stored(u"AutoStart"_s), u"0"_s);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // An autostart folder that cannot be made: said, the setting switched anyway.
    fx->writeRawFile(u"blocker"_s, "a file");
    // XDG_CONFIG_HOME now names a regular file, so no autostart folder can be made beneath it; the
    // message that follows shows the entry path is worked out again at click time.
    qputenv("XDG_CONFIG_HOME", (fx->root() + u"blocker"_s).toUtf8());
    clickIndicator(box);
    // The key becomes "-1" even though the box stays unchecked and one message is shown.
    EXPECT_EQ(stored(u"AutoStart"_s), u"-1"_s);
    EXPECT_FALSE(box->isChecked());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              u"Không thể tạo mục Autostart để Mivo khởi động cùng Linux!"_s);
}

TEST_F(PrefsWindowTest, OfflineSoundControlsFollowTheFile)
{
    writeIni("[Preferences]\n");
    open(TPrefForm::GeneralTab);
    auto* download = control<QPushButton>(u"btnDownloadSoundUS"_s);
    auto* offline = control<QCheckBox>(u"CheckBoxSoundOffline"_s);
    ASSERT_TRUE(download && offline);
    EXPECT_TRUE(download->isVisible());
    EXPECT_FALSE(offline->isVisible());
    EXPECT_FALSE(control<QProgressBar>(u"ProgressBar1"_s)->isVisible());
    EXPECT_FALSE(control<QLabel>(u"LabelPercentDownload"_s)->isVisible());

    form->close();
    // Only the file name of the US sound store is used, placed in the program folder with
    // arbitrary contents, so it is the file's presence that swaps the download button for the
    // offline box.
    fx->writeRawFile(inProgramFolder(QFileInfo(SoundFileName(u"us"_s)).fileName()), "sound store");
    open(TPrefForm::GeneralTab);
    EXPECT_FALSE(download->isVisible());
    EXPECT_TRUE(offline->isVisible());
    EXPECT_TRUE(offline->isChecked());
    clickIndicator(offline);
    // The click leaves the box checked and adds exactly one warning status.
    EXPECT_TRUE(offline->isChecked());
    ASSERT_EQ(dialogs.statuses.size(), 1);
    EXPECT_EQ(dialogs.statuses[0].tone, StatusTone::Warning);
    EXPECT_TRUE(dialogs.statuses[0].text.startsWith(u"Bạn đã tải về file âm thanh."_s));
}

// Damaged settings files: the window shows what the program uses and nothing
// crashes; a file that cannot be read at all is reported.
TEST_F(PrefsWindowTest, BadSettingsFilesShowWhatTheProgramUses)
{
    using settings::Key;
    // Empty content means Mivo.ini is made a folder; corrupt means exactly one plain message with
    // kCorrupt is expected.
    struct Case
    {
        const char* name;
        QByteArray content; // empty: Mivo.ini is a folder
        bool corrupt;
        int fontSize, autoTotal, fuzzy;
    };
    // The first case's out-of-range values land on the limits the arrow test found (300, 2,
    // 32000), and the non-numeric FormAlpha falls back to its default.
    const Case cases[] = {
        {"garbage, broken UTF-8, values out of range",
         "garbage line\n\xff\xfe\xc3(\n[Pref\nFontSize=70\n[Preferences]\n=\nFontSize=999999\n"
         "AutoTotal=-5\nFuzzyTotal=999999999\nFormAlpha=\xff\n",
         false, 300, 2, 32000},
        {"numbers beyond 64 bits", "[Preferences]\nFontSize=99999999999999999999999\n", false,
         settings::DefaultInt(Key::FontSize), settings::DefaultInt(Key::AutoTotal),
         settings::DefaultInt(Key::FuzzyTotal)},
        {"saved as UTF-16", QByteArray("[\0P\0r\0e\0f\0]\0\n\0", 16), true,
         settings::DefaultInt(Key::FontSize), settings::DefaultInt(Key::AutoTotal),
         settings::DefaultInt(Key::FuzzyTotal)},
        {"a folder named Mivo.ini", QByteArray(), true, settings::DefaultInt(Key::FontSize),
         settings::DefaultInt(Key::AutoTotal), settings::DefaultInt(Key::FuzzyTotal)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        // writeIni cannot make a folder, so the folder case removes the file, creates a directory
        // at the settings path and loads directly.
        if (c.content.isEmpty()) {
            QFile::remove(SettingsFilePath());
            ASSERT_TRUE(QDir().mkpath(SettingsFilePath()));
            settings::LoadDisplaySettings();
        } else {
            writeIni(c.content);
        }
        open(TPrefForm::GeneralTab);
        EXPECT_EQ(control<PrefSpinBox>(u"EditFontSize"_s)->value(), c.fontSize);
        EXPECT_EQ(control<PrefSpinBox>(u"EditAutoSuggest"_s)->value(), c.autoTotal);
        EXPECT_EQ(control<PrefSpinBox>(u"EditFuzzy"_s)->value(), c.fuzzy);
        EXPECT_EQ(control<PrefSpinBox>(u"EditFormAlpha"_s)->value(),
                  settings::DefaultInt(Key::FormAlpha));
        if (c.corrupt) {
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Plain);
            EXPECT_EQ(dialogs.messages[0].text, kCorrupt);
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty());
        }
        // Switching to the second tab makes its controls load from the same bad file as well.
        form->TabControlChange(TPrefForm::MiscTab); // the second tab fills as well
        form->close();
        // Removes a folder left by the folder case, so later cases and tests start without it.
        QDir(SettingsFilePath()).removeRecursively();
    }
}

// A settings file no one may write (a link to a read-only kernel file, so the
// test holds for root as well): every control says so and shows the file's value.
TEST_F(PrefsWindowTest, AReadOnlySettingsFileIsReportedAndNothingPretendsToBeSaved)
{
    QFile::remove(SettingsFilePath());
    // Writes to this link fail for every user; LoadDisplaySettings reads the file through it.
    ASSERT_TRUE(QFile::link(u"/proc/version"_s, SettingsFilePath()));
    settings::LoadDisplaySettings();
    open(TPrefForm::GeneralTab);
    auto* box = control<QCheckBox>(u"CheckBoxSoundLoop"_s);
    const bool before = box->isChecked();
    clickIndicator(box);
    EXPECT_EQ(box->isChecked(), before);
    auto* size = control<PrefSpinBox>(u"EditFontSize"_s);
    const int sizeBefore = size->value();
    clickArrow(size, true);
    EXPECT_EQ(size->value(), sizeBefore);
    // One read-only error per attempted change, the check box and the arrow each, and neither
    // control changed.
    ASSERT_EQ(dialogs.messages.size(), 2);
    for (const auto& message : dialogs.messages) {
        EXPECT_EQ(message.kind, MessageKind::Error);
        EXPECT_TRUE(message.text.contains(u"chỉ đọc"_s)) << message.text.toStdString();
    }
    // Still a link, so no write replaced it with a regular file.
    EXPECT_TRUE(QFileInfo(SettingsFilePath()).isSymLink());
}

TEST_F(PrefsWindowTest, HelpLinkOpensTheVendorsDataFolderPage)
{
    // The recorder installed by open catches the URL, so nothing is sent to this address.
    writeIni("[Settings]\nServiceUrl=http://127.0.0.1:9/\n");
    open(TPrefForm::MiscTab);
    click(control<QLabel>(u"LabelDataDirHelpLink"_s));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(VendorService::FromSettings().dataDirectoryHelpUrl()));
    // The help URL is the ServiceUrl base with "addon/mivo.php?type=datadir_help" appended.
    EXPECT_EQ(opened[0].toString(), u"http://127.0.0.1:9/addon/mivo.php?type=datadir_help"_s);
}

// The colours window with the real colour dialog: preset to the panel's
// colour, the choice written as hex, held for the session and shown on the
// window's own preview page; cancelling changes nothing.
TEST_F(PrefsWindowTest, ColoursAreWrittenAndShownOnThePreviewPage)
{
    // MeaningColor 112233 is hex for 17, 34, 51, the rgb value expected on the preview page below.
    writeIni("[Preferences]\nMeaningColor=112233\nExampleColor=445566\nMeaningBold=0\n");
    open(TPrefForm::GeneralTab);
    click(control<QWidget>(u"ImageChangeColor"_s));
    TFormColor* colors = form->colorWindow();
    ASSERT_NE(colors, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(colors));
    // The colours window is placed at a position worked out from the preferences window's frame.
    EXPECT_EQ(colors->pos(), ColorWindowPosition(form->frameGeometry()));
    QSignalSpy changed(colors, &TFormColor::colorsChanged);

    // Answers the next colour dialog with answer (nothing: Cancel); records its preset.
    QColor preset;
    // Scheduled before the click, because the click does not return until the modal colour dialog
    // is answered; the zero-delay timer fires inside the dialog's own event loop, where the dialog
    // is the active modal widget.
    const auto answerDialog = [&](std::optional<QColor> answer) {
        QTimer::singleShot(0, [&preset, answer] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            preset = dialog->currentColor();
            if (answer) {
                dialog->setCurrentColor(*answer);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    };
    const auto pageColor = [&](const QString& selector, const QString& property) {
        // Waits for the preview before every query, so a check never reads a page that is still
        // loading.
        EXPECT_TRUE(test::waitUntil([&] { return colors->previewReady(); }));
        return test::runScript(colors->preview()->page(),
                               u"getComputedStyle(document.querySelector('"_s + selector +
                                   u"')).getPropertyValue('"_s + property + u"')"_s)
            .toString();
    };
    EXPECT_EQ(pageColor(u".sml p"_s, u"color"_s), u"rgb(17, 34, 51)"_s);

    struct Case
    {
        TFormColor::Row row;
        const char* key;
        QColor before;
        QColor chosen;
        const char* selector;
    };
    // The third key is not in the file, so its expected preset is the default colour converted
    // through hex.
    const Case cases[] = {
        {TFormColor::Meaning, "MeaningColor", QColor(0x11, 0x22, 0x33), QColor(200, 10, 120),
         ".sml p"},
        {TFormColor::Example, "ExampleColor", QColor(0x44, 0x55, 0x66), QColor(1, 2, 255),
         ".sml b"},
        {TFormColor::MeaningExample, "MeaningExampleColor",
         QColor(QChar(u'#') +
                ColorToHex(settings::DefaultColor(settings::Key::MeaningExampleColor))),
         QColor(0, 160, 0), ".sml span"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        const QString before = stored(key);
        // Cancel first: the dialog must open on the current colour and the file must stay as it
        // was.
        answerDialog(std::nullopt);
        click(colors->panel(c.row));
        EXPECT_EQ(preset, c.before);
        EXPECT_EQ(stored(key), before);

        answerDialog(c.chosen);
        click(colors->panel(c.row));
        // The expected text is built with the program's own MakeColor and ColorToHex, so the test
        // fixes no byte order of its own.
        const QString hex =
            ColorToHex(MakeColor(c.chosen.red(), c.chosen.green(), c.chosen.blue()));
        EXPECT_EQ(stored(key), hex);
        EXPECT_EQ(colors->panel(c.row)->palette().color(QPalette::Window), c.chosen);
        EXPECT_EQ(
            pageColor(QString::fromLatin1(c.selector), u"color"_s),
            u"rgb(%1, %2, %3)"_s.arg(c.chosen.red()).arg(c.chosen.green()).arg(c.chosen.blue()));
    }
    // The Meaning row was last set to 200, 10, 120; the three signals match the three accepted
    // choices, so a cancel emits none.
    EXPECT_EQ(settings::Display().meaningColor, MakeColor(200, 10, 120));
    EXPECT_EQ(changed.size(), 3);

    // The bold box writes "-1", updates the held copy and renders the meaning text at weight 700.
    clickIndicator(colors->boldBox(TFormColor::Meaning));
    EXPECT_EQ(stored(u"MeaningBold"_s), u"-1"_s);
    EXPECT_TRUE(settings::Display().meaningBold);
    EXPECT_EQ(pageColor(u".sml p"_s, u"font-weight"_s), u"700"_s);

    // The folder is made first because saving an image does not create folders.
    QDir().mkpath(test::PageHarness::screenshotFolder());
    EXPECT_TRUE(
        colors->grab().save(test::PageHarness::screenshotFolder() + u"/colors-window.png"_s));

    // Closing the preferences closes the colours window.
    form->close();
    EXPECT_FALSE(colors->isVisible());
}

// Data folder moves through the window, over the real stores.
TEST_F(PrefsWindowTest, DataFolderMovesKeepAHistoryFoundThereAndRefuseBadTargets)
{
    writeIni("[Preferences]\n");
    open(TPrefForm::MiscTab);
    auto* field = control<QLineEdit>(u"EditDataDir"_s);
    // With no DataDir key the field shows the program folder.
    EXPECT_EQ(field->text(), ProgramFolder());

    // A folder no one can write: said, nothing changes.
    dialogs.folderAnswer = u"/proc/"_s;
    click(control<QPushButton>(u"BtnDataDir"_s));
    ASSERT_EQ(dialogs.messages.size(), 1);
    // /proc/ cannot hold the new Mivo/dic folder: one message, the field and the DataDir key
    // untouched, and the word store still under the program folder.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(u"Không thể tạo thư mục /proc/Mivo/dic"_s));
    EXPECT_EQ(field->text(), ProgramFolder());
    EXPECT_EQ(stored(u"DataDir"_s), u"(absent)"_s);
    EXPECT_EQ(QFileInfo(stores->nodes().fileName()).absolutePath() + u'/',
              ProgramFolder() + u"dic/"_s);

    // A folder that already holds a history: it is kept and used.
    const QString chosen = fx->root() + u"Sync/"_s;
    const QString target = chosen + u"Mivo/dic/"_s;
    QDir().mkpath(target);
    // The copy is taken before the record below is added, so the history placed at the target does
    // not hold that record.
    ASSERT_TRUE(QFile::copy(HistoryFileName(), target + u"history.dat"_s));
    THistoryRec rec;
    rec.title = u"house"_s;
    rec.dic_name = u"AVA"_s;
    rec.learned = u"chưa"_s;
    stores->histories().AddHistory(rec).id;
    const qint64 programHistory = stores->histories().MaxHistoryId();
    ASSERT_GT(programHistory, 0);

    dialogs.messages.clear();
    dialogs.folderAnswer = chosen;
    QSignalSpy moved(form.get(), &TPrefForm::dataDirectoryMoved);
    click(field); // a click on the field chooses as the button does
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(field->text(), chosen);
    EXPECT_EQ(stored(u"DataDir"_s), chosen);
    EXPECT_EQ(GetDataDirectory(), chosen + u"Mivo/"_s);
    EXPECT_EQ(stores->nodes().fileName(), target + u"mivo.dic"_s);
    // A maximum id of 0 shows the history already at the target was opened rather than replaced by
    // the program's copy, which holds the new record.
    EXPECT_EQ(stores->histories().MaxHistoryId(), 0); // the kept one, not the copy
    // Each of these stores is present as a file in the new folder after the move.
    for (const QString& file : {u"mivo.dic"_s, u"AVA.dic"_s, u"Learned.dat"_s, u"Vocabulary.dat"_s})
        EXPECT_TRUE(QFileInfo(target + file).isFile()) << file.toStdString();
    TNodeRec found;
    // A lookup over the moved word store still finds the AVA entry.
    LookupAuto(stores->nodes(), u"house"_s, found);
    EXPECT_EQ(found.title, u"house"_s);
    ASSERT_FALSE(dialogs.statuses.isEmpty());
    EXPECT_EQ(dialogs.statuses.last().tone, StatusTone::Success);
}

TEST_F(PrefsWindowTest, ScreenshotsOfBothTabs)
{
    writeIni("[Preferences]\n");
    QDir().mkpath(test::PageHarness::screenshotFolder());
    for (const int tab : {TPrefForm::GeneralTab, TPrefForm::MiscTab}) {
        open(tab);
        // Screenshot names number the tabs from tab + 1.
        const QString path =
            test::PageHarness::screenshotFolder() + u"/preferences-tab%1.png"_s.arg(tab + 1);
        EXPECT_TRUE(
            control<QWidget>(tab == TPrefForm::GeneralTab ? u"PanelGeneral"_s : u"PanelMisc"_s)
                ->isVisible());
        EXPECT_TRUE(form->grab().save(path));
    }
}

} // namespace
