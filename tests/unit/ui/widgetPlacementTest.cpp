// Placement rules of the windows: pure functions over values, no screen and
// no browser needed.

#include "ui/definition/widgetPlacement.h"

#include <gtest/gtest.h>

using namespace mivo;

namespace {

TEST(PopupPositionTest, FollowsThePointerOrTheMainWindow)
{
    // A 400 by 300 popup on a 1000 by 800 area with the pointer at (100, 100). Each row changes
    // only what it names.
    PopupRequest base;
    base.mainWindow = QRect(600, 100, 300, 40);
    base.workArea = QRect(0, 0, 1000, 800);
    base.own = QSize(400, 300);
    base.cursor = QPoint(100, 100);

    struct Case
    {
        const char* name;
        std::function<void(PopupRequest&)> change;
        std::optional<QPoint> expected;
    };
    // By default the corner is 15 pixels right of and below the pointer. Near the right edge it
    // goes left, 700 − 400 − 15 = 285; near the bottom it goes above, 600 − 300 − 15 = 285. Under
    // the main window y is 100 + 40 + 5 = 145, and with auto-close and a visible main window x is
    // 600 + 5 as well. skipOnce and firstPlacement give no position.
    const Case cases[] = {
        {"right of and below the pointer", [](PopupRequest&) {}, QPoint(115, 115)},
        {"left of the pointer at the right edge",
         [](PopupRequest& r) { r.cursor = QPoint(700, 100); }, QPoint(285, 115)},
        {"above the pointer at the bottom", [](PopupRequest& r) { r.cursor = QPoint(100, 600); },
         QPoint(115, 285)},
        {"under the main window when asked", [](PopupRequest& r) { r.belowMain = true; },
         QPoint(115, 145)},
        {"below the main window while mode 1 auto-closes",
         [](PopupRequest& r) {
             r.autoCloseEntry = true;
             r.mainVisible = true;
         },
         QPoint(605, 145)},
        {"auto-close with the main window parked", [](PopupRequest& r) { r.autoCloseEntry = true; },
         QPoint(115, 115)},
        {"skipped once", [](PopupRequest& r) { r.skipOnce = true; }, std::nullopt},
        {"first placement", [](PopupRequest& r) { r.firstPlacement = true; }, std::nullopt},
    };
    for (const Case& c : cases) {
        PopupRequest r = base;
        c.change(r);
        EXPECT_EQ(PopupPosition(r), c.expected) << c.name;
    }
}

TEST(PopupPositionTest, InputBoxComesUpBesideThePointer)
{
    const QSize box(180, 42);
    const QRect area(0, 0, 1280, 800);
    struct Case
    {
        QPoint cursor;
        QPoint expected;
    };
    // The box's right edge lands 10 pixels past the pointer and its top two box heights above it:
    // 600 + 10 − 180 = 430 and 400 − 84 = 316. Near an edge it is held 10 pixels inside, so x
    // becomes 10 on the left and 1270 − 180 on the right.
    const Case cases[] = {
        {QPoint(600, 400), QPoint(600 + 10 - 180, 400 - 42 - 42)},
        {QPoint(50, 30), QPoint(10, 10)},                  // kept inside at the top left
        {QPoint(1279, 700), QPoint(1270 - 180, 700 - 84)}, // and at the right edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputBoxNearPointer(c.cursor, box, area), c.expected) << c.cursor.x();
}

TEST(OutOfTheWayTest, TheListWindowLeavesTheInputBoxFree)
{
    const QRect area(0, 0, 1280, 800);
    struct Case
    {
        const char* name;
        QRect window;
        QRect box;
        QRect expected;
    };
    // An overlapping window moves just clear of the box with a 5-pixel gap: below gives 40 + 42 +
    // 5 = 87, above 720 − 5 − 490 = 225, left 1050 − 5 − 700 = 345, right 100 + 180 + 5 = 285.
    // When no side can hold it whole, it starts below at 380 + 47 = 427 and is cut to the 373
    // pixels left.
    const Case cases[] = {
        {"apart: unchanged", QRect(0, 300, 940, 490), QRect(1000, 50, 180, 42),
         QRect(0, 300, 940, 490)},
        {"no box: unchanged", QRect(340, 50, 940, 490), QRect(), QRect(340, 50, 940, 490)},
        // The list's default place (right edge, top 50) over a box at the top right.
        {"below the box", QRect(340, 50, 940, 490), QRect(1000, 40, 180, 42),
         QRect(340, 87, 940, 490)},
        {"above a box at the bottom", QRect(340, 300, 940, 490), QRect(1000, 720, 180, 42),
         QRect(340, 225, 940, 490)},
        {"left of a box in the middle", QRect(400, 100, 700, 650), QRect(1050, 380, 180, 42),
         QRect(345, 100, 700, 650)},
        {"right of a box at the left", QRect(0, 100, 700, 650), QRect(100, 380, 180, 42),
         QRect(285, 100, 700, 650)},
        {"nowhere whole: cut below", QRect(0, 50, 1280, 700), QRect(500, 380, 180, 42),
         QRect(0, 427, 1280, 373)},
    };
    for (const Case& c : cases) {
        const QRect placed = OutOfTheWay(c.window, c.box, area);
        EXPECT_EQ(placed, c.expected) << c.name;
        // A null box means no box is shown, so there is nothing the result must avoid.
        if (!c.box.isNull()) {
            EXPECT_FALSE(placed.intersects(c.box)) << c.name;
        }
    }
}

} // namespace
