/*
 * Tests THistoryQuery, which reads the history file through its own connection opened from the
 * file name and key of histories(). MatchingRowIds turns a THistoryCondRec filter into row ids,
 * newest first. FetchRow reads one row's texts. HistoryFilterSql builds the WHERE clause and bound
 * arguments. insert writes fixture rows straight into the histories table through the UserDataTest
 * store.
 */
#include "userDataFixture.h"

#include "store/historyQuery.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

struct Row
{
    QString title;
    QString dicName = u"AVA"_s;
    QString searchedOn = u"2024-03-01 10:00:00"_s;
    QString learned = u"chưa"_s;
    // An empty string stores '' while a null QVariant stores NULL, so both can be tested.
    QVariant note = u""_s; // a null QVariant stores NULL
};

class HistoryQueryTest : public UserDataTest
{
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        query.open(histories().fileName(), histories().key());
    }
    // One test installs a no-op busy wait, which would otherwise stay in force for later tests.
    void TearDown() override { Statement::SetBusyWait({}); }

    static void insert(const QList<Row>& rows)
    {
        histories().Exec(u"BEGIN"_s);
        Statement st = histories().Prepare(
            u"INSERT INTO histories (id, title, dic_name, searched_on, result, learned, note, "
            u"user) VALUES (?, ?, ?, ?, 'có', ?, ?, 'tester')"_s);
        // Ids continue after the highest one present. All rows go in one transaction, and the
        // statement is reset after each step so it can be bound again.
        qint64 id = histories().MaxHistoryId();
        for (const Row& r : rows) {
            st.bindInt64(1, ++id)
                .bindText(2, r.title)
                .bindText(3, r.dicName)
                .bindText(4, r.searchedOn)
                .bindText(5, r.learned);
            if (r.note.isNull())
                st.bindNull(6);
            else
                st.bindText(6, r.note.toString());
            st.step();
            st.reset();
        }
        // The prepared statement is released before COMMIT ends the transaction.
        st = Statement();
        histories().Exec(u"COMMIT"_s);
    }

    // Titles of the matching rows, in list order.
    QStringList titles(const THistoryCondRec& cond)
    {
        QStringList out;
        for (const qint64 rowId : query.MatchingRowIds(cond))
            out.append(query.FetchRow(rowId).title);
        return out;
    }

    THistoryQuery query;
};

// 9996 + 4 = 10,000 characters, with the distinctive part at the very end.
const QString kLongTitle = QString(9996, u'x') + u"tail"_s; // 10,000 characters
// 1,048,576 characters followed by "needle", so a filter must read the whole note to find it.
const QString kBigNote = QString(1 << 20, u'n') + u"needle"_s;

const QList<Row> kRows = {
    {.title = u"apple"_s, .searchedOn = u"2019-05-01 10:00:00"_s},
    {.title = u"100% sure"_s, .learned = u"rồi"_s},
    {.title = u"1000 sure"_s},
    {.title = u"a_b"_s},
    {.title = u"axb"_s, .note = u"2019 là năm"_s},
    {.title = u"back\\slash"_s},
    {.title = u"backslash"_s},
    {.title = u"say \"hi\""_s, .learned = u"rồi"_s},
    {.title = u"don't"_s},
    {.title = u"__google__"_s, .searchedOn = u"2019-01-01 00:00:00"_s},
    {.title = u"tree"_s, .note = QVariant()},
    {.title = u"big"_s, .note = kBigNote},
    {.title = kLongTitle},
    {.title = u"táo"_s, .dicName = u"Cá nhân"_s, .learned = u"rồi"_s},
};

TEST_F(HistoryQueryTest, FiltersFindTheRightRowsNewestFirst)
{
    insert(kRows);
    struct Case
    {
        const char* name;
        THistoryCondRec cond;
        QStringList expected;
    };
    // Each '%' is escaped to "\%", doubling 30000 characters to 60000, past the 50000-byte limit.
    // The expected result is no rows rather than an error.
    const QString pct = QString(30000, u'%'); // past SQLite's LIKE pattern limit once escaped
    const Case cases[] = {
        {"no filter",
         {},
         {u"táo"_s, kLongTitle, u"big"_s, u"tree"_s, u"don't"_s, u"say \"hi\""_s, u"backslash"_s,
          u"back\\slash"_s, u"axb"_s, u"a_b"_s, u"1000 sure"_s, u"100% sure"_s, u"apple"_s}},
        {"percent is a percent sign", {.fullText = u"100%"_s}, {u"100% sure"_s}},
        {"underscore is an underscore", {.fullText = u"a_b"_s}, {u"a_b"_s}},
        {"backslash is a backslash", {.fullText = u"\\"_s}, {u"back\\slash"_s}},
        {"double quote", {.fullText = u"\""_s}, {u"say \"hi\""_s}},
        {"apostrophe", {.fullText = u"'"_s}, {u"don't"_s}},
        {"case does not matter", {.fullText = u"APPLE"_s}, {u"apple"_s}},
        {"year in date or note", {.fullText = u"2019"_s}, {u"axb"_s, u"apple"_s}},
        {"dictionary name", {.fullText = u"nhân"_s}, {u"táo"_s}},
        {"end of a 1 MB note", {.fullText = u"needle"_s}, {u"big"_s}},
        {"the 10,000-character title", {.fullText = kLongTitle}, {kLongTitle}},
        {"pattern past the limit", {.fullText = pct}, {}},
        {"google rows never", {.fullText = u"google"_s}, {}},
        {"learned", {.learned = u"r"_s}, {u"táo"_s, u"say \"hi\""_s, u"100% sure"_s}},
        {"learned and text", {.fullText = u"sure"_s, .learned = u"c"_s}, {u"1000 sure"_s}},
        {"dictionary", {.dicName = u"Cá nhân"_s}, {u"táo"_s}},
        {"dictionary with quote", {.dicName = u"A\"VA"_s}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titles(c.cond), c.expected);
    }
}

// Each row's ids are fetched newest first, so ids[0] is the last inserted row.
TEST_F(HistoryQueryTest, FetchRowReadsTheSevenTextsOfOneRow)
{
    insert({{.title = u"apple"_s, .searchedOn = u"2019-05-01 10:00:00"_s, .note = u"ghi chú"_s},
            {.title = u"tree"_s, .learned = u"rồi"_s, .note = QVariant()},
            {.title = u"big"_s, .note = kBigNote}});
    const QList<qint64> ids = query.MatchingRowIds({});
    ASSERT_EQ(ids.size(), 3);

    const TRowData big = query.FetchRow(ids[0]);
    EXPECT_EQ(big.title, u"big"_s);
    EXPECT_EQ(big.note.size(), kBigNote.size());

    const TRowData tree = query.FetchRow(ids[1]);
    EXPECT_EQ(tree.learned, u"rồi"_s);
    EXPECT_TRUE(tree.note.isEmpty()); // NULL

    const TRowData apple = query.FetchRow(ids[2]);
    EXPECT_EQ(apple.title, u"apple"_s);
    EXPECT_EQ(apple.ID, histories().QueryValue(u"SELECT id FROM histories WHERE title='apple'"_s));
    EXPECT_EQ(apple.dic_name, u"AVA"_s);
    EXPECT_EQ(apple.user, u"tester"_s);
    EXPECT_EQ(apple.learned, u"chưa"_s);
    EXPECT_EQ(apple.note, u"ghi chú"_s);
    const QDateTime stamp(QDate(2019, 5, 1), QTime(10, 0), QTimeZone::utc());
    // searched_on is stored as UTC text and read back as a local date in dd-MM-yyyy form.
    EXPECT_EQ(apple.searched_on, stamp.toLocalTime().toString(u"dd-MM-yyyy"_s));

    // A row that is gone reads empty.
    const TRowData gone = query.FetchRow(ids[2] + 1000);
    EXPECT_TRUE(gone.title.isEmpty());
    EXPECT_TRUE(gone.ID.isEmpty());
}

TEST_F(HistoryQueryTest, AFileLockedElsewhereFailsAsBusyAndReadsAgainAfterwards)
{
    insert({{.title = u"apple"_s}, {.title = u"house"_s}});
    const QList<qint64> ids = query.MatchingRowIds({});
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(query.FetchRow(ids[0]).title, u"house"_s);

    // With a no-op wait, a locked file fails at once instead of retrying.
    Statement::SetBusyWait([](int) {});
    TMivoDatabase other;
    other.setFileName(histories().fileName());
    other.setKey(histories().key());
    // An exclusive transaction on a second connection blocks reads from the query's connection.
    other.Exec(u"BEGIN EXCLUSIVE"_s);

    for (const auto& read : {std::function<void()>([&] { query.MatchingRowIds({}); }),
                             std::function<void()>([&] { query.FetchRow(ids[1]); })}) {
        try {
            read();
            ADD_FAILURE() << "read a file locked by another connection";
        } catch (const StoreError& e) {
            // Both the id query and the row read report code 5, SQLite's busy code.
            EXPECT_EQ(e.code(), 5);
        }
    }

    // Once the lock is released, the same query object reads again without being reopened.
    other.Exec(u"COMMIT"_s);
    other.Close();
    EXPECT_EQ(query.MatchingRowIds({}).size(), 2);
    EXPECT_EQ(query.FetchRow(ids[1]).title, u"apple"_s);
    // The row statement left no lock behind: the history store can write.
    EXPECT_GT(add(u"tree"_s), 0);
}

TEST_F(HistoryQueryTest, FilterSqlBindsEveryTextAndEscapesWildcards)
{
    // The input mixes every character that needs care: LIKE wildcards, backslash and both quote
    // kinds.
    const THistoryFilterSql sql =
        HistoryFilterSql({.fullText = u"50%_\\\"'"_s, .dicName = u"x\"y"_s, .learned = u"r"_s});
    // User texts never appear in the WHERE clause; they only travel as bound arguments.
    EXPECT_FALSE(sql.where.contains(u"50"_s));
    EXPECT_FALSE(sql.where.contains(u"x\"y"_s));
    // The full text is wrapped in '%' and escaped with backslashes ("%" becomes "\%", "_" becomes
    // "\_", "\" becomes "\\"). Quotes pass through unchanged.
    EXPECT_EQ(sql.args, (QStringList{u"%50\\%\\_\\\\\"'%"_s, u"x\"y"_s, u"r"_s}));
    EXPECT_TRUE(sql.searchable);
    EXPECT_EQ(EscapeLike(u"a%b_c\\d"_s), u"a\\%b\\_c\\\\d"_s);
    // An empty filter adds no WHERE condition at all.
    EXPECT_TRUE(HistoryFilterSql({}).where.isEmpty());
}

} // namespace
