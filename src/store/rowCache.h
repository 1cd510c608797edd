#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace mivo {

// Rows of a browsing window by RowID: a fixed number of slots, found through
// 521 hash buckets, dropped least recently used first. A grid paints the same
// few dozen rows over and over, so a small cache saves almost every query.
// Row is the window's record of texts; a new slot holds Row{}.
template <typename Row> class TRowCache
{
public:
    static constexpr int kCapacity = 256;
    static constexpr int kBuckets = 521;

    explicit TRowCache(int capacity = kCapacity) : m_slots(std::size_t(std::max(1, capacity)))
    {
        m_buckets.fill(-1);
    }

    // (low 32 bits XOR high 32 bits) mod 521.
    static int bucketOf(qint64 rowId)
    {
        const auto bits = quint64(rowId);
        return int((quint32(bits) ^ quint32(bits >> 32)) % quint32(kBuckets));
    }

    // The cached row, now the most recently used; null on a miss.
    Row* find(qint64 rowId)
    {
        const int slot = findSlot(rowId);
        if (slot < 0)
            return nullptr;
        if (slot != m_newest) {
            unlinkOrder(slot);
            pushNewest(slot);
        }
        return &at(slot).row;
    }

    // Like find, without touching the order (for checks and bulk updates).
    const Row* peek(qint64 rowId) const
    {
        const int slot = findSlot(rowId);
        return slot < 0 ? nullptr : &at(slot).row;
    }

    // A zero-filled slot for rowId, most recently used, to fill in; when the
    // cache is full the least recently used row is dropped for it. An id
    // already cached gets its slot emptied.
    Row& insert(qint64 rowId)
    {
        int slot = findSlot(rowId);
        if (slot >= 0) {
            unlinkOrder(slot);
        } else if (m_size < capacity()) {
            slot = m_size++;
        } else {
            // The least recently used row gives up its slot and its texts.
            slot = m_oldest;
            unlinkOrder(slot);
            unlinkBucket(slot);
        }
        Slot& s = at(slot);
        if (findSlot(rowId) != slot) {
            s.rowId = rowId;
            int& head = m_buckets[std::size_t(bucketOf(rowId))];
            s.nextInChain = head;
            head = slot;
        }
        s.row = Row{};
        pushNewest(slot);
        return s.row;
    }

    // Calls fn on every cached row, in no particular order.
    void forEach(const std::function<void(qint64 rowId, Row& row)>& fn)
    {
        for (int s = m_newest; s >= 0; s = at(s).older)
            fn(at(s).rowId, at(s).row);
    }

    void clear()
    {
        for (Slot& s : m_slots)
            s = Slot{};
        m_buckets.fill(-1);
        m_size = 0;
        m_newest = m_oldest = -1;
    }

    int size() const { return m_size; }
    int capacity() const { return int(m_slots.size()); }

private:
    struct Slot
    {
        qint64 rowId = 0;
        Row row{};
        int newer = -1;       // towards the most recently used end
        int older = -1;       // towards the least recently used end
        int nextInChain = -1; // next slot of the same bucket
    };

    Slot& at(int slot) { return m_slots[std::size_t(slot)]; }
    const Slot& at(int slot) const { return m_slots[std::size_t(slot)]; }

    int findSlot(qint64 rowId) const
    {
        for (int s = m_buckets[std::size_t(bucketOf(rowId))]; s >= 0; s = at(s).nextInChain) {
            if (at(s).rowId == rowId)
                return s;
        }
        return -1;
    }

    void unlinkOrder(int slot)
    {
        Slot& s = at(slot);
        if (s.newer >= 0)
            at(s.newer).older = s.older;
        else
            m_newest = s.older;
        if (s.older >= 0)
            at(s.older).newer = s.newer;
        else
            m_oldest = s.newer;
        s.newer = s.older = -1;
    }

    void pushNewest(int slot)
    {
        Slot& s = at(slot);
        s.newer = -1;
        s.older = m_newest;
        if (m_newest >= 0)
            at(m_newest).newer = slot;
        m_newest = slot;
        if (m_oldest < 0)
            m_oldest = slot;
    }

    void unlinkBucket(int slot)
    {
        int& head = m_buckets[std::size_t(bucketOf(at(slot).rowId))];
        if (head == slot) {
            head = at(slot).nextInChain;
        } else {
            int s = head;
            while (s >= 0 && at(s).nextInChain != slot)
                s = at(s).nextInChain;
            if (s >= 0)
                at(s).nextInChain = at(slot).nextInChain;
        }
        at(slot).nextInChain = -1;
    }

    std::vector<Slot> m_slots;
    std::array<int, kBuckets> m_buckets{};
    int m_size = 0;
    int m_newest = -1;
    int m_oldest = -1;
};

} // namespace mivo
