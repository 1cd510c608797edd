#pragma once

#include <QAbstractTableModel>
#include <QList>

namespace mivo {

class StoreError;

// The grid of a browsing window: one row per matching table row, holding only
// its RowID. Derived models read a row's texts when the view asks for them
// (that is, when it paints the row), so a list of tens of thousands of rows
// costs one query per row on screen; this class keeps the ids, counts those
// reads and stops them after a failure.
class TRowIdModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // A new list; cached rows stay, so an edited row shows at once.
    void setRowIds(QList<qint64> rowIds);
    qint64 rowIdAt(int row) const { return m_rowIds.value(row, -1); }

    // Single-row queries since the last reset.
    int fetchCount() const { return m_fetches; }
    void resetFetchCount() { m_fetches = 0; }

    // After a failed fetch the model reads nothing more (empty cells) until
    // this is called, so painting a locked file does not wait once per cell.
    void allowFetches() { m_fetchBlocked = false; }

    // Tell the views that the texts of every row, or of one row, changed.
    void rowsEdited();
    void rowEdited(int row);

signals:
    // A row could not be read: busy when another program holds the file.
    void fetchFailed(const QString& userMessage, bool busy) const;

protected:
    TRowIdModel(int columnCount, QObject* parent);

    bool fetchesBlocked() const { return m_fetchBlocked; }
    void countFetch() const { ++m_fetches; }
    // Blocks further fetches and reports error through fetchFailed.
    void fetchError(const StoreError& error) const;

private:
    QList<qint64> m_rowIds;
    int m_columnCount;
    mutable int m_fetches = 0;
    mutable bool m_fetchBlocked = false;
};

} // namespace mivo
