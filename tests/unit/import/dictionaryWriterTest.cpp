/*
 * Tests the writer that builds a keyed SQLite dictionary file, and the functions that create a
 * program folder's stores. Each test writes through DictionaryWriter or a Create function into the
 * fixture's folders. It then reopens the result with TMivoDatabase and the matching key to check
 * rows, accent-folded titles, indexes and query plans. A writer's file appears under its final
 * name only after finish(); a writer dropped earlier leaves nothing. gtest builds a fresh fixture,
 * and so a fresh fx, for every test.
 */
#include "fixtureBuilder.h"

#include "config/settings.h"
#include "store/dictionaryWriter.h"
#include "store/mivoDatabase.h"
#include "store/storeError.h"
#include "store/storeFiles.h"
#include "text/vietnamese.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

class DictionaryWriterTest : public ::testing::Test
{
protected:
    // The target name has a Vietnamese letter, so every test also covers writing and reopening a
    // file whose name is not ASCII.
    QString target() const { return fx.dicFolder() + u"Thử.dic"_s; }

    // The dic folder's file names.
    QStringList dicFiles() const { return QDir(fx.dicFolder()).entryList(QDir::Files, QDir::Name); }

    // Runs EXPLAIN QUERY PLAN on sql and joins the detail text (column 3 of SQLite's plan rows) of
    // every step with "; ". A test can then check whether the query uses an index rather than a
    // full scan.
    static QString plan(TMivoDatabase& db, const QString& sql)
    {
        Statement st = db.Prepare(u"EXPLAIN QUERY PLAN "_s + sql);
        QStringList details;
        while (st.step() == StepResult::Row)
            details << st.columnText(3);
        return details.join(u"; "_s);
    }

    FixtureBuilder fx;
};

TEST_F(DictionaryWriterTest, WritesAKeyedDictionaryWithKodauAndIndexes)
{
    {
        DictionaryWriter w(target());
        TNodeRec a;
        a.title = u"tiếng Việt"_s;
        a.body = u"<p>Vietnamese</p>"_s;
        a.phonetic = u"tiəŋ"_s;
        a.link_id = 7;
        a.has_sound = 1;
        EXPECT_EQ(w.addEntry(a), 1);
        TNodeRec b;
        b.nid = 10;
        b.title = u"rock'n'roll"_s;
        // An entry without a nid gets one past the highest so far, and an explicit nid is kept.
        // Here a gets 1, b keeps 10, and c below then gets 11, not 2.
        EXPECT_EQ(w.addEntry(b), 10);
        TNodeRec c;
        c.title = u"abc"_s;
        EXPECT_EQ(w.addEntry(c), 11);
        EXPECT_EQ(w.entryCount(), 3);
        EXPECT_FALSE(QFile::exists(target())); // only after finish()
        w.finish();
    }
    // After finish() the folder holds only the final file, so no temporary file used while writing
    // is left behind.
    EXPECT_EQ(dicFiles(), QStringList{u"Thử.dic"_s});

    // A database opened with another key must fail on its first query, which shows the writer
    // applied a key to the file.
    TMivoDatabase wrong;
    wrong.setFileName(target());
    wrong.setKey(u"another pass phrase!"_s);
    EXPECT_THROW(wrong.QueryValue(u"SELECT count(*) FROM nodes"_s), StoreError);

    TMivoDatabase db;
    db.setFileName(target());
    // The writer was built without a key, and settings::StoreKey() opens its file.
    db.setKey(settings::StoreKey());
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM nodes"_s), u"3"_s);
    // One concatenated value checks several columns at once. The trailing 1 is original IS NULL,
    // because the entry never set it.
    EXPECT_EQ(db.QueryValue(u"SELECT nid || '|' || body || '|' || phonetic || '|' || link_id || "
                            u"'|' || has_sound || '|' || (original IS NULL) FROM nodes "
                            u"WHERE title = 'tiếng Việt'"_s),
              u"1|<p>Vietnamese</p>|tiəŋ|7|1|1"_s);
    // nodes_kodau holds the accent-folded title for each nid. For this title KodauKey agrees with
    // FoldDiacritics, while nid 10 shows that apostrophes are dropped as well.
    EXPECT_EQ(db.QueryValue(u"SELECT title_kodau FROM nodes_kodau WHERE nid = 1"_s),
              KodauKey(u"tiếng Việt"_s));
    EXPECT_EQ(KodauKey(u"tiếng Việt"_s), FoldDiacritics(u"tiếng Việt"_s));
    EXPECT_EQ(db.QueryValue(u"SELECT title_kodau FROM nodes_kodau WHERE nid = 10"_s),
              u"rocknroll"_s);

    // The plan text names INDEX only when SQLite uses one, so these checks fail when an index is
    // missing or unusable.
    EXPECT_TRUE(plan(db, u"SELECT nid FROM nodes WHERE title = 'abc'"_s).contains(u"INDEX"_s));
    // SQLite's LIKE ignores ASCII case, so a prefix LIKE can use only an index declared NOCASE. On
    // failure the streamed text shows the plan SQLite actually chose.
    EXPECT_TRUE(plan(db, u"SELECT title FROM nodes WHERE title LIKE 'ab%' LIMIT 5"_s)
                    .contains(u"INDEX nodes_title_nocase"_s))
        << plan(db, u"SELECT title FROM nodes WHERE title LIKE 'ab%'"_s).toStdString();
    EXPECT_TRUE(plan(db, u"SELECT nid FROM nodes_kodau WHERE title_kodau='abc' LIMIT 1"_s)
                    .contains(u"INDEX"_s));
    // The prefix search gives what a scan would.
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(title) FROM nodes WHERE title LIKE 'AB%'"_s),
              u"abc"_s);
}

TEST_F(DictionaryWriterTest, AbandonedWriterLeavesNothingAndExistingFilesAreRefused)
{
    {
        DictionaryWriter w(target());
        TNodeRec a;
        a.title = u"x"_s;
        w.addEntry(a);
        EXPECT_EQ(dicFiles().size(), 1); // the temporary file
    }
    // Destroying the writer without finish() removes its temporary file, so an abandoned write
    // leaves the folder empty.
    EXPECT_TRUE(dicFiles().isEmpty());

    fx.writeRawFile(u"program/dic/Thử.dic"_s, "keep");
    // The constructor refuses a target that already exists, and the reads below confirm that the
    // old content is untouched.
    EXPECT_THROW(DictionaryWriter{target()}, StoreError);
    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep");
}

TEST_F(DictionaryWriterTest, RawValuesKaraokeLayoutAndCompanionTables)
{
    // The Karaoke layout is used with every companion table. With autoKodau off, the writer stores
    // the kodau values it is given instead of deriving them from the title.
    DictionaryWriter::Options options;
    options.layout = DictionaryWriter::Layout::Karaoke;
    options.tables = DictionaryWriter::Kodau | DictionaryWriter::Idioms |
                     DictionaryWriter::WordFamilies | DictionaryWriter::Books |
                     DictionaryWriter::Source | DictionaryWriter::Pix;
    options.autoKodau = false;
    {
        DictionaryWriter w(target(), fx.key(), options);
        // nid, title, body, phonetic, created (NULL), changed, dict, original,
        // synonyms, antonyms, composer, picture, link_id (text), has_sound,
        // favourite, title_kodau, ...
        w.addNodeValues({QVariant(), u"Bài ca"_s, u"lời"_s, QVariant(), QVariant(), 5, QVariant(),
                         QVariant(), QVariant(), QVariant(), u"Văn Cao"_s, QVariant(), u"Sáng 1"_s,
                         0, u"y"_s, u"Bai ca"_s});
        // This explicit row is the only one in nodes_kodau; the count check below shows none was
        // derived from the node.
        w.addKodau(1, u"bai ca"_s);
        w.addIdiom(u"by heart"_s, u"thuộc lòng"_s);
        w.addWordFamily(3, u"n"_s, u"a"_s, u"v"_s, u"adv"_s);
        w.addBook(u"Sáng Thế Ký"_s, u"St"_s, u"Gen"_s, QString(), QString(), u"Genesis"_s,
                  u"sangtheky"_s);
        w.addSource(u"Bản dịch"_s);
        // The explicit length 7 keeps the trailing NUL byte, so the length check on pix confirms
        // the blob is stored whole.
        w.addPicture(1, QByteArray("GIF89a\0", 7));
        w.finish();
    }
    TMivoDatabase db;
    db.setFileName(target());
    db.setKey(fx.key());
    // The expected '1Văn CaoSáng 1yBai ca11' reads as nid 1 (assigned because the first value is
    // null), then the composer, the text link_id 'Sáng 1', favourite 'y' and the given
    // title_kodau. It ends with 1 for created IS NULL and 1 for body_kodau IS NULL.
    EXPECT_EQ(db.QueryValue(u"SELECT nid || composer || link_id || favourite || title_kodau || "
                            u"(created IS NULL) || (body_kodau IS NULL) FROM nodes"_s),
              u"1Văn CaoSáng 1yBai ca11"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM nodes_kodau"_s), u"1"_s);
    // MATCH works only on a full-text table, so this query shows that idioms is created as one.
    EXPECT_EQ(db.QueryValue(u"SELECT body FROM idioms WHERE idioms MATCH 'heart'"_s),
              u"thuộc lòng"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT adv FROM word_families WHERE link_id = 3"_s), u"adv"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT tag FROM books"_s), u"sangtheky"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT title FROM source"_s), u"Bản dịch"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT length(img) FROM pix WHERE nid = 1"_s), u"7"_s);
}

TEST_F(DictionaryWriterTest, ProgramFolderFilesAndRefusals)
{
    const QString dir = fx.root() + u"fresh"_s;
    // CreateProgramFolder writes five stores into dir/dic: mivo.dic, the personal dictionary,
    // history.dat, Learned.dat and Vocabulary.dat.
    CreateProgramFolder(dir, fx.key());
    const QString dic = dir + u"/dic/"_s;
    TMivoDatabase main;
    main.setFileName(dic + u"mivo.dic"_s);
    main.setKey(fx.key());
    // The main store starts with one catalogue row: did 1, the personal dictionary, built_in 1,
    // num 0, visible 1, ord 1.
    EXPECT_EQ(
        main.QueryValue(u"SELECT did || name || built_in || num || visible || ord FROM dicts"_s),
        u"1Cá nhân1011"_s);
    EXPECT_EQ(main.QueryValue(u"SELECT id || name || value FROM config"_s), u"1dicAuto"_s);
    main.Attach(dic + u"Cá nhân.dic"_s, u"p"_s);
    // Counting a named column fails if the column is missing, so these zero counts check each
    // schema as well as emptiness.
    EXPECT_EQ(main.QueryValue(u"SELECT count(original) + count(*) FROM p.nodes"_s), u"0"_s);
    main.Attach(dic + u"history.dat"_s, u"h"_s);
    EXPECT_EQ(main.QueryValue(u"SELECT count(note) FROM h.histories"_s), u"0"_s);
    main.Attach(dic + u"Learned.dat"_s, u"l"_s);
    EXPECT_EQ(main.QueryValue(u"SELECT count(learned_on) FROM l.words"_s), u"0"_s);
    main.Attach(dic + u"Vocabulary.dat"_s, u"v"_s);
    EXPECT_EQ(main.QueryValue(u"SELECT count(learned) FROM v.commons"_s), u"0"_s);
    main.Close();

    // Nothing is overwritten: a second run and each single file refuse.
    EXPECT_THROW(CreateProgramFolder(dir, fx.key()), StoreError);
    // Each single-file creator also refuses an existing file. The count of five afterwards shows
    // that no refusal added or removed a file.
    EXPECT_THROW(CreateMainStore(dic + u"mivo.dic"_s, fx.key()), StoreError);
    EXPECT_THROW(CreateHistoryFile(dic + u"history.dat"_s, fx.key()), StoreError);
    EXPECT_THROW(CreateLearnedFile(dic + u"Learned.dat"_s, fx.key()), StoreError);
    EXPECT_THROW(CreateVocabularyFile(dic + u"Vocabulary.dat"_s, fx.key()), StoreError);
    EXPECT_EQ(QDir(dic).entryList(QDir::Files).size(), 5);

    // Given a word list, the vocabulary file is seeded with each word marked 'chưa' in learned.
    CreateVocabularyFile(fx.root() + u"v.dat"_s, fx.key(), {u"apple"_s, u"book"_s});
    TMivoDatabase v;
    v.setFileName(fx.root() + u"v.dat"_s);
    v.setKey(fx.key());
    EXPECT_EQ(v.QueryValue(u"SELECT group_concat(title || learned) FROM commons"_s),
              u"applechưa,bookchưa"_s);
    // Given a dictionary name, CreateMainStore records it as config value 'dic' and leaves the
    // catalogue empty.
    CreateMainStore(fx.root() + u"m.dic"_s, fx.key(), u"AVA"_s);
    TMivoDatabase m;
    m.setFileName(fx.root() + u"m.dic"_s);
    m.setKey(fx.key());
    EXPECT_EQ(m.QueryValue(u"SELECT value FROM config WHERE name='dic'"_s), u"AVA"_s);
    EXPECT_EQ(m.QueryValue(u"SELECT count(*) FROM dicts"_s), u"0"_s);
}

} // namespace
