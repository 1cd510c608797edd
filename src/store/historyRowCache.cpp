/*
 * Holds a fixed-capacity LRU cache of TRowData keyed by row id, stored in a vector of slots linked
 * by index, with -1 meaning no link. Each used slot sits on one hash-bucket chain through
 * nextInChain and on a doubly linked recency list running from m_newest to m_oldest. find moves a
 * hit to the newest end; peek leaves the order alone. insert reuses the row's own slot, takes the
 * next unused one (slots fill in index order up to m_size), or evicts the oldest.
 */
#include "store/historyRowCache.h"

#include <algorithm>

namespace mivo {

// A capacity of at least 1 means insert always has a slot to take or evict.
TOurCache::TOurCache(int capacity) : m_slots(std::size_t(std::max(1, capacity)))
{
    m_buckets.fill(-1);
}

int TOurCache::bucketOf(qint64 rowId)
{
    const auto bits = quint64(rowId);
    // Folds the high 32 bits into the low ones. For example, a rowId of 4294967297 (high 1, low 1)
    // gives 1 ^ 1 = 0, so bucket 0.
    return int((quint32(bits) ^ quint32(bits >> 32)) % quint32(kBuckets));
}

int TOurCache::findSlot(qint64 rowId) const
{
    for (int s = m_buckets[std::size_t(bucketOf(rowId))]; s >= 0;
         s = m_slots[std::size_t(s)].nextInChain) {
        if (m_slots[std::size_t(s)].rowId == rowId)
            return s;
    }
    return -1;
}

// A slot with no newer or older neighbour is the head or tail, so m_newest or m_oldest moves
// instead.
void TOurCache::unlinkOrder(int slot)
{
    Slot& s = m_slots[std::size_t(slot)];
    if (s.newer >= 0)
        m_slots[std::size_t(s.newer)].older = s.older;
    else
        m_newest = s.older;
    if (s.older >= 0)
        m_slots[std::size_t(s.older)].newer = s.newer;
    else
        m_oldest = s.newer;
    s.newer = s.older = -1;
}

void TOurCache::pushNewest(int slot)
{
    Slot& s = m_slots[std::size_t(slot)];
    s.newer = -1;
    s.older = m_newest;
    if (m_newest >= 0)
        m_slots[std::size_t(m_newest)].newer = slot;
    m_newest = slot;
    if (m_oldest < 0)
        m_oldest = slot;
}

// Chains are singly linked, so removing a slot that is not the head means walking the chain to
// find its predecessor.
void TOurCache::unlinkBucket(int slot)
{
    int& head = m_buckets[std::size_t(bucketOf(m_slots[std::size_t(slot)].rowId))];
    if (head == slot) {
        head = m_slots[std::size_t(slot)].nextInChain;
    } else {
        int s = head;
        while (s >= 0 && m_slots[std::size_t(s)].nextInChain != slot)
            s = m_slots[std::size_t(s)].nextInChain;
        if (s >= 0)
            m_slots[std::size_t(s)].nextInChain = m_slots[std::size_t(slot)].nextInChain;
    }
    m_slots[std::size_t(slot)].nextInChain = -1;
}

TRowData* TOurCache::find(qint64 rowId)
{
    const int slot = findSlot(rowId);
    if (slot < 0)
        return nullptr;
    if (slot != m_newest) {
        unlinkOrder(slot);
        pushNewest(slot);
    }
    return &m_slots[std::size_t(slot)].row;
}

const TRowData* TOurCache::peek(qint64 rowId) const
{
    const int slot = findSlot(rowId);
    return slot < 0 ? nullptr : &m_slots[std::size_t(slot)].row;
}

// Even on a hit the texts are reset to empty, so the caller refills the returned row.
TRowData& TOurCache::insert(qint64 rowId)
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
    Slot& s = m_slots[std::size_t(slot)];
    // A hit is already in its chain. A fresh or evicted slot is not found under the new rowId, so
    // it gets linked at the head of that bucket.
    if (findSlot(rowId) != slot) {
        s.rowId = rowId;
        int& head = m_buckets[std::size_t(bucketOf(rowId))];
        s.nextInChain = head;
        head = slot;
    }
    s.row = TRowData{};
    pushNewest(slot);
    return s.row;
}

// Visits rows from newest to oldest.
void TOurCache::forEach(const std::function<void(qint64 rowId, TRowData& row)>& fn)
{
    for (int s = m_newest; s >= 0; s = m_slots[std::size_t(s)].older)
        fn(m_slots[std::size_t(s)].rowId, m_slots[std::size_t(s)].row);
}

// The slot vector keeps its size, so the capacity survives a clear.
void TOurCache::clear()
{
    for (Slot& s : m_slots)
        s = Slot{};
    m_buckets.fill(-1);
    m_size = 0;
    m_newest = m_oldest = -1;
}

} // namespace mivo
