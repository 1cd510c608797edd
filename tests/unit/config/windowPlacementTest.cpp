/*
 * Checks how window placement is restored from and saved to the settings file for each mode.
 * RestoreWindowPlacement reads Left, Top, Width and Height from a section named by the caption
 * plus a mode suffix, and falls back value by value to defaults chosen by component name and mode.
 * A default Top is 50, and a default Left puts the right edge on the work area's right edge.
 * SaveWindowPlacement writes the four values to that same section. SavedPlacementSize and
 * ReadSavedWidth/ReadSavedHeight read sizes back from the file the fixture's writeIni, iniBytes
 * and SettingsFilePath share.
 */
#include "configFixture.h"

#include "config/preferences.h"
#include "config/windowPlacement.h"

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

class FakeWindow : public PlacementWindow
{
public:
    FakeWindow(QString caption, QString name)
        : m_caption(std::move(caption)), m_name(std::move(name))
    {
    }
    QString caption() const override { return m_caption; }
    QString componentName() const override { return m_name; }
    int left() const override { return x; }
    int top() const override { return y; }
    int width() const override { return w; }
    int height() const override { return h; }
    void setLeft(int value) override { x = value; }
    void setTop(int value) override { y = value; }
    void setWidth(int value) override { w = value; }
    void setHeight(int value) override { h = value; }
    // A fixed work area makes the expected default Left 1920 minus the width, e.g. 1920 - 550 =
    // 1370 for frmWordDesc in mode 0.
    int workAreaRight() const override { return 1920; }

    int x = 1, y = 1, w = 1, h = 1;

private:
    QString m_caption;
    QString m_name;
};

using WindowPlacementTest = test::ProgramFolderTest;

// Nothing is written, so every value is a default: MainForm keeps 840x390 in modes 0 and 3, while
// frmWordDesc changes size per mode and mode 7 matches mode 2.
TEST_F(WindowPlacementTest, DefaultsPerMode)
{
    const struct
    {
        QString name;
        int mode;
        int width;
        int height;
    } cases[] = {
        {u"MainForm"_s, 0, 840, 390},    {u"MainForm"_s, 3, 840, 390},
        {u"frmWordDesc"_s, 0, 550, 400}, {u"frmWordDesc"_s, 1, 550, 400},
        {u"frmWordDesc"_s, 2, 840, 390}, {u"frmWordDesc"_s, 3, 940, 490},
        {u"frmWordDesc"_s, 4, 500, 390}, {u"frmWordDesc"_s, 7, 840, 390},
    };
    for (const auto& c : cases) {
        FakeWindow window(u"MIVO Definition"_s, c.name);
        RestoreWindowPlacement(window, c.mode);
        EXPECT_EQ(window.w, c.width) << c.name.toStdString() << c.mode;
        EXPECT_EQ(window.h, c.height) << c.name.toStdString() << c.mode;
        EXPECT_EQ(window.x, 1920 - c.width) << c.name.toStdString() << c.mode;
        EXPECT_EQ(window.y, 50) << c.name.toStdString() << c.mode;
    }
}

TEST_F(WindowPlacementTest, RestoresFromTheSectionOfTheMode)
{
    // One section per mode suffix; the GOOGLE one is in lower case, so the caption must be matched
    // without regard to case.
    writeIni("[MIVO Definition]\nLeft=10\nTop=20\nWidth=600\nHeight=450\n"
             "[mivo definitionGOOGLE]\nLeft=11\nWidth=700\n"
             "[MIVO DefinitionMULTI_SEARCH]\nWidth=abc\nTop=x9\n"
             "[MIVO DefinitionGRAMMAR]\nHeight=-5\n");
    FakeWindow window(u"MIVO Definition"_s, u"frmWordDesc"_s);
    RestoreWindowPlacement(window, 1);
    EXPECT_EQ(std::tuple(window.x, window.y, window.w, window.h), std::tuple(10, 20, 600, 450));
    RestoreWindowPlacement(window, 2);
    // Mode 2 takes nothing from the plain section: its missing Top and Height fall back to 50 and
    // 390, not 20 and 450.
    EXPECT_EQ(std::tuple(window.x, window.y, window.w, window.h), std::tuple(11, 50, 700, 390));
    // A stored value that is not an integer gives the default; Left follows Width.
    RestoreWindowPlacement(window, 3);
    EXPECT_EQ(std::tuple(window.x, window.y, window.w, window.h),
              std::tuple(1920 - 940, 50, 940, 490));
    // A negative Height is still an integer and is kept; the missing Width gives 500, so Left
    // becomes 1920 - 500 = 1420.
    RestoreWindowPlacement(window, 4);
    EXPECT_EQ(std::tuple(window.x, window.y, window.w, window.h),
              std::tuple(1920 - 500, 50, 500, -5));
}

TEST_F(WindowPlacementTest, SavedSizeIsWhatARestoreWouldGive)
{
    writeIni("[MIVO Definition]\nWidth=600\nHeight=450\n"
             "[MIVO DefinitionMULTI_SEARCH]\nWidth=abc\n");
    const struct
    {
        QString name;
        int mode;
    } cases[] = {
        {u"frmWordDesc"_s, 1}, {u"frmWordDesc"_s, 2}, {u"frmWordDesc"_s, 3},
        {u"frmWordDesc"_s, 4}, {u"MainForm"_s, 3},
    };
    for (const auto& c : cases) {
        FakeWindow window(u"MIVO Definition"_s, c.name);
        RestoreWindowPlacement(window, c.mode);
        EXPECT_EQ(SavedPlacementSize(u"MIVO Definition"_s, c.name, c.mode),
                  QSize(window.w, window.h))
            << c.name.toStdString() << c.mode;
    }
    EXPECT_EQ(SavedPlacementSize(u"MIVO Definition"_s, u"frmWordDesc"_s, 1), QSize(600, 450));
    EXPECT_EQ(SavedPlacementSize(u"MIVO Definition"_s, u"frmWordDesc"_s, 3), QSize(940, 490));
}

TEST_F(WindowPlacementTest, WindowsThatAreNeverRestored)
{
    // Both sections hold a Left the windows could pick up, including an empty-named one matching
    // the empty caption, so the unchanged 1s show the restore was skipped.
    writeIni("[MIVO Definition]\nLeft=10\n[]\nLeft=10\n");
    FakeWindow second(u"MIVO Definition"_s, u"frmWordDesc_2"_s);
    RestoreWindowPlacement(second, 1);
    FakeWindow untitled(QString(), u"frmWordDesc"_s);
    RestoreWindowPlacement(untitled, 1);
    for (const FakeWindow* window : {&second, &untitled})
        EXPECT_EQ(std::tuple(window->x, window->y, window->w, window->h), std::tuple(1, 1, 1, 1));
}

// Each case starts from a removed file, so iniBytes holds exactly one section: MainForm and modes
// 0 and 1 use the caption alone, modes 2 to 4 add a suffix, mode 5 gets an empty name.
TEST_F(WindowPlacementTest, SavesToTheSectionOfTheMode)
{
    const struct
    {
        QString name;
        int mode;
        QString section;
    } cases[] = {
        {u"MainForm"_s, 4, u"MIVO Dictionary"_s},
        {u"frmWordDesc"_s, 0, u"MIVO Dictionary"_s},
        {u"frmWordDesc"_s, 1, u"MIVO Dictionary"_s},
        {u"frmWordDesc"_s, 2, u"MIVO DictionaryGOOGLE"_s},
        {u"frmWordDesc"_s, 3, u"MIVO DictionaryMULTI_SEARCH"_s},
        {u"frmWordDesc"_s, 4, u"MIVO DictionaryGRAMMAR"_s},
        {u"frmWordDesc"_s, 5, QString()},
    };
    for (const auto& c : cases) {
        QFile::remove(SettingsFilePath());
        FakeWindow window(u"MIVO Dictionary"_s, c.name);
        window.x = -20;
        window.y = 30;
        window.w = 400;
        window.h = 300;
        SaveWindowPlacement(window, c.mode);
        EXPECT_EQ(iniBytes(),
                  "[" + c.section.toUtf8() + "]\nLeft=-20\nTop=30\nWidth=400\nHeight=300\n")
            << c.name.toStdString() << c.mode;
    }
    // The last case, mode 5, left 400x300 under the empty-named section, which these reads with an
    // empty caption find.
    EXPECT_EQ(ReadSavedWidth(QString()), 400);
    EXPECT_EQ(ReadSavedHeight(QString()), 300);
}

// Width and height stay 1; none of these makes SaveWindowPlacement create the file: zero Left or
// Top, MainForm at -1500 (while -20 is saved above), or frmWordDesc_2.
TEST_F(WindowPlacementTest, PositionsThatAreNeverSaved)
{
    const struct
    {
        QString name;
        int left;
        int top;
    } cases[] = {
        {u"frmWordDesc"_s, 0, 30},
        {u"frmWordDesc"_s, 30, 0},
        {u"MainForm"_s, -1500, 30},
        {u"frmWordDesc_2"_s, 30, 30},
    };
    for (const auto& c : cases) {
        FakeWindow window(u"MIVO Definition"_s, c.name);
        window.x = c.left;
        window.y = c.top;
        SaveWindowPlacement(window, 1);
        EXPECT_FALSE(QFileInfo::exists(SettingsFilePath())) << c.name.toStdString() << c.left;
    }
}

// With no file the defaults are 180 by 42; a Width is found under a caption differing only in
// case, and a non-integer Height falls back to 42.
TEST_F(WindowPlacementTest, SavedSizeForSelfSizingWindows)
{
    EXPECT_EQ(ReadSavedWidth(u"MIVO Dictionary"_s), 180);
    EXPECT_EQ(ReadSavedHeight(u"MIVO Dictionary"_s), 42);
    writeIni("[MIVO Dictionary]\nWidth=260\nHeight=big\n");
    EXPECT_EQ(ReadSavedWidth(u"mivo dictionary"_s), 260);
    EXPECT_EQ(ReadSavedHeight(u"MIVO Dictionary"_s), 42);
}

} // namespace
