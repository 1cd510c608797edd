/*
 * Paints a cell as a raised push-button bevel with its text on top, and for the row holding the
 * view's current index it also draws a small black triangle at the left edge and shifts the text
 * right of it. The bevel, the arrow and the text are drawn in that order, so each one paints over
 * the last. The text, font and alignment come from the model through initStyleOption, so the
 * delegate works over any model that fills those roles.
 */
#include "ui/browse/historyIdDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>

namespace mivo {

void THistoryIdDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const QWidget* view = option.widget;
    // Falls back to the application style when the option carries no widget, for example when
    // painting outside a view.
    QStyle* style = view ? view->style() : QApplication::style();

    QStyleOptionButton face;
    face.rect = option.rect;
    // The face is always enabled and raised, whatever the cell's selection or hover state, so this
    // column never shows the view's selection highlight.
    face.state = QStyle::State_Enabled | QStyle::State_Raised;
    face.palette = option.palette;
    style->drawControl(QStyle::CE_PushButtonBevel, &face, painter, view);

    const auto* itemView = qobject_cast<const QAbstractItemView*>(view);
    // Only the row is compared, so the arrow shows on the current row whichever of its columns
    // holds the focus; with no item view this is false and no arrow is drawn.
    const bool focusedRow = itemView && itemView->currentIndex().row() == index.row();
    constexpr int kArrow = 8;
    // Default text area: 4 px in from the left and 2 px in from the right of the cell.
    QRect textRect = option.rect.adjusted(4, 0, -2, 0);
    if (focusedRow) {
        // A small right-pointing triangle at the left edge.
        const int cx = option.rect.left() + 3;
        const int cy = option.rect.center().y();
        QPainterPath arrow;
        arrow.moveTo(cx, cy - kArrow / 2);
        arrow.lineTo(cx + kArrow / 2, cy);
        arrow.lineTo(cx, cy + kArrow / 2);
        arrow.closeSubpath();
        // Saved and restored so the antialiasing hint does not carry over to the text or to other
        // cells.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, Qt::black);
        painter->restore();
        // Moves the text clear of the arrow plus a gap; the right inset of 2 px stays.
        textRect.setLeft(cx + kArrow);
    }

    QStyleOptionViewItem text = option;
    // Fills the option's text, font and displayAlignment from the model's DisplayRole, FontRole
    // and TextAlignmentRole for this index.
    initStyleOption(&text, index);
    painter->save();
    painter->setFont(text.font);
    // Button-text colour rather than the view's text colour, so the text matches the bevel under
    // it in any palette.
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(textRect, int(text.displayAlignment), text.text);
    painter->restore();
}

} // namespace mivo
