/*
 * Exercises TOurCache, a fixed-capacity cache of rows keyed by a 64-bit row id. Ids hash into one
 * of 521 buckets by XOR-ing their two 32-bit halves, and a full cache recycles its least recently
 * used slot. insert hands back a cleared row to fill, find counts as a use while peek does not,
 * and forEach and clear walk or empty every cached row. The helpers give each row the title w
 * followed by its id, so a surviving slot can be checked against the id it was stored under.
 */
#include "store/historyRowCache.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

QString titleOf(qint64 rowId)
{
    // Row 1568 gets the title w1568, and the tests compare against this to catch a slot that kept
    // another row's text.
    return u"w"_s + QString::number(rowId);
}

void put(TOurCache& cache, qint64 rowId)
{
    // insert returns a reference to the row's slot, which the caller fills in place.
    cache.insert(rowId).title = titleOf(rowId);
}

TEST(HistoryRowCacheTest, BucketIsLowXorHighWordModulo521)
{
    struct Case
    {
        qint64 rowId;
        int bucket;
    };
    // Row 520 keeps bucket 520 because its high word is 0 and 520 is below 521, while 521 and 1042
    // wrap to 0.
    const Case cases[] = {
        {0, 0},
        {520, 520},
        {521, 0},
        {1042, 0},
        {qint64(1) << 32, 1},                  // high word 1
        {(qint64(1) << 32) | 1, 0},            // 1 XOR 1
        {-1, 0},                               // all ones XOR all ones
        {qint64(0x123456789abcdef0), 305},     // 0x88888888 mod 521
        {qint64(0x00000000ffffffff), 116},     // 4294967295 mod 521
        {qint64(0x7fffffff00000000) | 1, 317}, // 0x7fffffff XOR 1 = 0x7ffffffe
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowId);
        EXPECT_EQ(TOurCache::bucketOf(c.rowId), c.bucket);
    }
}

TEST(HistoryRowCacheTest, FullCacheDropsTheLeastRecentlyUsedRow)
{
    TOurCache cache;
    ASSERT_EQ(cache.capacity(), 256);
    // Filling rows 1 to 256 reaches the default capacity exactly, so the next insert must evict.
    for (qint64 id = 1; id <= 256; ++id)
        put(cache, id);
    EXPECT_EQ(cache.size(), 256);

    // A hit makes row 1 the most recently used, so row 2 is the oldest now.
    ASSERT_NE(cache.find(1), nullptr);
    EXPECT_EQ(cache.find(1)->title, u"w1"_s);
    put(cache, 257);
    EXPECT_EQ(cache.size(), 256);
    EXPECT_NE(cache.peek(1), nullptr);
    EXPECT_EQ(cache.peek(2), nullptr);
    EXPECT_NE(cache.peek(257), nullptr);

    // Further rows go in order of last use: 3, 4, ... then 1.
    for (qint64 id = 258; id <= 511; ++id)
        put(cache, id);
    // Rows 258 to 511 are 254 inserts, which evict 3 through 256 in order, so row 1 is the oldest
    // left and 256 is gone.
    EXPECT_NE(cache.peek(1), nullptr);
    EXPECT_EQ(cache.peek(256), nullptr);
    // Row 512 finally evicts row 1, leaving exactly rows 257 to 512.
    put(cache, 512);
    EXPECT_EQ(cache.peek(1), nullptr);
    for (qint64 id = 257; id <= 512; ++id) {
        ASSERT_NE(cache.peek(id), nullptr) << id;
        EXPECT_EQ(cache.peek(id)->title, titleOf(id));
    }
}

TEST(HistoryRowCacheTest, PeekDoesNotChangeTheOrder)
{
    TOurCache cache(2);
    put(cache, 1);
    put(cache, 2);
    // peek reads without refreshing, so row 1 stays the eviction candidate.
    EXPECT_NE(cache.peek(1), nullptr);
    put(cache, 3); // 1 is still the oldest
    EXPECT_EQ(cache.peek(1), nullptr);
    EXPECT_NE(cache.peek(2), nullptr);
}

TEST(HistoryRowCacheTest, RowsSharingABucketKeepTheirOwnTexts)
{
    // 5, 526, 1047 and (1 << 32 | 4) all land in bucket 5.
    const QList<qint64> same = {5, 526, 1047, (qint64(1) << 32) | 4};
    for (const qint64 id : same)
        ASSERT_EQ(TOurCache::bucketOf(id), 5) << id;

    TOurCache cache(4);
    for (const qint64 id : same)
        put(cache, id);
    for (const qint64 id : same) {
        ASSERT_NE(cache.find(id), nullptr) << id;
        EXPECT_EQ(cache.find(id)->title, titleOf(id));
    }
    // Make 1047 the oldest; it sits in the middle of its bucket's chain.
    ASSERT_NE(cache.find(5), nullptr);
    ASSERT_NE(cache.find(526), nullptr);
    ASSERT_NE(cache.find(same[3]), nullptr);
    // After the three finds the order from oldest is 1047, 5, 526, then 1<<32|4, so row 9 evicts
    // 1047.
    put(cache, 9);
    EXPECT_EQ(cache.peek(1047), nullptr);
    for (const qint64 id : {qint64(5), qint64(526), same[3], qint64(9)}) {
        ASSERT_NE(cache.peek(id), nullptr) << id;
        EXPECT_EQ(cache.peek(id)->title, titleOf(id));
    }
    // The freed slot takes a row of the same bucket again.
    put(cache, 1568); // 1568 mod 521 = 5
    // Row 5 is now the oldest, so 1568 evicts it.
    EXPECT_EQ(cache.peek(5), nullptr);
    EXPECT_EQ(cache.peek(1568)->title, u"w1568"_s);
    EXPECT_EQ(cache.peek(526)->title, u"w526"_s);
}

TEST(HistoryRowCacheTest, InsertGivesAnEmptySlotAndNeverTwoSlotsForOneRow)
{
    TOurCache cache(3);
    TRowData& first = cache.insert(7);
    first = {.title = u"a"_s, .ID = u"7"_s, .note = u"ghi chú"_s};
    // Inserting a row that is already cached reuses its one slot and hands it back cleared, which
    // is why again's title and note are empty.
    TRowData& again = cache.insert(7);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_TRUE(again.title.isEmpty());
    EXPECT_TRUE(again.note.isEmpty());

    put(cache, 8);
    put(cache, 9);
    put(cache, 10); // drops 7, the oldest
    EXPECT_EQ(cache.peek(7), nullptr);
    // Inserting 11 evicts 8, and the recycled slot comes back empty rather than holding 8's data.
    const TRowData& reused = cache.insert(11);
    EXPECT_TRUE(reused.title.isEmpty());
    EXPECT_TRUE(reused.ID.isEmpty());

    int visited = 0;
    // forEach passes each cached id with a writable row, so a change made here shows through a
    // later peek.
    cache.forEach([&](qint64 id, TRowData& row) {
        ++visited;
        row.learned = u"rồi"_s;
        EXPECT_TRUE(id >= 9 && id <= 11) << id;
    });
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(cache.peek(10)->learned, u"rồi"_s);

    cache.clear();
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.peek(10), nullptr);
    // After clear the cache accepts rows again from an empty state.
    put(cache, 10);
    EXPECT_EQ(cache.peek(10)->title, u"w10"_s);
}

} // namespace
