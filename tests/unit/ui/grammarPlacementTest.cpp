// The grammar reader's size rules and the tips window's corner: pure
// functions over values.

#include "ui/grammar/grammarPlacement.h"
#include "ui/help/tipsPlacement.h"

#include <gtest/gtest.h>

#include <optional>

using namespace mivo;

namespace {

TEST(GrammarPlacementTest, ResizeKeepsTheMinimumAndSkipsTheOtherWindowsSizes)
{
    struct Case
    {
        QSize resized;
        QSize stored;
        QSize kept;
        std::optional<int> width;
        std::optional<int> height;
    };
    // The minimum is 160 by 75, and a smaller side is raised to it. In these rows a width of 840,
    // a height of 390, or a side equal to the stored 850 by 650 comes back as nullopt. Any other
    // side, a raised one included, is returned for saving.
    const Case cases[] = {
        {{100, 50}, {850, 650}, {160, 75}, 160, 75},
        {{159, 500}, {850, 650}, {160, 500}, 160, 500},
        {{840, 500}, {850, 650}, {840, 500}, std::nullopt, 500},
        {{600, 390}, {850, 650}, {600, 390}, 600, std::nullopt},
        {{840, 390}, {850, 650}, {840, 390}, std::nullopt, std::nullopt},
        {{850, 650}, {850, 650}, {850, 650}, std::nullopt, std::nullopt},
        {{851, 650}, {850, 650}, {851, 650}, 851, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resized.width() << 'x' << c.resized.height());
        const GrammarResize r = GrammarResized(c.resized, c.stored);
        EXPECT_EQ(r.size, c.kept);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

TEST(GrammarPlacementTest, APositionWithAnEdgeAtZeroIsNotSaved)
{
    // Only a coordinate of exactly zero blocks saving. A negative one, as on a screen to the left,
    // is allowed.
    EXPECT_TRUE(GrammarPositionSavable({10, 20}));
    EXPECT_TRUE(GrammarPositionSavable({-5, 3}));
    EXPECT_FALSE(GrammarPositionSavable({0, 20}));
    EXPECT_FALSE(GrammarPositionSavable({10, 0}));
    // Restoring raises only a width below 160. A height of 900 passes as it is.
    EXPECT_EQ(GrammarRestoredGeometry({5, 6, 20, 900}), QRect(5, 6, 160, 900));
    EXPECT_EQ(GrammarRestoredGeometry({5, 6, 700, 500}), QRect(5, 6, 700, 500));
}

TEST(TipsPlacementTest, BottomRightOfTheWorkArea)
{
    struct Case
    {
        QRect workArea;
        QSize window;
        QPoint expected;
    };
    // The expected corner is 20 pixels in from the work area's right edge and 1 pixel above its
    // bottom. It is measured from the area's own origin, so side panels and screens at negative x
    // are handled.
    const Case cases[] = {
        {{0, 0, 1920, 1050}, {300, 260}, {1920 - 300 - 20, 1050 - 260 - 1}},
        // A panel on the left and top: the area starts further in.
        {{64, 30, 1216, 994}, {280, 240}, {64 + 1216 - 280 - 20, 30 + 994 - 240 - 1}},
        // A second screen left of the first.
        {{-1280, 0, 1280, 1024}, {200, 100}, {-200 - 20, 1024 - 100 - 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TipsWindowPosition(c.workArea, c.window), c.expected);
}

} // namespace
