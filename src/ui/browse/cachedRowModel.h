#pragma once

#include "store/rowCache.h"
#include "store/storeError.h"
#include "ui/browse/rowIdModel.h"

namespace mivo {

// A row-id grid whose rows are read through Query::FetchRow(rowId) into the
// 256-row TRowCache<Row>. Derived models add the columns: data() and
// headerData() over rowAt().
template <typename Row, typename Query> class TCachedRowModel : public TRowIdModel
{
public:
    // The texts of row, fetched through the cache when needed; null when the
    // row is out of range or cannot be read now (see fetchFailed).
    const Row* rowAt(int row) const
    {
        if (row < 0 || row >= rowCount())
            return nullptr;
        const qint64 rowId = rowIdAt(row);
        if (const Row* cached = m_cache.find(rowId))
            return cached;
        if (fetchesBlocked())
            return nullptr;
        try {
            Row fetched = m_query.FetchRow(rowId);
            countFetch();
            Row& slot = m_cache.insert(rowId);
            slot = std::move(fetched);
            return &slot;
        } catch (const StoreError& e) {
            fetchError(e);
            return nullptr;
        }
    }

    TRowCache<Row>& cache() { return m_cache; }

protected:
    TCachedRowModel(Query& query, int columnCount, QObject* parent)
        : TRowIdModel(columnCount, parent), m_query(query)
    {
    }

private:
    Query& m_query;
    mutable TRowCache<Row> m_cache;
};

} // namespace mivo
