#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace mivo {

// The seven texts the history browser shows of one histories row.
struct TRowData
{
    QString title{};
    QString ID{};
    QString dic_name{};
    QString user{};
    QString searched_on{}; // dd-mm-yyyy, local time
    QString learned{};     // "rồi" or "chưa"
    QString note{};
};

// Rows of the history browser by RowID: a fixed number of slots, found through
// 521 hash buckets, dropped least recently used first. A grid paints the same
// few dozen rows over and over, so a small cache saves almost every query.
class TOurCache
{
public:
    static constexpr int kCapacity = 256;
    static constexpr int kBuckets = 521;

    explicit TOurCache(int capacity = kCapacity);

    // (low 32 bits XOR high 32 bits) mod 521.
    static int bucketOf(qint64 rowId);

    // The cached row, now the most recently used; null on a miss.
    TRowData* find(qint64 rowId);
    // Like find, without touching the order (for checks and bulk updates).
    const TRowData* peek(qint64 rowId) const;
    // A zero-filled slot for rowId, most recently used, to fill in; when the
    // cache is full the least recently used row is dropped for it. An id
    // already cached gets its slot emptied.
    TRowData& insert(qint64 rowId);

    // Calls fn on every cached row, in no particular order.
    void forEach(const std::function<void(qint64 rowId, TRowData& row)>& fn);
    void clear();

    int size() const { return m_size; }
    int capacity() const { return int(m_slots.size()); }

private:
    struct Slot
    {
        qint64 rowId = 0;
        TRowData row{};
        int newer = -1;       // towards the most recently used end
        int older = -1;       // towards the least recently used end
        int nextInChain = -1; // next slot of the same bucket
    };

    int findSlot(qint64 rowId) const;
    void unlinkOrder(int slot);
    void pushNewest(int slot);
    void unlinkBucket(int slot);

    std::vector<Slot> m_slots;
    std::array<int, kBuckets> m_buckets{};
    int m_size = 0;
    int m_newest = -1;
    int m_oldest = -1;
};

} // namespace mivo
