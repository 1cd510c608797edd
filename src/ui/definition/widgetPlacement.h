#pragma once

#include "config/windowPlacement.h"

#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace mivo {

// PlacementWindow over a top-level widget: frame-less windows, so the
// position is the widget's own. Any window can use it with the placement rules.
class WidgetPlacement : public PlacementWindow
{
public:
    WidgetPlacement(QWidget& widget, QString componentName);

    QString caption() const override;
    QString componentName() const override { return m_componentName; }
    int left() const override;
    int top() const override;
    int width() const override;
    int height() const override;
    void setLeft(int value) override;
    void setTop(int value) override;
    void setWidth(int value) override;
    void setHeight(int value) override;
    int workAreaRight() const override;

private:
    QWidget& m_widget;
    QString m_componentName;
};

// Where a window that was just moved goes so it can still be reached: a right
// edge past the screen width plus toolbarWidth puts it against the screen's
// right edge; a left below -50 becomes 0; a top below 0 becomes 0; a top past
// the screen height minus 30 becomes the screen height minus 35.
QRect PulledBackOnScreen(const QRect& window, const QSize& screen, int toolbarWidth);

// Before a placement is saved: at least 75 pixels high; narrower than 160
// pixels takes savedWidth (the width kept for the main definition section).
QSize SavableSize(const QSize& size, int savedWidth);

// What the secondary pop-up window's placement depends on.
struct PopupRequest
{
    QRect mainWindow;            // the input box window
    bool mainVisible = false;    // shown and not parked at kParkedLeft
    bool autoCloseEntry = false; // the auto-close flag of mode 1
    QPoint cursor;
    QRect workArea;
    QSize own;                   // the pop-up's size
    bool skipOnce = false;       // one-shot from the lookup flow: keep the position
    bool firstPlacement = false; // first placement since start: keep the position
    bool belowMain = false;      // the lookup flow asks for the top under the main window
};

// The pop-up's new top-left, or nothing when it stays where it is. Below the
// main window when mode 1 auto-closes and the main window is on screen;
// otherwise 15 pixels right of and below the pointer, going to the left or
// above the pointer where it would pass the work area.
std::optional<QPoint> PopupPosition(const PopupRequest& request);

// The input box called up from the definition window's search image: its right
// edge 10 pixels right of the pointer, its bottom 42 pixels above it, kept 10
// pixels inside the work area.
QPoint InputBoxNearPointer(const QPoint& cursor, const QSize& box, const QRect& workArea);

// Where a window goes so that it does not cover keepClear (the input box): as
// it is when the two do not meet; else the same size just below keepClear,
// just above it, left of it or right of it, the first that fits inside the
// work area (the other coordinate kept, pulled inside the work area); else
// below keepClear with the height cut at the work area's bottom (at least
// 120 pixels).
QRect OutOfTheWay(const QRect& window, const QRect& keepClear, const QRect& workArea);

} // namespace mivo
