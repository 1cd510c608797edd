#include "userDataFixture.h"

#include "platform/userName.h"
#include "store/derivedKeyCache.h"
#include "store/historiesDatabase.h"
#include "store/nodeRec.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

using HistoryStoreTest = UserDataTest;

TEST_F(HistoryStoreTest, FirstAdditionGetsIdOneAndFillsTheRow)
{
    EXPECT_EQ(histories().MaxHistoryId(), 0);
    EXPECT_EQ(histories().LastTitle(), u""_s);

    EXPECT_EQ(add(u"apple"_s, u"AVA"_s, u"chưa"_s, u"ghi chú"_s), 1);
    EXPECT_EQ(histories().historyPosition(), 1);
    // Closed after the insert; the next statement reopens it.
    EXPECT_FALSE(histories().isOpen());
    EXPECT_EQ(historyField(1, u"title"_s), u"apple"_s);
    EXPECT_TRUE(histories().isOpen());
    EXPECT_EQ(historyField(1, u"dic_name"_s), u"AVA"_s);
    EXPECT_EQ(historyField(1, u"result"_s), u"có"_s);
    EXPECT_EQ(historyField(1, u"learned"_s), u"chưa"_s);
    EXPECT_EQ(historyField(1, u"note"_s), u"ghi chú"_s);
    EXPECT_EQ(historyField(1, u"user"_s), CurrentUserName());
    EXPECT_NE(historyField(1, u"user"_s), u""_s);
    const QRegularExpression stamp(u"^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"_s);
    EXPECT_TRUE(stamp.match(historyField(1, u"searched_on"_s)).hasMatch());

    EXPECT_EQ(add(u"house"_s), 2);
    EXPECT_EQ(histories().historyPosition(), 2);
    EXPECT_EQ(histories().MaxHistoryId(), 2);
    EXPECT_EQ(histories().LastTitle(), u"house"_s);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(HistoryStoreTest, ExhaustiveSearchesAndGrammarAreNotRecorded)
{
    add(u"apple"_s);
    struct Case
    {
        QString title;
        QString dicName;
    };
    const Case cases[] = {{u"tình yêu:v"_s, u"AVA"_s}, {u"house"_s, u"grammar"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(add(c.title, c.dicName), 0);
        EXPECT_EQ(histories().historyPosition(), 1);
        EXPECT_EQ(histories().MaxHistoryId(), 1);
    }
}

TEST_F(HistoryStoreTest, TitlesWithApostrophesAreStoredAsTheyAre)
{
    add(u"don't"_s);
    add(u"x'); DROP TABLE histories; --"_s);
    EXPECT_EQ(historyField(1, u"title"_s), u"don't"_s);
    EXPECT_EQ(histories().LastTitle(), u"x'); DROP TABLE histories; --"_s);
    histories().MarkLearned(u"don't"_s);
    EXPECT_EQ(historyField(1, u"learned"_s), u"rồi"_s);
    EXPECT_EQ(historyField(2, u"learned"_s), u"chưa"_s);
}

TEST_F(HistoryStoreTest, PreviousAndNextWalkTheRowsAndStopAtBothEnds)
{
    add(u"apple"_s);
    add(u"house"_s);
    add(u"book"_s);
    ASSERT_EQ(histories().historyPosition(), 3);

    TNodeRec entry;
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(entry.dic_name, u"AVA"_s);
    EXPECT_EQ(histories().historyPosition(), 2);
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"apple"_s);
    EXPECT_EQ(histories().historyPosition(), 1);
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    EXPECT_EQ(histories().historyPosition(), 1);

    entry = TNodeRec{};
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(histories().historyPosition(), 2);
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"book"_s);
    EXPECT_EQ(entry.body, u"quyển sách"_s);
    EXPECT_EQ(histories().historyPosition(), 3);
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    EXPECT_EQ(histories().historyPosition(), 3);
}

TEST_F(HistoryStoreTest, WithoutALookupYetPreviousShowsTheRowBeforeTheNewest)
{
    add(u"apple"_s);
    add(u"house"_s);
    add(u"book"_s);
    histories().setHistoryPosition(0);

    TNodeRec entry;
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(histories().historyPosition(), 2);

    // Next from the newest has nowhere to go.
    histories().setHistoryPosition(0);
    entry = TNodeRec{};
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    EXPECT_EQ(histories().historyPosition(), 3);
}

TEST_F(HistoryStoreTest, EmptyHistoryHasNoPreviousOrNext)
{
    TNodeRec entry;
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    entry = TNodeRec{};
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    EXPECT_EQ(histories().historyPosition(), 0);
}

TEST_F(HistoryStoreTest, PreviousPassesOverEmptyTitlesNextStopsOnThem)
{
    add(u"apple"_s);
    add(u""_s);
    add(u""_s);
    add(u"book"_s);

    TNodeRec entry;
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"apple"_s);
    EXPECT_EQ(histories().historyPosition(), 1);

    entry = TNodeRec{};
    histories().NextEntry(nodes(), entry);
    EXPECT_NE(entry.nid, -1);
    EXPECT_EQ(entry.title, u""_s);
    EXPECT_EQ(histories().historyPosition(), 2);

    // Only empty rows before this one: nothing earlier, the position stays.
    histories().setHistoryPosition(3);
    entry = TNodeRec{};
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"apple"_s);
    histories().Exec(u"DELETE FROM histories WHERE id = 1"_s);
    histories().setHistoryPosition(3);
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    EXPECT_EQ(histories().historyPosition(), 3);
}

TEST_F(HistoryStoreTest, AWordNoLongerInItsDictionaryFallsBackToItsBaseForm)
{
    add(u"apple"_s);
    add(u"houses"_s);
    add(u"book"_s);

    TNodeRec entry;
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(entry.body, u"ngôi nhà"_s);

    histories().setHistoryPosition(1);
    entry = TNodeRec{};
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
}

TEST_F(HistoryStoreTest, EntriesAreLookedUpInTheDictionaryOfTheirRow)
{
    add(u"apple"_s, u"Cá nhân"_s);
    add(u"apple"_s, u"AVA"_s);
    add(u"book"_s);

    TNodeRec entry;
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.dic_name, u"AVA"_s);
    EXPECT_EQ(entry.body, u"quả táo"_s);
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.dic_name, u"Cá nhân"_s);
    EXPECT_EQ(entry.body, u"táo"_s);
}

TEST_F(HistoryStoreTest, RecentWordsLeavesOutTheWordBeingLookedUp)
{
    const QStringList titles = {u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s,
                                u"a5"_s, u"a6"_s, u"a7"_s, u"apple"_s};
    for (const QString& t : titles)
        add(t);

    EXPECT_EQ(histories().RecentWords(u"apple"_s),
              (QStringList{u"a7"_s, u"a6"_s, u"a5"_s, u"a4"_s, u"a3"_s}));
    EXPECT_EQ(histories().RecentWords(u"pear"_s),
              (QStringList{u"apple"_s, u"a7"_s, u"a6"_s, u"a5"_s, u"a4"_s, u"a3"_s}));
    // Only the newest row is left out.
    EXPECT_EQ(histories().RecentWords(u"a7"_s),
              (QStringList{u"apple"_s, u"a7"_s, u"a6"_s, u"a5"_s, u"a4"_s, u"a3"_s}));
}

TEST_F(HistoryStoreTest, RecentWordsListsATitleOncePerDictionary)
{
    add(u"book"_s, u"AVA"_s);
    add(u"apple"_s, u"AVA"_s);
    add(u"apple"_s, u"Cá nhân"_s);
    add(u"apple"_s, u"Cá nhân"_s);
    EXPECT_EQ(histories().RecentWords(u""_s), (QStringList{u"apple"_s, u"apple"_s, u"book"_s}));
}

TEST_F(HistoryStoreTest, MarkLearnedAndUnlearnedChangeTheTitleInEveryDictionary)
{
    add(u"apple"_s, u"AVA"_s);
    add(u"apple"_s, u"Cá nhân"_s);
    add(u"house"_s, u"AVA"_s);

    histories().MarkLearned(u"apple"_s);
    EXPECT_EQ(historyField(1, u"learned"_s), u"rồi"_s);
    EXPECT_EQ(historyField(2, u"learned"_s), u"rồi"_s);
    EXPECT_EQ(historyField(3, u"learned"_s), u"chưa"_s);

    histories().MarkUnlearned(u"apple"_s);
    EXPECT_EQ(historyField(1, u"learned"_s), u"chưa"_s);
    EXPECT_EQ(historyField(2, u"learned"_s), u"chưa"_s);
}

TEST_F(HistoryStoreTest, SetHistoryFieldWritesNoteAndLearnedOnly)
{
    add(u"apple"_s);
    add(u"house"_s);

    histories().SetHistoryField(u"note"_s, u"quả táo đỏ"_s, 2);
    histories().SetHistoryField(u"learned"_s, u"rồi"_s, 2);
    EXPECT_EQ(historyField(2, u"note"_s), u"quả táo đỏ"_s);
    EXPECT_EQ(historyField(2, u"learned"_s), u"rồi"_s);
    EXPECT_EQ(historyField(1, u"note"_s), u""_s);
    EXPECT_EQ(historyField(1, u"learned"_s), u"chưa"_s);

    const QString refused[] = {u"title"_s, u"id"_s, u"note=note, title"_s, u"NOTE"_s, u""_s};
    for (const QString& column : refused) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_THROW(histories().SetHistoryField(column, u"x"_s, 1), StoreError);
    }
    EXPECT_EQ(historyField(1, u"title"_s), u"apple"_s);
    EXPECT_EQ(historyField(1, u"note"_s), u""_s);
}

TEST_F(HistoryStoreTest, RandomUnlearnedPicksAtMostFiveUnlearnedRows)
{
    QSet<QString> unlearned;
    for (int i = 1; i <= 7; ++i) {
        const QString title = u"w"_s + QString::number(i);
        add(title, u"AVA"_s, u"chưa"_s, u"n"_s + QString::number(i));
        unlearned.insert(title + u"|n"_s + QString::number(i));
    }
    add(u"known"_s, u"AVA"_s, u"rồi"_s, u"k"_s);

    const QStringList picked = histories().RandomUnlearned();
    EXPECT_EQ(picked.size(), 5);
    EXPECT_EQ(QSet<QString>(picked.begin(), picked.end()).size(), 5);
    for (const QString& item : picked)
        EXPECT_TRUE(unlearned.contains(item)) << item.toStdString();

    histories().Exec(u"DELETE FROM histories WHERE id > 2"_s);
    const QStringList two = histories().RandomUnlearned();
    EXPECT_EQ(QSet<QString>(two.begin(), two.end()), (QSet<QString>{u"w1|n1"_s, u"w2|n2"_s}));
}

// A history file that is not a database: the insertion reports it once per
// attempt and writes nothing.
TEST(HistoryCorruptionTest, AnUnreadableHistoryFileShowsTheCorruptedMessage)
{
    FixtureBuilder fx;
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const QString path = fx.writeRawFile(u"dic/history.dat"_s, noise);

    THistoriesDatabase store;
    store.setFileName(path);
    store.setKey(fx.key());
    store.Open();
    RecordingDialogs dialogs;
    EXPECT_EQ(store.AddHistory({.title = u"apple"_s, .dic_name = u"AVA"_s}, dialogs), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages.first().text,
              u"File "_s + path + u" is corrupted!\n\rBạn vui lòng cài lại Mivo."_s);
    EXPECT_EQ(store.historyPosition(), 0);
    EXPECT_TRUE(DerivedKeyCache::instance().knownRawKeyFor(path, fx.key()).isEmpty());
}

TEST(HistoryCorruptionTest, AMissingHistoryFileShowsTheCorruptedMessage)
{
    FixtureBuilder fx;
    THistoriesDatabase store;
    store.setFileName(fx.dicFolder() + u"history.dat"_s);
    store.setKey(fx.key());
    RecordingDialogs dialogs;
    EXPECT_EQ(store.AddHistory({.title = u"apple"_s, .dic_name = u"AVA"_s}, dialogs), 0);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

} // namespace
