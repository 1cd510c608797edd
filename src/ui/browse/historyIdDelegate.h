#pragma once

#include <QStyledItemDelegate>

namespace mivo {

// Column "#" of the history grid: a raised button face holding the id, with a
// small black arrow on the row that has the focus.
class THistoryIdDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace mivo
