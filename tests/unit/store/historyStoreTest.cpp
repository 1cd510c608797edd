/*
 * Tests THistoriesDatabase, the lookup history. It covers adding rows, walking back and forth
 * through them by a stored position, listing recent and random unlearned words, marking titles
 * learned, and recovering when the history file is damaged, missing or cannot be written. Most
 * tests use the UserDataTest fixture: its add helper appends a row and returns its id, and
 * historyField reads a column back by SQL. The failure tests build their own folders and count
 * status messages through RecordingDialogs. They expect a lookup to cost only its history row,
 * never a thrown error or a message box.
 */
#include "userDataFixture.h"

#include "platform/userName.h"
#include "store/derivedKeyCache.h"
#include "store/historiesDatabase.h"
#include "store/nodeRec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

using HistoryStoreTest = UserDataTest;

TEST_F(HistoryStoreTest, FirstAdditionGetsIdOneAndFillsTheRow)
{
    // An empty history reports 0 as its newest id and an empty last title.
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
    // The user column holds the account name and must not be blank.
    EXPECT_EQ(historyField(1, u"user"_s), CurrentUserName());
    EXPECT_NE(historyField(1, u"user"_s), u""_s);
    // searched_on holds a date and time to the second, in the form YYYY-MM-DD hh:mm:ss.
    const QRegularExpression stamp(u"^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"_s);
    EXPECT_TRUE(stamp.match(historyField(1, u"searched_on"_s)).hasMatch());

    EXPECT_EQ(add(u"house"_s), 2);
    EXPECT_EQ(histories().historyPosition(), 2);
    EXPECT_EQ(histories().MaxHistoryId(), 2);
    EXPECT_EQ(histories().LastTitle(), u"house"_s);
    // Successful additions raise no message box.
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
        // A title ending in :v, or a lookup in grammar, returns id 0 and leaves both the position
        // and the newest id at 1.
        EXPECT_EQ(add(c.title, c.dicName), 0);
        EXPECT_EQ(histories().historyPosition(), 1);
        EXPECT_EQ(histories().MaxHistoryId(), 1);
    }
}

TEST_F(HistoryStoreTest, TitlesWithApostrophesAreStoredAsTheyAre)
{
    add(u"don't"_s);
    add(u"x'); DROP TABLE histories; --"_s);
    // Both quoted titles come back character for character, and the table still answers queries
    // after the second one.
    EXPECT_EQ(historyField(1, u"title"_s), u"don't"_s);
    EXPECT_EQ(histories().LastTitle(), u"x'); DROP TABLE histories; --"_s);
    // MarkLearned finds the row by its apostrophe title, and row 2 stays chưa.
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
    // Each step back moves the position one row and fills entry from the dictionary named in that
    // row.
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(entry.dic_name, u"AVA"_s);
    EXPECT_EQ(histories().historyPosition(), 2);
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"apple"_s);
    EXPECT_EQ(histories().historyPosition(), 1);
    // At row 1 there is nothing earlier: entry gets nid -1 and the position stays 1.
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    EXPECT_EQ(histories().historyPosition(), 1);

    // entry is reset before each walk so that a stale nid cannot hide the -1 result.
    entry = TNodeRec{};
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(histories().historyPosition(), 2);
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"book"_s);
    EXPECT_EQ(entry.body, u"quyển sách"_s);
    EXPECT_EQ(histories().historyPosition(), 3);
    // Next at the newest row likewise yields nid -1 and keeps position 3.
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.nid, -1);
    EXPECT_EQ(histories().historyPosition(), 3);
}

TEST_F(HistoryStoreTest, WithoutALookupYetPreviousShowsTheRowBeforeTheNewest)
{
    add(u"apple"_s);
    add(u"house"_s);
    add(u"book"_s);
    // Position 0 means no row has been visited yet.
    histories().setHistoryPosition(0);

    TNodeRec entry;
    // From position 0 Previous treats the newest row as current, so with three rows it gives house
    // at position 2.
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(histories().historyPosition(), 2);

    // Next from the newest has nowhere to go.
    histories().setHistoryPosition(0);
    entry = TNodeRec{};
    // Next from position 0 finds nothing, but it still moves the position to the newest row, 3.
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
    // With no rows, both directions give nid -1 and the position stays 0.
    EXPECT_EQ(histories().historyPosition(), 0);
}

TEST_F(HistoryStoreTest, PreviousPassesOverEmptyTitlesNextStopsOnThem)
{
    add(u"apple"_s);
    add(u""_s);
    add(u""_s);
    add(u"book"_s);

    TNodeRec entry;
    // From row 4, Previous skips the empty titles in rows 3 and 2 and lands on apple at position
    // 1.
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"apple"_s);
    EXPECT_EQ(histories().historyPosition(), 1);

    entry = TNodeRec{};
    // Next does not skip: from row 1 it returns row 2 with its empty title.
    histories().NextEntry(nodes(), entry);
    EXPECT_NE(entry.nid, -1);
    EXPECT_EQ(entry.title, u""_s);
    EXPECT_EQ(histories().historyPosition(), 2);

    // Only empty rows before this one: nothing earlier, the position stays.
    histories().setHistoryPosition(3);
    entry = TNodeRec{};
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"apple"_s);
    // With row 1 deleted, rows 2 and 3 are both empty, so Previous from 3 finds nothing.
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
    // Row 2 holds houses, which the dictionary lacks, so the entry is shown as house with house's
    // body.
    histories().PreviousEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
    EXPECT_EQ(entry.body, u"ngôi nhà"_s);

    histories().setHistoryPosition(1);
    entry = TNodeRec{};
    // Next from row 1 reaches the same row and applies the same fallback.
    histories().NextEntry(nodes(), entry);
    EXPECT_EQ(entry.title, u"house"_s);
}

TEST_F(HistoryStoreTest, EntriesAreLookedUpInTheDictionaryOfTheirRow)
{
    add(u"apple"_s, u"Cá nhân"_s);
    add(u"apple"_s, u"AVA"_s);
    add(u"book"_s);

    TNodeRec entry;
    // The newest row is book, so the first step back gives apple in AVA and the next gives apple
    // in Cá nhân, each with its own body.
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

    // Worked through: the six newest titles are apple, then a7 down to a3. apple is the newest and
    // equals the word looked up, so it is dropped, leaving five.
    EXPECT_EQ(histories().RecentWords(u"apple"_s),
              (QStringList{u"a7"_s, u"a6"_s, u"a5"_s, u"a4"_s, u"a3"_s}));
    // For a word that is not the newest title, all six stay.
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
    // The two Cá nhân apple rows count once, and the list runs newest first.
    EXPECT_EQ(histories().RecentWords(u""_s), (QStringList{u"apple"_s, u"apple"_s, u"book"_s}));
}

TEST_F(HistoryStoreTest, MarkLearnedAndUnlearnedChangeTheTitleInEveryDictionary)
{
    add(u"apple"_s, u"AVA"_s);
    add(u"apple"_s, u"Cá nhân"_s);
    add(u"house"_s, u"AVA"_s);

    // MarkLearned sets rồi on every row with that title, whatever its dictionary, and
    // MarkUnlearned sets chưa the same way.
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

    // Only the exact column names note and learned are written. Other names, other letter case, a
    // list of columns and the empty name each throw StoreError.
    const QString refused[] = {u"title"_s, u"id"_s, u"note=note, title"_s, u"NOTE"_s, u""_s};
    for (const QString& column : refused) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_THROW(histories().SetHistoryField(column, u"x"_s, 1), StoreError);
    }
    // The refused calls left row 1 untouched.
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

    // Seven rows are unlearned and one is learned. The pick is five distinct title|note strings,
    // all taken from the unlearned rows.
    const QStringList picked = histories().RandomUnlearned();
    EXPECT_EQ(picked.size(), 5);
    EXPECT_EQ(QSet<QString>(picked.begin(), picked.end()).size(), 5);
    for (const QString& item : picked)
        EXPECT_TRUE(unlearned.contains(item)) << item.toStdString();

    // With only two rows left, both come back, so returning fewer than five is not an error.
    histories().Exec(u"DELETE FROM histories WHERE id > 2"_s);
    const QStringList two = histories().RandomUnlearned();
    EXPECT_EQ(QSet<QString>(two.begin(), two.end()), (QSet<QString>{u"w1|n1"_s, u"w2|n2"_s}));
}

// A history file the store cannot read is renamed (never deleted), a pristine
// history takes its place, the user is told once, and the lookups are recorded.
TEST(HistoryRenewalTest, AnUnreadableHistoryIsSetAsideAndRenewed)
{
    // 4096 bytes from a fixed formula, the same on each run, written where the history file
    // belongs.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    struct Case
    {
        const char* label;
        std::optional<QByteArray> content; // nullopt: no file
        bool separateDataDirectory;        // the pristine copy lies elsewhere
    };
    // The cases are a zero-length file, a file of noise, no file at all, and a zero-length file
    // when the fixture keeps no separate data directory.
    const Case cases[] = {
        {"empty", QByteArray(), true},
        {"not a database", noise, true},
        {"missing", std::nullopt, true},
        {"empty, the program folder's own", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FixtureBuilder fx;
        fx.writeUserFiles();
        if (c.separateDataDirectory)
            fx.useSeparateDataDirectory();
        const QString path = fx.dicFolder() + u"history.dat"_s;
        // The fixture's history is removed first, so each case starts from only the file it
        // writes, or from none.
        QFile::remove(path);
        if (c.content)
            fx.writeRawFile(path.mid(fx.root().size()), *c.content);

        THistoriesDatabase store;
        store.setFileName(path);
        store.setKey(fx.key());
        store.Open();
        RecordingDialogs dialogs;
        // Both lookups land in the renewed history as rows 1 and 2.
        EXPECT_EQ(dialogs.written(store.AddHistory({.title = u"apple"_s, .dic_name = u"AVA"_s})),
                  1);
        EXPECT_EQ(dialogs.written(store.AddHistory({.title = u"house"_s, .dic_name = u"AVA"_s})),
                  2);
        EXPECT_EQ(store.LastTitle(), u"house"_s);
        EXPECT_TRUE(dialogs.messages.isEmpty());
        // Every case produces exactly one status, and it is a warning.
        ASSERT_EQ(dialogs.statuses.size(), 1);
        EXPECT_EQ(dialogs.statuses.first().tone, StatusTone::Warning);

        const QStringList aside =
            QDir(fx.dicFolder()).entryList({u"history.dat.damaged-*"_s}, QDir::Files);
        // A missing file has nothing to set aside, yet it still produces the single warning.
        if (!c.content) {
            EXPECT_TRUE(aside.isEmpty());
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        // The warning names the renamed file, and that file still holds the bytes written for the
        // case.
        EXPECT_TRUE(dialogs.statuses.first().text.contains(aside.first()));
        QFile kept(fx.dicFolder() + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), *c.content);
    }
}

// Two lookups against a history that takes no row: nothing written, nothing
// thrown, one status message in Vietnamese. The result is a set of flags.
int addTwice(THistoriesDatabase& store)
{
    RecordingDialogs dialogs;
    // The bits are 1 or 2 for a row written by the first or second lookup, 4 for an exception, 8
    // unless there is exactly one error status mentioning lịch sử tra từ, and 16 for any message
    // box. For example, 9 means the first lookup wrote a row and the status was wrong.
    int failed = 0;
    try {
        if (dialogs.written(store.AddHistory({.title = u"apple"_s, .dic_name = u"AVA"_s})) != 0)
            failed |= 1;
        if (dialogs.written(store.AddHistory({.title = u"house"_s, .dic_name = u"AVA"_s})) != 0)
            failed |= 2;
    } catch (...) {
        failed |= 4;
    }
    if (dialogs.statuses.size() != 1 || dialogs.statuses.first().tone != StatusTone::Error ||
        !dialogs.statuses.first().text.contains(u"lịch sử tra từ"_s))
        failed |= 8;
    if (!dialogs.messages.isEmpty())
        failed |= 16;
    // Results stay below 32, so they survive intact as a process exit status.
    return failed;
}

// Makes a folder read-only until destroyed: a read-only bind mount as root
// (root writes through permission bits), the permission bits otherwise.
class ReadOnlyFolder
{
public:
    // As non-root, chmod 0555 drops write permission. As root, the folder is bind-mounted onto
    // itself and that mount is remounted read-only. Any failure is kept in m_refusal together with
    // the errno text.
    explicit ReadOnlyFolder(const QString& folder) : m_path(QFile::encodeName(folder))
    {
        if (geteuid() != 0) {
            m_changedBits = ::chmod(m_path.constData(), 0555) == 0;
            if (!m_changedBits)
                m_refusal = std::strerror(errno);
            return;
        }
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0) {
            m_refusal = std::string("bind mount: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        // If the remount fails, m_mounted is already set, so the destructor still removes the bind
        // mount.
        if (::mount(nullptr, m_path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0)
            m_refusal = std::string("read-only remount: ") + std::strerror(errno);
    }
    // Undoes what the constructor did; the permission bits are set to 0755 rather than restored to
    // their earlier value.
    ~ReadOnlyFolder()
    {
        // MNT_DETACH unmounts even while files under the folder are still open.
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        if (m_changedBits)
            ::chmod(m_path.constData(), 0755);
    }
    // A copy would undo the change a second time.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only now.
    const std::string& refusal() const { return m_refusal; }

private:
    // The path in the file-system encoding, as the POSIX calls need it.
    QByteArray m_path;
    std::string m_refusal;
    bool m_mounted = false;
    bool m_changedBits = false;
};

TEST(HistoryWriteFailureTest, AReadOnlyFolderCostsTheRowOnly)
{
    const std::pair<const char*, std::optional<QByteArray>> cases[] = {
        {"a readable history", std::nullopt},
        {"an empty history, which cannot be set aside", QByteArray()},
    };
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        FixtureBuilder fx;
        fx.writeUserFiles();
        const QString path = fx.dicFolder() + u"history.dat"_s;
        if (content)
            fx.writeRawFile(path.mid(fx.root().size()), *content);
        // The size before the attempt, compared afterwards to show that nothing was written.
        const qint64 size = QFileInfo(path).size();
        THistoriesDatabase store;
        store.setFileName(path);
        store.setKey(fx.key());
        {
            const ReadOnlyFolder readOnly(fx.dicFolder());
            // Without a read-only folder the test cannot show anything, so it skips.
            if (!readOnly.refusal().empty())
                GTEST_SKIP() << "no read-only folder here: " << readOnly.refusal();
            // Open and both lookups run while the folder is read-only, and Close happens before
            // the scope restores write access.
            store.Open();
            EXPECT_EQ(addTwice(store), 0);
            store.Close();
        }
        // Afterwards only history.dat is there, at its old size: no row was added and no set-aside
        // or other history.dat* file appeared.
        EXPECT_EQ(QDir(fx.dicFolder()).entryList({u"history.dat*"_s}, QDir::Files),
                  QStringList{u"history.dat"_s});
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
}

// The file size limit stands in for a full disk and needs no privileges; it
// lives in a child process so the test runner keeps its own. A damaged history
// cannot be renewed then, and stays where it was.
TEST(HistoryWriteFailureTest, AFullDiskCostsTheRowOnly)
{
    // The same fixed-formula bytes used for the unreadable-history case.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const std::pair<const char*, std::optional<QByteArray>> cases[] = {
        {"a readable history", std::nullopt},
        {"a damaged history", noise},
    };
    for (const auto& [label, content] : cases) {
        SCOPED_TRACE(label);
        FixtureBuilder fx;
        fx.writeUserFiles();
        const QString path = fx.dicFolder() + u"history.dat"_s;
        if (content)
            fx.writeRawFile(path.mid(fx.root().size()), *content);
        THistoriesDatabase store;
        store.setFileName(path);
        store.setKey(fx.key());
        // The file must already be larger than the 512-byte limit set in the child, so writes
        // reaching past that byte fail.
        ASSERT_GT(QFileInfo(path).size(), 512);

        // Flushing before fork leaves the child with empty stdio buffers.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of killing the
            // child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{512, 512};
            setrlimit(RLIMIT_FSIZE, &limit);
            // _exit returns addTwice's flags as the exit status without running the exit handlers
            // of the child's copy of the test runner.
            _exit(addTwice(store));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must exit normally, and status 0 means every addTwice check passed.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(QDir(fx.dicFolder()).entryList({u"history.dat*"_s}, QDir::Files),
                  QStringList{u"history.dat"_s});
        // The damaged file is not renewed and keeps its bytes, and the readable one shows no row:
        // its newest id is still 0.
        if (content) {
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), *content);
        } else {
            EXPECT_EQ(store.MaxHistoryId(), 0);
        }
    }
}

} // namespace
