/*
 * Keeps the list of row ids behind a browsing grid and tells attached views when the list or the
 * row texts change. Derived models read rows in their data(); they count those reads with
 * countFetch and call fetchError on a failure, which blocks further reads until allowFetches. The
 * row and fetch counters are mutable because those calls come from const data().
 */
#include "ui/browse/rowIdModel.h"

#include "config/mivoError.h"
#include "store/browseConnection.h"

namespace mivo {

TRowIdModel::TRowIdModel(int columnCount, QObject* parent)
    : QAbstractTableModel(parent), m_columnCount(columnCount)
{
}

int TRowIdModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : int(m_rowIds.size());
}

int TRowIdModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

void TRowIdModel::setRowIds(QList<qint64> rowIds)
{
    // A full reset, so views drop their current index and selection along with the old rows.
    beginResetModel();
    m_rowIds = std::move(rowIds);
    endResetModel();
}

void TRowIdModel::rowsEdited()
{
    // With no rows, index(-1, …) would be invalid, so nothing is emitted.
    if (!m_rowIds.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rowIds.size()) - 1, m_columnCount - 1));
}

void TRowIdModel::rowEdited(int row)
{
    emit dataChanged(index(row, 0), index(row, m_columnCount - 1));
}

void TRowIdModel::fetchError(const StoreError& error) const
{
    // Set before the signal is emitted, so any paint caused by a receiver already finds fetches
    // blocked.
    m_fetchBlocked = true;
    // The same error gives the user-facing text and the busy flag, which marks a file held by
    // another program.
    emit fetchFailed(ReportError(error), IsLockedElsewhere(error));
}

} // namespace mivo
