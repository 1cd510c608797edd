/*
 * Sets up, for each preferences-window test, an XDG config folder of its own, a fixture program
 * folder holding two dictionaries and the user files, and the opened stores. A test writes
 * Mivo.ini with writeIni, opens a tab with open, works the controls with the click helpers and
 * reads keys back from disk with stored. The form is built on the first open and kept for the rest
 * of the test. Its helper restart, helper path and URL opener are swapped for recorders, so
 * restarts and opened links can be counted. TearDown releases the form before the stores, then
 * clears the process-wide dictionary list and display settings.
 */
#pragma once

// The program folder, settings file and stores the preferences tests share.

#include "fixtureBuilder.h"
#include "recordingDialogs.h"
#include "referenceServiceProcess.h"

#include "config/colors.h"
#include "config/dataDirectory.h"
#include "config/iniFile.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "config/transparency.h"
#include "net/vendorService.h"
#include "platform/autostartEntry.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/lookup.h"
#include "store/soundDatabase.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/prefs/frmColor.h"
#include "ui/prefs/frmPref.h"
#include "ui/prefs/prefSpinBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "pageHarness.h"
#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace mivo::test {

using namespace Qt::StringLiterals;

// Compared whole, not as a prefix, against the message shown for an unreadable settings file.
inline const QString kCorrupt =
    u"The configuration file is corrupt. You may fix this by deleting the Mivo.ini file"_s;

// A fresh program folder per test ("AVA" with "house", "Cá nhân", empty user
// files), XDG_CONFIG_HOME in a folder of its own, and the window over the
// real stores. Restarts of the hook helper are counted.
class PrefsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        // Set before the stores or the form exist, so any path derived from XDG_CONFIG_HOME, such
        // as the autostart entry checked later, falls inside the temporary folder.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        // AVA is built in, comes first in order and carries the extra tables; "Cá nhân" follows it
        // with a single entry that has no body.
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s}},
                           .tables = test::KodauTable | test::IdiomsTable | test::WordFamiliesTable,
                           .built_in = 1,
                           .ord = 0});
        fx->addDictionary({.name = u"Cá nhân"_s, .entries = {{.title = u"nhà"_s}}, .ord = 1});
        fx->writeMainStore();
        stores = std::make_unique<Stores>();
        // On failure the first recorded dialog text is printed, so a store that fails to open says
        // why.
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok)
            << (dialogs.messages.isEmpty() ? std::string()
                                           : dialogs.messages[0].text.toStdString());
    }

    void TearDown() override
    {
        // The form was built over *stores and dialogs, so it goes first; the dictionary list and
        // display settings are process-wide and would otherwise carry into the next test.
        form.reset();
        stores.reset();
        DictionaryList().clear();
        settings::Display() = {};
        fx.reset();
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Mivo.ini holds exactly content; the start-up copy is read from it.
    void writeIni(const QByteArray& content)
    {
        // The old settings file is removed first, so the load that follows starts from the
        // program-folder copy just written and not from an earlier case's values;
        // ResetDataDirectory runs after the load, against the settings just read.
        QFile::remove(SettingsFilePath());
        fx->writeRawFile(inProgramFolder(u"Mivo.ini"_s), content);
        settings::LoadDisplaySettings();
        ResetDataDirectory();
    }

    // The path below the fixture's root of a file in the program folder.
    QString inProgramFolder(const QString& name) const
    {
        // Strips the root prefix, e.g. root "/tmp/x/" and program folder "/tmp/x/prog/" give
        // "prog/Mivo.ini"; this relies on the program folder starting with the root and ending in
        // a separator.
        return fx->programFolder().mid(fx->root().size()) + name;
    }

    QString stored(const QString& key)
    {
        // Reads the file on disk on every call, not the settings held in memory; "(absent)" is
        // what a missing key yields.
        return IniFile(SettingsFilePath()).readString(u"Preferences"_s, key, u"(absent)"_s);
    }

    void open(int tab)
    {
        // Built only once per test; later calls just switch tabs, so each reopen has to refill the
        // controls from the file.
        if (!form) {
            form = std::make_unique<TPrefForm>(*stores, dialogs);
            form->setHelperRestart([this] { ++restarts; });
            // The autostart test expects the entry text to be built from this same helper path.
            form->setHelperExecutable(fx->programFolder() + u"mivh"_s);
            form->setUrlOpener([this](const QUrl& url) { opened << url; });
        }
        form->ShowTab(tab);
        // A fatal assertion here returns from open only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    template <typename T> T* control(const QString& name)
    {
        T* found = form->findChild<T*>(name);
        // EXPECT rather than ASSERT: the missing name is recorded and null is returned, so a
        // caller needs its own ASSERT_NE before dereferencing.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // A click through the window, as the platform delivers it.
    static void click(QWidget* target, QPoint at = QPoint(-1, -1))
    {
        // (-1, -1) stands for "no point given" and means the centre of the target.
        if (at == QPoint(-1, -1))
            at = target->rect().center();
        QWidget* window = target->window();
        // The click is sent to the top-level window at the mapped point, so the platform's hit
        // testing picks the widget that receives it, as a real click would.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(window, at));
    }

    // Check boxes and radio buttons take clicks on their indicator and text
    // only, not on the empty width a layout gives them.
    static void clickIndicator(QAbstractButton* button)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option,
            button);
        click(button, indicator.center());
    }

    static void clickArrow(QSpinBox* spin, bool up)
    {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        // Both arrows and both step directions are declared, so the style returns the same
        // rectangle even when the value sits at a limit, which the clamping cases rely on.
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.buttonSymbols = spin->buttonSymbols();
        option.frame = spin->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect arrow = spin->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
        click(spin, arrow.center());
    }

    QTemporaryDir config;
    std::unique_ptr<FixtureBuilder> fx;
    std::unique_ptr<Stores> stores;
    RecordingDialogs dialogs;
    std::unique_ptr<TPrefForm> form;
    // Counts calls to the helper-restart hook that open installs.
    int restarts = 0;
    QList<QUrl> opened;
};

} // namespace mivo::test
