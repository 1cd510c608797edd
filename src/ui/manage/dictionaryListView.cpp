/*
 * A flat tree widget of dictionaries whose names live in column 0 under kNameRole. A drag packs
 * the dragged names, in list order, into a private MIME format as UTF-8 lines. A drop accepts only
 * that format, reorders no rows itself, and emits namesDropped with the names and the row under
 * the drop point.
 */
#include "ui/manage/dictionaryListView.h"

#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {

// This one format is both written by mimeData and checked by every drag handler. Drags that lack
// it, such as files from outside, are ignored.
QString DictionaryListView::namesMimeType()
{
    return u"application/x-mivo-dictionary-names"_s;
}

// Rows span all columns and can be multi-selected, cannot be edited, and can be dragged within the
// same list.
DictionaryListView::DictionaryListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QStringList DictionaryListView::names() const
{
    QStringList result;
    for (int i = 0; i < topLevelItemCount(); ++i)
        result.append(topLevelItem(i)->data(0, kNameRole).toString());
    return result;
}

QStringList DictionaryListView::selectedNames() const
{
    QStringList result;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected())
            result.append(topLevelItem(i)->data(0, kNameRole).toString());
    }
    return result;
}

QTreeWidgetItem* DictionaryListView::itemNamed(const QString& name) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->data(0, kNameRole).toString() == name)
            return topLevelItem(i);
    }
    return nullptr;
}

QStringList DictionaryListView::mimeTypes() const
{
    return {namesMimeType()};
}

QMimeData* DictionaryListView::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // Items come in the order they were selected; the move keeps list order.
    QList<QTreeWidgetItem*> sorted = items;
    // Sorts by row index so the payload follows the list from top to bottom, whatever the
    // selection order was.
    std::sort(sorted.begin(), sorted.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return indexOfTopLevelItem(a) < indexOfTopLevelItem(b);
    });
    // unique removes adjacent equal pointers, which the sort has grouped together.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QStringList dragged;
    for (QTreeWidgetItem* item : std::as_const(sorted))
        dragged.append(item->data(0, kNameRole).toString());
    auto* mime = new QMimeData;
    // Example: dragged rows "A" and "B" give the payload "A\nB".
    mime->setData(namesMimeType(), dragged.join(u'\n').toUtf8());
    return mime;
}

void DictionaryListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Turning dragging off also turns off dropping, since each handler checks dragEnabled.
    if (dragEnabled() && event->mimeData()->hasFormat(namesMimeType()))
        QTreeWidget::dragEnterEvent(event);
    else
        event->ignore();
}

void DictionaryListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!dragEnabled() || !event->mimeData()->hasFormat(namesMimeType())) {
        event->ignore();
        return;
    }
    QTreeWidget::dragMoveEvent(event);
    // Anywhere in the list is a place: on a row or below the last one.
    event->acceptProposedAction();
}

void DictionaryListView::dropEvent(QDropEvent* event)
{
    if (!dragEnabled() || !event->mimeData()->hasFormat(namesMimeType())) {
        event->ignore();
        return;
    }
    const QStringList dropped = QString::fromUtf8(event->mimeData()->data(namesMimeType()))
                                    .split(u'\n', Qt::SkipEmptyParts);
    // itemAt returns null below the last row, which becomes an empty target in the signal.
    const QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // A move action would make the drag's source remove the selected rows of
    // the list refilled meanwhile; the list is rebuilt from the catalogue anyway.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The base dropEvent is not called, so auto-scroll and the drag state are reset here by hand
    // and the indicator is cleared with a repaint.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    emit namesDropped(dropped, target ? target->data(0, kNameRole).toString() : QString());
}

} // namespace mivo
