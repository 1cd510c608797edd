/*
 * ReadGestureSettings is checked against the Mivo.ini of a temporary program folder. It is read
 * once before the file exists, giving the defaults, and once after keys are written the way the
 * main program writes them.
 */
#include "helper/gestureSettings.h"
#include "config/programFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace mivo;

namespace {

// The keys as the main program writes them, Booleans as -1 and 0.
TEST(GestureSettingsTest, ReadsThePreferencesOfTheProgramFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The reader looks in the folder set here. It is cleared again at the end so that no later
    // test reads from this folder after QTemporaryDir has deleted it.
    SetProgramFolder(dir.path());

    const GestureSettings defaults = ReadGestureSettings();
    EXPECT_TRUE(defaults.hotKeyEnabled);
    EXPECT_TRUE(defaults.doubleCtrl);
    EXPECT_TRUE(defaults.ctrlRightClick);
    EXPECT_FALSE(defaults.doubleClick);
    EXPECT_FALSE(defaults.selection);
    EXPECT_EQ(defaults.keyToggle, 0);
    EXPECT_EQ(defaults.mivoToggle, 3);
    EXPECT_EQ(defaults.miniToggle, 0);

    QFile ini(dir.filePath(QStringLiteral("Mivo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The Booleans are -1 for true and 0 for false. GoogleTranslateEnabled is 0 here while
    // QuickRead is -1, so the selection check below shows that QuickRead is enough on its own.
    ini.write("[Preferences]\r\nHotKeyEnabled=0\r\nDoubleCtrlEnabled=0\r\n"
              "CtrlRightMouseEnabled=0\r\nDoubleClickEnabled=-1\r\nGoogleTranslateEnabled=0\r\n"
              "QuickRead=-1\r\nKeyToggle=2\r\nMivoToggle=4\r\nMiniTranslateToggle=6\r\n");
    ini.close();

    const GestureSettings read = ReadGestureSettings();
    EXPECT_FALSE(read.hotKeyEnabled);
    EXPECT_FALSE(read.doubleCtrl);
    EXPECT_FALSE(read.ctrlRightClick);
    EXPECT_TRUE(read.doubleClick);
    EXPECT_TRUE(read.selection); // QuickRead alone turns the selection gesture on
    EXPECT_EQ(read.keyToggle, 2);
    EXPECT_EQ(read.mivoToggle, 4);
    EXPECT_EQ(read.miniToggle, 6);
    SetProgramFolder(QString());
}

} // namespace
