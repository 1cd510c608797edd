/*
 * A frameless list of suggestions that opens under an anchor widget and never takes the keyboard
 * focus. openBelow sizes it to its items and shows it, or hides it when there are none. step moves
 * the selection up or down, wrapping at both ends.
 */
#include "ui/suggestionList.h"

#include <algorithm>

namespace mivo {
namespace {

constexpr int kVisibleRows = 30;

} // namespace

SuggestionList::SuggestionList(QWidget* parent) : QListWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SuggestionList::openBelow(const QWidget& anchor, int minWidth)
{
    if (count() == 0) {
        hide();
        return;
    }
    const int rows = std::min(count(), kVisibleRows);
    // Each row is counted as at least 16 pixels, and the width is the widest item plus 30, but
    // never less than minWidth.
    const int rowHeight = std::max(sizeHintForRow(0), 16);
    setFixedWidth(std::max(minWidth, sizeHintForColumn(0) + 30));
    setFixedHeight(rows * rowHeight + 2 * frameWidth() + 2);
    move(anchor.mapToGlobal(QPoint(0, anchor.height())));
    show();
    raise();
}

QString SuggestionList::step(int direction)
{
    const int n = count();
    if (n == 0)
        return QString();
    int row = currentRow() + direction;
    // With no current row, stepping down selects the first item and stepping up selects the last.
    if (currentRow() < 0)
        row = direction > 0 ? 0 : n - 1;
    else if (row >= n)
        row = 0;
    else if (row < 0)
        row = n - 1;
    setCurrentRow(row);
    return item(row)->text();
}

} // namespace mivo
