/*
 * Exercises the keyed database wrapper and its Statement against a fixture store that is written
 * once and opened once for the whole suite. It covers reading, binding and column access, and
 * error reporting through StoreError. It also covers attaching and detaching keyed files, how
 * wrong keys and damaged or missing files fail, reopening after Close, and the busy-retry loop
 * driven through the static Statement::SetBusyWait hook. Tests share the one connection, so each
 * one leaves the main store as it found it.
 */
#include "fixtureBuilder.h"
#include "storeTestHelpers.h"

#include "store/mivoDatabase.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// One program folder and one open connection for the whole suite: every keyed
// open costs a key derivation.
class MivoDatabaseTest : public ::testing::Test
{
protected:
    // Builds AVA (two entries, two idioms) and two extra catalogue rows, so dicts holds 3 rows.
    // The file name and key must be set before Open, because Open needs both.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        avaPath = fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s, .body = u"ngôi nhà"_s, .phonetic = u"haʊs"_s},
                         {.title = u"home"_s, .body = u"nhà"_s}},
             .idioms = {{.title = u"home sweet home"_s, .body = u"không đâu bằng nhà mình"_s},
                        {.title = u"on the house"_s, .body = u"miễn phí"_s}}});
        fx->addCatalogueRow({.name = u"Second"_s, .ord = 20});
        fx->addCatalogueRow({.name = u"Third"_s, .ord = 30});
        mainPath = fx->writeMainStore();
        db = std::make_unique<TMivoDatabase>();
        db->setFileName(mainPath);
        db->setKey(fx->key());
        db->Open();
    }
    // The connection is released before the fixture that wrote its file.
    static void TearDownTestSuite()
    {
        db.reset();
        fx.reset();
    }
    void SetUp() override { fx->activate(); }
    // Clears the busy hook after every test: the busy tests install lambdas that capture their own
    // locals by reference, and these must not outlive the test.
    void TearDown() override { Statement::SetBusyWait({}); }

    // A second, independent connection with the same set-name, set-key, Open order. Open reports
    // failure through isOpen rather than throwing, so callers check it themselves.
    static std::unique_ptr<TMivoDatabase> openOn(const QString& file, const QString& key)
    {
        auto other = std::make_unique<TMivoDatabase>();
        other->setFileName(file);
        other->setKey(key);
        other->Open();
        return other;
    }

    // Static so that one fixture and one connection serve every test in the suite.
    static inline std::unique_ptr<FixtureBuilder> fx;
    static inline std::unique_ptr<TMivoDatabase> db;
    static inline QString mainPath;
    static inline QString avaPath;
};

TEST_F(MivoDatabaseTest, OpensKeyedFileAndReadsIt)
{
    ASSERT_TRUE(db->isOpen());
    // Three rows: AVA plus the "Second" and "Third" catalogue rows; the config row 'dic' starts as
    // Auto.
    EXPECT_EQ(db->QueryValue(u"SELECT count(*) FROM dicts"_s), u"3"_s);
    EXPECT_EQ(db->QueryValue(u"SELECT value FROM config WHERE name='dic'"_s), u"Auto"_s);
    // The file on disk really is encrypted: no plain SQLite header.
    QFile file(mainPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with "SQLite format 3" followed by a NUL, so the first 16
    // bytes are enough to tell.
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
}

TEST_F(MivoDatabaseTest, QueryValueReturnsColumnZeroOfTheLastRow)
{
    // Steps through every row and keeps column 0 of the last one: with the rows ordered by ord,
    // Third (ord 30) comes last, and the did column is ignored.
    EXPECT_EQ(db->QueryValue(u"SELECT name, did FROM dicts ORDER BY ord"_s), u"Third"_s);
    // No row and a single NULL row (MAX over nothing) both come back as an empty string, so
    // callers cannot tell them apart.
    EXPECT_EQ(db->QueryValue(u"SELECT name FROM dicts WHERE name = 'none'"_s), u""_s);
    EXPECT_EQ(db->QueryValue(u"SELECT MAX(did) FROM dicts WHERE did > 99"_s), u""_s);
    // The list is bound in order to the ? placeholders as text.
    EXPECT_EQ(db->QueryValue(u"SELECT name FROM dicts WHERE ord > ? AND name <> ?"_s,
                             {u"10"_s, u"Third"_s}),
              u"Second"_s);
}

TEST_F(MivoDatabaseTest, QueryValueThrowsWhenPrepareOrStepFails)
{
    // A misspelled keyword, an unknown table and an unbalanced quote all fail at prepare time.
    EXPECT_THROW(db->QueryValue(u"SELEC name FROM dicts"_s), StoreError);
    EXPECT_THROW(db->QueryValue(u"SELECT name FROM no_such_table"_s), StoreError);
    EXPECT_THROW(db->QueryValue(u"SELECT name FROM dicts WHERE name = 'it's'"_s), StoreError);
    // Prepares fine, fails while stepping.
    EXPECT_THROW(db->QueryValue(u"SELECT abs(-9223372036854775807 - 1)"_s), StoreError);
    // The connection is still usable afterwards.
    EXPECT_EQ(db->QueryValue(u"SELECT count(*) FROM dicts"_s), u"3"_s);
}

// Prepare does not throw. It returns an invalid Statement that keeps the error, and every later
// bind, step or column call throws a StoreError carrying that message and SQLITE_ERROR.
TEST_F(MivoDatabaseTest, FailedPrepareGivesAnInvalidStatementThatThrowsItsCause)
{
    Statement st = db->Prepare(u"SELECT nothing FROM dicts"_s);
    EXPECT_FALSE(st.isValid());
    EXPECT_TRUE(st.errorMessage().contains(u"nothing"_s)) << st.errorMessage().toStdString();
    try {
        st.bindText(1, u"x"_s);
        FAIL() << "binding an invalid statement must throw";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.message(), st.errorMessage());
        EXPECT_EQ(e.code(), SQLITE_ERROR);
    }
    EXPECT_THROW(st.step(), StoreError);
    EXPECT_THROW(st.columnText(0), StoreError);
}

TEST_F(MivoDatabaseTest, StatementBindsAndReadsEveryKind)
{
    // Numbered parameters let ?5 be read twice, once as a value and once through typeof.
    Statement st = db->Prepare(u"SELECT ?1, ?2, ?3, ?4, ?5, typeof(?5), ?6"_s);
    ASSERT_TRUE(st.isValid());
    // The length is given explicitly so that the embedded NUL does not cut the blob short.
    const QByteArray blob("\x00\x01\xffGIF", 6);
    // Each bind returns the statement itself, so binds chain.
    st.bindInt(1, -42)
        .bindInt64(2, Q_INT64_C(9000000000))
        .bindText(3, u"Tiếng Việt có dấu"_s)
        .bindBlob(4, blob)
        .bindNull(5)
        .bindText(6, QString());
    // 9000000000 is outside the 32-bit range, so it only round-trips through
    // bindInt64/columnInt64.
    ASSERT_EQ(st.step(), StepResult::Row);
    EXPECT_EQ(st.columnCount(), 7);
    EXPECT_EQ(st.columnInt(0), -42);
    EXPECT_EQ(st.columnInt64(1), Q_INT64_C(9000000000));
    EXPECT_EQ(st.columnText(2), u"Tiếng Việt có dấu"_s);
    EXPECT_EQ(st.columnBlob(3), blob);
    EXPECT_TRUE(st.columnIsNull(4));
    // typeof of a bound NULL is the text 'null'.
    EXPECT_EQ(st.columnText(5), u"null"_s);
    EXPECT_FALSE(st.columnIsNull(6)); // a null QString is bound as ''
    EXPECT_EQ(st.columnText(6), u""_s);
    // A SELECT without FROM yields exactly one row, then Done.
    EXPECT_EQ(st.step(), StepResult::Done);

    // reset runs it again with the same bindings.
    st.reset();
    ASSERT_EQ(st.step(), StepResult::Row);
    EXPECT_EQ(st.columnInt(0), -42);

    // Moving hands the statement over.
    Statement moved = std::move(st);
    // Moving leaves the source invalid and the target owning the prepared statement.
    EXPECT_FALSE(st.isValid());
    EXPECT_TRUE(moved.isValid());
    // The statement has 6 parameters, so index 9 is out of range and throws.
    EXPECT_THROW(moved.bindInt(9, 1), StoreError); // no parameter 9
}

TEST_F(MivoDatabaseTest, ExecReportsInsertIdAndChanges)
{
    // A TEMP table keeps the keyed main file unchanged.
    db->Exec(u"CREATE TEMP TABLE scratch (id INTEGER PRIMARY KEY, v TEXT)"_s);
    db->Exec(u"INSERT INTO scratch (id, v) VALUES (7, ?)"_s, {u"a"_s});
    EXPECT_EQ(db->lastInsertRowId(), 7);
    db->Exec(u"INSERT INTO scratch (v) VALUES ('b'), ('c')"_s);
    db->Exec(u"UPDATE scratch SET v = 'z' WHERE id > 7"_s);
    // 'b' and 'c' get rowids 8 and 9, above the explicit 7, so the UPDATE touches 2 rows.
    EXPECT_EQ(db->changes(), 2);
    // Reusing primary key 7 breaks the constraint and throws.
    EXPECT_THROW(db->Exec(u"INSERT INTO scratch (id, v) VALUES (7, 'dup')"_s), StoreError);
    db->Exec(u"DROP TABLE temp.scratch"_s);
    db->Exec(u"DELETE FROM config WHERE name = 'nothing'"_s);
    // changes() reflects only the last statement, so a DELETE that matches nothing reports 0, not
    // the earlier 2.
    EXPECT_EQ(db->changes(), 0);
}

TEST_F(MivoDatabaseTest, AttachedFileInheritsTheKey)
{
    // No key is passed: the attached file is opened with the main connection's key.
    db->Attach(avaPath, u"AVA"_s);
    EXPECT_EQ(db->QueryValue(u"SELECT body FROM AVA.nodes WHERE title = ?"_s, {u"house"_s}),
              u"ngôi nhà"_s);
    // The MATCH on idioms runs only after full-text registration reports success.
    ASSERT_TRUE(db->RegisterFullText());
    EXPECT_EQ(db->QueryValue(u"SELECT title FROM AVA.idioms WHERE idioms MATCH 'sweet'"_s),
              u"home sweet home"_s);
    db->Detach(u"AVA"_s);
    EXPECT_FALSE(attachedSchemas(*db).contains(u"AVA"_s));
    // Detaching a schema that is no longer attached throws.
    EXPECT_THROW(db->Detach(u"AVA"_s), StoreError);
}

TEST_F(MivoDatabaseTest, AttachingAFileThatIsNoDatabaseOrKeyedOtherwiseFails)
{
    // Two files that cannot be attached: a plain text file, and a real database keyed with another
    // pass phrase. The writer's scope closes it before the attach.
    const QString text = fx->writeRawFile(u"program/dic/Text.dic"_s, "just some words\n");
    const QString foreign = fx->dicFolder() + u"Foreign.dic"_s;
    {
        KeyedDatabaseWriter w(foreign, u"another-pass-phrase!"_s);
        w.exec(u"CREATE TABLE nodes (nid INTEGER, title TEXT)"_s);
        w.commit();
    }
    // Both fail alike, with SQLITE_NOTADB (code 26, hence "Error 26" in the message), and neither
    // leaves the "Other" schema behind.
    for (const QString& path : {text, foreign}) {
        SCOPED_TRACE(path.toStdString());
        try {
            db->Attach(path, u"Other"_s);
            ADD_FAILURE() << "attach must fail";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.code(), SQLITE_NOTADB);
            EXPECT_TRUE(e.message().contains(u"Error 26"_s)) << e.message().toStdString();
        }
        EXPECT_FALSE(attachedSchemas(*db).contains(u"Other"_s));
    }
}

// With a wrong key the open itself succeeds; the failure shows up at the first prepare or query.
TEST_F(MivoDatabaseTest, WrongKeyOpensButEveryStatementFails)
{
    auto wrong = openOn(mainPath, u"not-the-right-key-00"_s);
    EXPECT_TRUE(wrong->isOpen());
    EXPECT_THROW(wrong->QueryValue(u"SELECT count(*) FROM dicts"_s), StoreError);
    Statement st = wrong->Prepare(u"SELECT name FROM dicts"_s);
    EXPECT_FALSE(st.isValid());
    EXPECT_THROW(st.step(), StoreError);
    // The file is untouched and still opens with the right key.
    EXPECT_EQ(db->QueryValue(u"SELECT count(*) FROM dicts"_s), u"3"_s);
}

TEST_F(MivoDatabaseTest, DamagedOrMissingFileFailsWithoutThrowingOnOpen)
{
    // The user is told the file is damaged, whatever SQLCipher calls it.
    QByteArray noise(4096, '\0');
    // Fills the 4096 bytes with values 0 to 250 that vary from byte to byte, alongside a uniform
    // file of one repeated byte.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    for (const QByteArray& bytes : {QByteArray(4096, '\x5a'), noise}) {
        const QString damaged = fx->writeRawFile(u"damaged.dic"_s, bytes);
        auto broken = openOn(damaged, fx->key());
        // Both damaged files open; the first query then fails with the same user-facing message,
        // whatever the SQLite error code is.
        EXPECT_TRUE(broken->isOpen());
        try {
            broken->QueryValue(u"SELECT 1 FROM sqlite_master"_s);
            ADD_FAILURE() << "a damaged file must fail";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.userMessage(), u"Tệp dữ liệu của Mivo bị hỏng hoặc không đúng khóa. "
                                       u"Bạn vui lòng cài lại Mivo."_s)
                << e.message().toStdString();
        }
    }

    // A missing file is not created by Open. The connection stays closed, Prepare yields an
    // invalid statement and QueryValue throws.
    const QString missing = fx->root() + u"nowhere/missing.dic"_s;
    auto absent = openOn(missing, fx->key());
    EXPECT_FALSE(absent->isOpen());
    Statement st = absent->Prepare(u"SELECT 1"_s);
    EXPECT_FALSE(st.isValid());
    EXPECT_THROW(absent->QueryValue(u"SELECT 1"_s), StoreError);
    EXPECT_FALSE(QFileInfo::exists(missing)); // never created

    // With no file name set, Open leaves the connection closed and Exec throws.
    TMivoDatabase unnamed;
    unnamed.Open();
    EXPECT_FALSE(unnamed.isOpen());
    EXPECT_THROW(unnamed.Exec(u"SELECT 1"_s), StoreError);
}

// QueryValue on a closed connection reopens it with the stored file name and key, and attaching
// after the reopen still keys the attached file.
TEST_F(MivoDatabaseTest, PreparingOnAClosedConnectionReopensAndKeysAgain)
{
    auto store = openOn(mainPath, fx->key());
    store->Close();
    EXPECT_FALSE(store->isOpen());
    EXPECT_EQ(store->QueryValue(u"SELECT name FROM dicts WHERE ord = 30"_s), u"Third"_s);
    EXPECT_TRUE(store->isOpen());
    // The reopened connection keys attached files too.
    store->Attach(avaPath, u"AVA"_s);
    EXPECT_EQ(store->QueryValue(u"SELECT count(*) FROM AVA.nodes"_s), u"2"_s);
}

// Another connection holds an exclusive lock, so every step reports busy. The hook is called with
// retry numbers 1, 2, ... up to kBusyRetries, and then SQLITE_BUSY is thrown.
TEST_F(MivoDatabaseTest, BusyStepIsRetriedThenFails)
{
    auto holder = openOn(mainPath, fx->key());
    holder->Exec(u"BEGIN EXCLUSIVE"_s);
    int retries = 0;
    Statement::SetBusyWait([&](int retry) {
        ++retries;
        EXPECT_EQ(retry, retries);
    });
    try {
        db->QueryValue(u"SELECT count(*) FROM dicts"_s);
        ADD_FAILURE() << "a read under an exclusive lock must fail";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.code(), SQLITE_BUSY);
    }
    EXPECT_EQ(retries, Statement::kBusyRetries);
    holder->Exec(u"ROLLBACK"_s);
}

// The hook commits the holder's transaction on retry 3, releasing the lock; the next step
// succeeds, so no retry 4 happens.
TEST_F(MivoDatabaseTest, BusyStepSucceedsWhenTheLockGoesWithinTheRetries)
{
    auto holder = openOn(mainPath, fx->key());
    holder->Exec(u"BEGIN EXCLUSIVE"_s);
    int retries = 0;
    Statement::SetBusyWait([&](int retry) {
        retries = retry;
        if (retry == 3)
            holder->Exec(u"COMMIT"_s);
    });
    EXPECT_EQ(db->QueryValue(u"SELECT count(*) FROM dicts"_s), u"3"_s);
    EXPECT_EQ(retries, 3);
}

} // namespace
