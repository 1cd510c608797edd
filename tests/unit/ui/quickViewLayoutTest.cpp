// The quick view's wrapping and geometry rules over plain values.

#include "ui/quickview/quickViewLayout.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

TEST(QuickViewLayoutTest, LineLengthCountsTheMsThatFit)
{
    // The rows agree with taking 25 pixels off the width and counting whole M widths: 485 gives
    // 460 / 10 = 46, and 134 gives 109 / 11 = 9. A width that is too small, or an M width of 0,
    // still gives 1.
    const struct
    {
        int width;
        int mWidth;
        int expected;
    } cases[] = {
        {485, 10, 46}, {125, 10, 10}, {134, 11, 9}, {20, 10, 1}, {485, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeaningLineLength(c.width, c.mWidth), c.expected) << c.width << " / " << c.mWidth;
}

TEST(QuickViewLayoutTest, WrapsAtTheFirstSpaceFromTheLineLengthOn)
{
    // Counting restarts after each break, so "one two three four five" at length 3 breaks at every
    // space, since each word reaches the length. A word longer than the length is never split.
    const struct
    {
        QString text;
        int length;
        QString expected;
    } cases[] = {
        {u"I love you"_s, 40, u"I love you"_s},
        {u"he said \"hello\""_s, 7, u"he said\n\"hello\""_s},
        // A space before the line length stays; the one at it breaks.
        {u"ab cd ef gh"_s, 4, u"ab cd\nef gh"_s},
        {u"abcdefgh ij"_s, 3, u"abcdefgh\nij"_s},
        {u"one two three four five"_s, 3, u"one\ntwo\nthree\nfour\nfive"_s},
        // Pieces between " <br/> " are wrapped on their own.
        {u"aaaa bb <br/> cc dd"_s, 4, u"aaaa\nbb\ncc dd"_s},
        {u"first <br/> second"_s, 40, u"first\nsecond"_s},
        // A bare "<br/>" is a break too; the ends are trimmed.
        {u"  x<br/>y  "_s, 40, u"x\ny"_s},
        {u"tail <br/> "_s, 40, u"tail"_s},
        {QString(), 10, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapMeaning(c.text, c.length), c.expected) << c.text.toStdString();
}

TEST(QuickViewLayoutTest, PaneHeightsWithAndWithoutMeaning)
{
    // Without a meaning, the meaning pane is 1 pixel high and the source pane takes the window
    // height less the header and a 10-pixel margin.
    const QuickViewPanes without = PanesWithoutMeaning(QSize(485, 300));
    EXPECT_EQ(without.window, QSize(485, 300));
    EXPECT_EQ(without.sourceHeight, 300 - kQuickViewHeader - 10);
    EXPECT_EQ(without.meaningHeight, 1);

    // With a meaning, that pane is the label height plus 5. The source pane becomes the label
    // height plus 10 when that exceeds 20, and otherwise keeps its height: a label of 40 gives 45
    // and 50, while a label of 10 gives 15 and 200. The window adds the header, the bottom strip
    // and 10 to both panes.
    const struct
    {
        int sourceHeight;
        int labelHeight;
        int expectedSource;
        int expectedMeaning;
    } cases[] = {
        {200, 40, 50, 45},
        {200, 11, 21, 16},
        // Label height + 10 not above 20: the source pane keeps its height.
        {200, 10, 200, 15},
        {90, 0, 90, 5},
    };
    for (const auto& c : cases) {
        const QuickViewPanes p = PanesWithMeaning(485, c.sourceHeight, c.labelHeight);
        EXPECT_EQ(p.sourceHeight, c.expectedSource) << c.labelHeight;
        EXPECT_EQ(p.meaningHeight, c.expectedMeaning) << c.labelHeight;
        EXPECT_EQ(p.window, QSize(485, kQuickViewHeader + kQuickViewBottomStrip + 10 +
                                           c.expectedMeaning + c.expectedSource));
    }
}

TEST(QuickViewLayoutTest, ToolRowSitsAtTheHeadersRightEnd)
{
    // For a 480-pixel header and a 90 by 29 tool, the expected points are: the tool at x 388 and
    // one pixel above the top, and the two switches at x 433 and 448, 15 apart, on row 13.
    const QuickViewToolRow row = ArrangeToolRow(480, QSize(90, 29));
    EXPECT_EQ(row.tool, QPoint(388, -1));
    EXPECT_EQ(row.sourceSwitch, QPoint(433, 13));
    EXPECT_EQ(row.meaningSwitch, QPoint(448, 13));
}

TEST(QuickViewLayoutTest, PaneSwitchesSetTheWindowHeight)
{
    // base is the height the rows expect when neither pane adds anything.
    const int base = kQuickViewHeader + 26;
    const PaneSwitchState shown{.showSource = true,
                                .showMeaning = true,
                                .meaningPresent = true,
                                .labelHasText = true,
                                .sourceHeight = 120,
                                .meaningHeight = 45,
                                .storedHeight = 300};
    struct Case
    {
        const char* name;
        std::function<void(PaneSwitchState&)> change;
        int height;
        int source;
    };
    // With both panes shown the height is base plus 120 plus 45. Hiding only the meaning gives
    // back the stored 300. With the meaning absent but the label still holding text, the source
    // drops to 110 and 20 is added; with an empty label the source keeps 120.
    const Case cases[] = {
        {"both shown with a meaning", [](PaneSwitchState&) {}, base + 165, 120},
        {"source hidden", [](PaneSwitchState& s) { s.showSource = false; }, base, 120},
        {"meaning hidden", [](PaneSwitchState& s) { s.showMeaning = false; }, 300, 120},
        {"both hidden",
         [](PaneSwitchState& s) {
             s.showSource = false;
             s.showMeaning = false;
         },
         base, 120},
        {"meaning absent, label still holding text",
         [](PaneSwitchState& s) { s.meaningPresent = false; }, base + 110 + 20, 110},
        {"meaning absent, label empty",
         [](PaneSwitchState& s) {
             s.meaningPresent = false;
             s.labelHasText = false;
         },
         base + 120, 120},
    };
    for (const Case& c : cases) {
        PaneSwitchState s = shown;
        c.change(s);
        const PaneSwitchResult r = ApplyPaneSwitches(s);
        EXPECT_EQ(r.windowHeight, c.height) << c.name;
        EXPECT_EQ(r.sourceHeight, c.source) << c.name;
    }
}

TEST(QuickViewLayoutTest, KeepsTheWindowInsideTheWorkArea)
{
    const QRect area(0, 0, 1280, 800);
    // A negative left or top is clamped to 0. 760 + 485 = 1245 is 35 short of 1280, so x moves to
    // 1280 − 485 = 795, while 744 ends at 1229, 51 short, and stays. At the bottom, 460 + 300 is
    // 40 short of 800, so y becomes 500.
    const struct
    {
        QRect window;
        QPoint expected;
    } cases[] = {
        {QRect(70, 40, 485, 300), QPoint(70, 40)},
        {QRect(-30, -5, 485, 300), QPoint(0, 0)},
        // Within 50 pixels of the right or bottom edge: against the edge.
        {QRect(760, 40, 485, 300), QPoint(795, 40)},
        {QRect(744, 40, 485, 300), QPoint(744, 40)},
        {QRect(70, 460, 485, 300), QPoint(70, 500)},
        {QRect(1200, 700, 485, 300), QPoint(795, 500)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeptOnScreen(c.window, area).topLeft(), c.expected) << c.window.x();
    // An area that does not start at 0 (a panel at the top).
    EXPECT_EQ(KeptOnScreen(QRect(10, 0, 100, 100), QRect(0, 27, 1280, 773)).topLeft(),
              QPoint(10, 27));

    // Here a bottom past the edge lands 20 pixels above it (600 with height 300 gives 480), while
    // one ending exactly at 800 stays. A negative top, or a window taller than the area, goes to
    // 0.
    const struct
    {
        int top;
        int height;
        int expected;
    } vertical[] = {
        {40, 300, 40}, {600, 300, 480}, {-10, 100, 0}, {500, 300, 500}, {700, 900, 0},
    };
    for (const auto& c : vertical)
        EXPECT_EQ(KeptInsideVertically(c.top, c.height, area), c.expected) << c.top;
}

} // namespace
