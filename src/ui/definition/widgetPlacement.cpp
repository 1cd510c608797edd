/*
 * Places borderless windows. WidgetPlacement lets the shared placement rules read and move a
 * top-level widget directly through its own position and size. The free functions are pure
 * rectangle arithmetic: pulling a moved window back on screen, correcting a size before it is
 * saved, placing the pop-up near the pointer or under the main window, putting the input box
 * beside the pointer, and moving a window off the input box. None of them touches a widget;
 * callers apply the result.
 */
#include "ui/definition/widgetPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mivo {

WidgetPlacement::WidgetPlacement(QWidget& widget, QString componentName)
    : m_widget(widget), m_componentName(std::move(componentName))
{
}

QString WidgetPlacement::caption() const
{
    return m_widget.windowTitle();
}

int WidgetPlacement::left() const
{
    return m_widget.x();
}

int WidgetPlacement::top() const
{
    return m_widget.y();
}

int WidgetPlacement::width() const
{
    return m_widget.width();
}

int WidgetPlacement::height() const
{
    return m_widget.height();
}

void WidgetPlacement::setLeft(int value)
{
    // Each setter keeps the other coordinate, so setting left and then top moves the widget twice.
    m_widget.move(value, m_widget.y());
}

void WidgetPlacement::setTop(int value)
{
    m_widget.move(m_widget.x(), value);
}

void WidgetPlacement::setWidth(int value)
{
    m_widget.resize(value, m_widget.height());
}

void WidgetPlacement::setHeight(int value)
{
    m_widget.resize(m_widget.width(), value);
}

int WidgetPlacement::workAreaRight() const
{
    // With no screen of its own the primary screen is used; with none at all the answer is 0.
    const QScreen* screen = m_widget.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect area = screen->availableGeometry();
    // One past the last usable column: for an area at x 0 that is 1920 wide, 1920.
    return area.x() + area.width();
}

QRect PulledBackOnScreen(const QRect& window, const QSize& screen, int toolbarWidth)
{
    QRect r = window;
    // The test allows toolbarWidth of overhang, but the move ignores it: screen 1920, toolbar 0, x
    // 1800, width 300 gives 2100, which is past 1920, so left becomes 1620.
    if (r.x() + r.width() > screen.width() + toolbarWidth)
        r.moveLeft(screen.width() - r.width());
    if (r.x() < -50)
        r.moveLeft(0);
    if (r.y() < 0)
        r.moveTop(0);
    // With a screen 1080 high, a top of 1060 is past 1050, so the top becomes 1045.
    if (r.y() > screen.height() - 30)
        r.moveTop(screen.height() - 35);
    return r;
}

QSize SavableSize(const QSize& size, int savedWidth)
{
    QSize s = size;
    if (s.height() < 75)
        s.setHeight(75);
    // A size of 120 by 50 becomes savedWidth by 75.
    if (s.width() < 160)
        s.setWidth(savedWidth);
    return s;
}

std::optional<QPoint> PopupPosition(const PopupRequest& r)
{
    const QRect& main = r.mainWindow;
    if (r.autoCloseEntry && r.mainVisible)
        return QPoint(main.x() + main.width() - r.own.width() + 105, main.y() + main.height() + 5);
    // No position means the caller leaves the pop-up where it is.
    if (r.skipOnce || r.firstPlacement)
        return std::nullopt;
    const int workRight = r.workArea.x() + r.workArea.width();
    const int workBottom = r.workArea.y() + r.workArea.height();
    QPoint at(r.cursor.x() + 15, r.cursor.y() + 15);
    // Pointer at x 1800, pop-up 300 wide, work area ending at 1920: 1815 + 300 passes 1920, so x
    // becomes 1800 - 15 - 300 = 1485.
    if (at.x() + r.own.width() > workRight)
        at.setX(r.cursor.x() - 15 - r.own.width());
    if (at.y() + r.own.height() > workBottom)
        at.setY(r.cursor.y() - 15 - r.own.height());
    // This overrides the vertical result above, including any flip; x still follows the pointer.
    if (r.belowMain)
        at.setY(main.y() + main.height() + 5);
    return at;
}

QPoint InputBoxNearPointer(const QPoint& cursor, const QSize& box, const QRect& workArea)
{
    constexpr int kInset = 10;
    int left = cursor.x() + 10 - box.width();
    int top = cursor.y() - 42 - box.height();
    const int right = workArea.x() + workArea.width() - kInset;
    const int bottom = workArea.y() + workArea.height() - kInset;
    // The upper bound is applied before the lower one, so a box wider than the work area keeps the
    // 10-pixel left inset and runs past the right side.
    left = std::max(std::min(left, right - box.width()), workArea.x() + kInset);
    top = std::max(std::min(top, bottom - box.height()), workArea.y() + kInset);
    return QPoint(left, top);
}

QRect OutOfTheWay(const QRect& window, const QRect& keepClear, const QRect& workArea)
{
    // A null keepClear, or one the window does not touch, leaves the window unchanged.
    if (keepClear.isNull() || !window.intersects(keepClear))
        return window;
    constexpr int kGap = 5;
    const auto clamped = [&workArea](int value, int size, int start, int length) {
        // If size exceeds length, the max wins and the value is start.
        return std::max(start, std::min(value, start + length - size));
    };
    const int left = clamped(window.x(), window.width(), workArea.x(), workArea.width());
    const int top = clamped(window.y(), window.height(), workArea.y(), workArea.height());
    // QRect's bottom() and right() are the last pixel inside, so the +1 starts just outside; the
    // order below, above, left, right decides which of two fitting places wins.
    const QRect candidates[] = {
        QRect(QPoint(left, keepClear.bottom() + 1 + kGap), window.size()),
        QRect(QPoint(left, keepClear.top() - kGap - window.height()), window.size()),
        QRect(QPoint(keepClear.left() - kGap - window.width(), top), window.size()),
        QRect(QPoint(keepClear.right() + 1 + kGap, top), window.size()),
    };
    for (const QRect& c : candidates) {
        if (workArea.contains(c) && !c.intersects(keepClear))
            return c;
    }
    const int below = keepClear.bottom() + 1 + kGap;
    const int height = std::max(120, workArea.y() + workArea.height() - below);
    // The height is never under 120, even when fewer rows remain below keepClear.
    return QRect(left, below, window.width(), height);
}

} // namespace mivo
