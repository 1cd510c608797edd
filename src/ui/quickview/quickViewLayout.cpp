/*
 * Pure functions that turn plain sizes and strings into the quick view's meaning wrapping, pane
 * heights, header positions and on-screen placement; the window passes in its current measurements
 * and applies what comes back. WrapMeaning is the only one built on a helper: it splits the text
 * on the line-break markers and runs wrapPiece on each piece. The others are independent, and none
 * keeps state between calls.
 */
#include "ui/quickview/quickViewLayout.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

constexpr int kMeaningMargin = 25;
constexpr int kSnapDistance = 50;

// Greedy wrap: a space found lineLength or more characters after the current line's start becomes
// a line break and is dropped. A word longer than lineLength is never split. Example with
// lineLength 5 on "ab cdefg hi": the space at index 2 is only 2 past the start and is kept; the
// space at index 8 is 8 past it and becomes a break, so the result is "ab cdefg\nhi".
QString wrapPiece(const QString& text, int lineLength)
{
    QString out;
    // Reserves roughly one extra character per line for the breaks; std::max keeps a zero
    // lineLength from dividing by zero.
    out.reserve(text.size() + text.size() / std::max(lineLength, 1));
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u' ' && i - lineStart >= lineLength) {
            out += u'\n';
            lineStart = i + 1;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

int MeaningLineLength(int windowWidth, int mWidth)
{
    // A zero or negative "m" width would divide by zero, so the result falls back to one character
    // per line.
    if (mWidth <= 0)
        return 1;
    return std::max(1, (windowWidth - kMeaningMargin) / mWidth);
}

QString WrapMeaning(const QString& text, int lineLength)
{
    lineLength = std::max(lineLength, 1);
    QString wrapped;
    // " <br/> " is the marker ShowInQuickView puts in place of a line break. Any bare "<br/>"
    // without the surrounding spaces is turned into a line break only after wrapping.
    if (text.contains(u" <br/> "_s)) {
        QStringList pieces = text.split(u" <br/> "_s);
        for (QString& piece : pieces)
            piece = wrapPiece(piece, lineLength);
        wrapped = pieces.join(u'\n');
    } else {
        wrapped = wrapPiece(text, lineLength);
    }
    wrapped.replace(u"<br/>"_s, u"\n"_s);
    return wrapped.trimmed();
}

QuickViewPanes PanesWithoutMeaning(const QSize& stored)
{
    return {.window = stored,
            .sourceHeight = stored.height() - kQuickViewHeader - 10,
            .meaningHeight = 1};
}

QuickViewPanes PanesWithMeaning(int windowWidth, int sourceHeight, int labelHeight)
{
    QuickViewPanes panes;
    // A label 10 pixels high or less keeps the current source height. Example: a 30-pixel label
    // gives source 40 and meaning 35, so the window is 28 + 10 + 10 + 35 + 40 = 123 pixels high.
    panes.sourceHeight = labelHeight + 10 > 20 ? labelHeight + 10 : sourceHeight;
    panes.meaningHeight = labelHeight + 5;
    panes.window = QSize(windowWidth, kQuickViewHeader + kQuickViewBottomStrip + 10 +
                                          panes.meaningHeight + panes.sourceHeight);
    return panes;
}

QuickViewToolRow ArrangeToolRow(int headerWidth, const QSize& toolSize)
{
    QuickViewToolRow row;
    row.tool = QPoint(headerWidth - toolSize.width() - 2, -1);
    row.sourceSwitch = QPoint(row.tool.x() + 45, row.tool.y() + toolSize.height() - 15);
    row.meaningSwitch = QPoint(row.sourceSwitch.x() + 15, row.sourceSwitch.y());
    return row;
}

PaneSwitchResult ApplyPaneSwitches(const PaneSwitchState& s)
{
    // With the source hidden the window is only this base (header + 26), whatever the meaning
    // switches say.
    const int base = kQuickViewHeader + 26;
    PaneSwitchResult r{.windowHeight = base, .sourceHeight = s.sourceHeight};
    if (!s.showSource)
        return r;
    if (!s.showMeaning) {
        r.windowHeight = s.storedHeight;
    } else if (s.meaningPresent) {
        r.windowHeight = base + s.sourceHeight + s.meaningHeight;
    } else if (s.labelHasText) {
        r.sourceHeight = s.sourceHeight - 10;
        r.windowHeight = base + r.sourceHeight + 20;
    } else {
        r.windowHeight = base + s.sourceHeight;
    }
    return r;
}

int KeptInsideVertically(int top, int height, const QRect& area)
{
    // Example: an area at y 0 and 800 high, with top 700 and height 200, gives 900 > 800, so top
    // becomes 800 - 200 - 20 = 580.
    if (top + height > area.y() + area.height())
        top = area.y() + area.height() - height - 20;
    return std::max(top, area.y());
}

QRect KeptOnScreen(const QRect& window, const QRect& area)
{
    QRect r = window;
    const int right = area.x() + area.width();
    const int bottom = area.y() + area.height();
    // The snap test runs before the left and top clamps, so a window wider than the area still
    // ends with its left edge at the area's left.
    if (r.x() + r.width() > right - kSnapDistance)
        r.moveLeft(right - r.width());
    if (r.y() + r.height() > bottom - kSnapDistance)
        r.moveTop(bottom - r.height());
    if (r.x() < area.x())
        r.moveLeft(area.x());
    if (r.y() < area.y())
        r.moveTop(area.y());
    return r;
}

} // namespace mivo
