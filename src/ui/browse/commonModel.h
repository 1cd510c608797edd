#pragma once

#include "store/commonQuery.h"
#include "store/rowCache.h"

#include <QAbstractTableModel>
#include <QList>

namespace mivo {

// The core-vocabulary grid: one row per matching word, holding only its
// RowID; a row's texts are read when the view paints it, through the 256-row
// cache.
class TCommonModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColRank,    // "#": 1 = the most frequent word
        ColTitle,   // "Từ"
        ColLearned, // "Biết": "rồi" or "chưa"
        ColMeaning, // "Nghĩa": the first meanings in "AVA"
        ColumnCount
    };
    static int columnWidth(int column);

    explicit TCommonModel(TCommonQuery& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRowIds(QList<qint64> rowIds);
    qint64 rowIdAt(int row) const { return m_rowIds.value(row, -1); }

    // The texts of row, fetched through the cache when needed; null when out of
    // range or unreadable now (see fetchFailed).
    const TCommonRow* rowAt(int row) const;
    TRowCache<TCommonRow>& cache() { return m_cache; }
    // Tells the views that the texts of every row may have changed.
    void rowsEdited();

    int fetchCount() const { return m_fetches; }
    void resetFetchCount() { m_fetches = 0; }
    void allowFetches() { m_fetchBlocked = false; }

signals:
    void fetchFailed(const QString& userMessage) const;

private:
    TCommonQuery& m_query;
    mutable TRowCache<TCommonRow> m_cache;
    QList<qint64> m_rowIds;
    mutable int m_fetches = 0;
    mutable bool m_fetchBlocked = false;
};

} // namespace mivo
