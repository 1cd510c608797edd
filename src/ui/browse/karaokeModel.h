#pragma once

#include "store/rowCache.h"
#include "store/songQuery.h"

#include <QAbstractTableModel>
#include <QList>

namespace mivo {

// The song browser's grid: one row per matching song, holding only its RowID;
// a row's texts are read when the view paints it, through the 256-row cache.
class TKaraokeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColNid,      // "Mã số": the nid, and "♥" for a favourite
        ColTitle,    // "Bài hát", in upper case
        ColBody,     // "Lời đầu"
        ColComposer, // "Tác giả"
        ColumnCount
    };
    static int columnWidth(int column);

    explicit TKaraokeModel(TKaraokeQuery& query, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRowIds(QList<qint64> rowIds);
    qint64 rowIdAt(int row) const { return m_rowIds.value(row, -1); }

    // The texts of row (ReadRow), fetched through the cache when needed; null
    // when out of range or unreadable now (see fetchFailed).
    const TSongRow* rowAt(int row) const;
    TRowCache<TSongRow>& cache() { return m_cache; }
    // Tells the views that row's texts changed.
    void rowEdited(int row);

    int fetchCount() const { return m_fetches; }
    void resetFetchCount() { m_fetches = 0; }
    void allowFetches() { m_fetchBlocked = false; }

signals:
    void fetchFailed(const QString& userMessage, bool busy) const;

private:
    QString cellText(const TSongRow& row, int column) const;

    TKaraokeQuery& m_query;
    mutable TRowCache<TSongRow> m_cache;
    QList<qint64> m_rowIds;
    mutable int m_fetches = 0;
    mutable bool m_fetchBlocked = false;
};

} // namespace mivo
