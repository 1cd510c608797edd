#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Geometry and text rules of the quick view window, as pure functions over
// values: testable without a screen.
namespace mivo {

// Fixed heights of the quick view's strips.
inline constexpr int kQuickViewTopStrip = 4;
inline constexpr int kQuickViewHeader = 28;
inline constexpr int kQuickViewBottomStrip = 10;

// How many "m" of the meaning's font (mWidth pixels each) fit in a window of
// windowWidth less 25 pixels; at least 1.
int MeaningLineLength(int windowWidth, int mWidth);

// The meaning as the pane shows it: a space lineLength or more characters
// after the start of the current line becomes a line break. A text holding
// " <br/> " is wrapped piece by piece; every "<br/>" left becomes a line
// break, and the result is trimmed.
QString WrapMeaning(const QString& text, int lineLength);

// Heights of the window and its two panes.
struct QuickViewPanes
{
    QSize window;
    int sourceHeight = 0;
    int meaningHeight = 0;
};

// No meaning to show: the stored size, the source pane filling it.
QuickViewPanes PanesWithoutMeaning(const QSize& stored);
// A meaning of labelHeight pixels in a window windowWidth wide whose source
// pane is sourceHeight high: the source pane takes the label's height + 10
// when that is above 20, the meaning pane the label's height + 5, and the
// window the sum with the strips.
QuickViewPanes PanesWithMeaning(int windowWidth, int sourceHeight, int labelHeight);

// Places in the header: the tool panel at its right end, the two pane
// switches on its lower part.
struct QuickViewToolRow
{
    QPoint tool;
    QPoint sourceSwitch;
    QPoint meaningSwitch;
};
QuickViewToolRow ArrangeToolRow(int headerWidth, const QSize& toolSize);

// The window after a pane switch.
struct PaneSwitchState
{
    bool showSource = true;
    bool showMeaning = true;
    bool meaningPresent = false; // a meaning is shown (see the window's rule)
    bool labelHasText = false;   // the meaning label holds text
    int sourceHeight = 0;
    int meaningHeight = 0;
    int storedHeight = 0; // QuickViewHeight
};
struct PaneSwitchResult
{
    int windowHeight = 0;
    int sourceHeight = 0; // the source pane's new height
};
PaneSwitchResult ApplyPaneSwitches(const PaneSwitchState& state);

// Top of a window of height that must stay inside area vertically: past the
// bottom it goes 20 pixels above it; never above the area.
int KeptInsideVertically(int top, int height, const QRect& area);

// The window kept on screen: left and top inside the area; a right (bottom)
// edge within 50 pixels of the area's right (bottom) edge puts the window
// against that edge.
QRect KeptOnScreen(const QRect& window, const QRect& area);

} // namespace mivo
