#pragma once

#include "store/historyRowCache.h"

#include <QAbstractTableModel>
#include <QList>

namespace mivo {

class THistoryQuery;

// The history browser's grid: one row per matching history row, holding only
// its RowID. A row's texts are read when the view asks for them (that is,
// when it paints the row), through the 256-row cache, so a list of tens of
// thousands of rows costs one query per row on screen.
class THistoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColId,         // "#"
        ColTitle,      // "Từ đã tra"
        ColDictionary, // "Từ điển"
        ColDate,       // "Ngày tra"
        ColLearned,    // "Biết"
        ColUser,       // "Ai?"
        ColNote,       // "Ghi chú"
        ColStudy,      // "Hoc": "Học" for words not learned yet
        ColumnCount
    };
    // Widths of the columns in pixels, in order.
    static int columnWidth(int column);

    explicit THistoryModel(THistoryQuery& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A new list; the cache keeps its rows, so an edited row shows at once.
    void setRowIds(QList<qint64> rowIds);
    qint64 rowIdAt(int row) const { return m_rowIds.value(row, -1); }

    // The texts of row, fetched through the cache when needed; null when the
    // row is out of range or cannot be read now (see fetchFailed).
    const TRowData* rowAt(int row) const;
    TOurCache& cache() { return m_cache; }

    // Single-row queries since the last reset.
    int fetchCount() const { return m_fetches; }
    void resetFetchCount() { m_fetches = 0; }

    // After a failed fetch the model reads nothing more (empty cells) until
    // this is called, so painting a locked file does not wait once per cell.
    void allowFetches() { m_fetchBlocked = false; }
    // Tells the views that the texts of every row may have changed.
    void rowsEdited();

signals:
    // A row could not be read: busy when another program holds the file.
    void fetchFailed(const QString& userMessage, bool busy) const;

private:
    QString cellText(const TRowData& row, int column) const;

    THistoryQuery& m_query;
    mutable TOurCache m_cache;
    QList<qint64> m_rowIds;
    mutable int m_fetches = 0;
    mutable bool m_fetchBlocked = false;
};

} // namespace mivo
