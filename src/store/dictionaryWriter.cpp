/*
 * Builds a new dictionary file from scratch. The constructor opens a keyed connection on a
 * temporary file beside the target, creates the nodes table in the chosen layout plus each
 * optional table selected in Options, and leaves one transaction open. The add methods insert rows
 * through statements held in Private; each is prepared on first use and reset before every row.
 * finish() drops the statements, builds the indexes, commits, closes and publishes the file under
 * the target name. A failure in the constructor or in finish(), or destruction without finish(),
 * goes through discard(), which closes the connection and removes the temporary file.
 */
#include "store/dictionaryWriter.h"

#include "store/fullTextIndex.h"

#include "config/settings.h"
#include "store/statement.h"
#include "store/storeError.h"
#include "store/storeFiles.h"
#include "text/vietnamese.h"

#include <sqlite3.h>

#include <QFile>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {

// Double quotes are removed before folding and apostrophes after it, so no apostrophe present once
// FoldDiacritics has run reaches the key.
QString KodauKey(const QString& title)
{
    QString key = title;
    key.remove(u'"');
    key = FoldDiacritics(key);
    key.remove(u'\'');
    return key;
}

namespace {

// The column order must match kInsertStandard, because addNodeValues binds values purely by
// position.
const QString kNodesStandard =
    u"CREATE TABLE nodes (nid INTEGER PRIMARY KEY, title TEXT, body TEXT, phonetic TEXT, "
    u"created DATETIME, changed DATETIME, dict TEXT, original TEXT, synonyms TEXT, "
    u"antonyms TEXT, related TEXT, picture TEXT, link_id INTEGER, has_sound INTEGER);"_s;
// composer takes the eleventh place of related, and four more columns follow, 18 in all, which is
// the count addNodeValues uses for this layout.
const QString kNodesKaraoke =
    u"CREATE TABLE nodes (nid INTEGER PRIMARY KEY, title TEXT, body TEXT, phonetic TEXT, "
    u"created DATETIME, changed DATETIME, dict TEXT, original TEXT, synonyms TEXT, "
    u"antonyms TEXT, composer TEXT, picture TEXT, link_id INTEGER, has_sound INTEGER, "
    u"favourite TEXT, title_kodau TEXT, composer_kodau TEXT, body_kodau TEXT);"_s;

// Fourteen placeholders, one per column of kNodesStandard; parameter 1 is always the nid.
const QString kInsertStandard =
    u"INSERT INTO nodes (nid, title, body, phonetic, created, changed, dict, original, "
    u"synonyms, antonyms, related, picture, link_id, has_sound) "
    u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
const QString kInsertKaraoke =
    u"INSERT INTO nodes (nid, title, body, phonetic, created, changed, dict, original, "
    u"synonyms, antonyms, composer, picture, link_id, has_sound, favourite, title_kodau, "
    u"composer_kodau, body_kodau) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;

// isNull, not isEmpty, chooses NULL, so the file keeps the difference between a missing value and
// an empty one.
void bindText(Statement& st, int index, const QString& value)
{
    if (value.isNull())
        st.bindNull(index);
    else
        st.bindText(index, value);
}

// The stored type of the variant, not its value, decides the binding. For example, true binds the
// integer 1, and a QString that holds digits still binds as text.
void bindVariant(Statement& st, int index, const QVariant& v)
{
    switch (v.typeId()) {
    // A default-constructed QVariant, which includes any index past the end of a QVariantList read
    // with value(), binds NULL.
    case QMetaType::UnknownType:
        st.bindNull(index);
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        st.bindInt64(index, v.toLongLong());
        break;
    case QMetaType::Double: {
        // Statement has no real binding; the value goes in as SQLite's own.
        sqlite3_bind_double(st.handle(), index, v.toDouble());
        break;
    }
    case QMetaType::QByteArray:
        st.bindBlob(index, v.toByteArray());
        break;
    // A variant holding a null QString reaches bindText with a null string and so binds NULL; any
    // other type binds the text of toString().
    default:
        bindText(st, index, v.toString());
        break;
    }
}

} // namespace

// Shared state of one writer: the connection, the temporary path and its hold, the nid counter,
// and one statement per table. finished tells the destructor that the file was published and must
// be kept.
struct DictionaryWriter::Private
{
    QString path;
    QString temporary;
    // -1 means no hold is taken, or it has been released.
    int hold = -1; // HoldTemporaryFile
    Options options;
    sqlite3* db = nullptr;
    bool finished = false;
    // Largest nid written so far; it starts at 0, so the first automatic nid is 1.
    qint32 maxNid = 0;
    // Counts nodes rows only; nextNid increments it once per row.
    qint64 count = 0;
    Statement insertNode;
    Statement insertKodau;
    Statement insertIdiom;
    Statement insertFamily;
    Statement insertBook;
    Statement insertSource;
    Statement insertPicture;
    Statement insertIrregular;
    Statement insertResource;

    Statement prepare(const QString& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        // The length is given in bytes, two per UTF-16 unit. A failed prepare is finalized before
        // the StoreError carrying SQLite's code is thrown.
        const int rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                            &stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            throw MakeStoreError(db, rc);
        }
        return Statement(stmt);
    }

    // The table check runs first, so adding to a table not chosen in Options throws before any SQL
    // is prepared. The reset lets the one statement run again for every row.
    Statement& statement(Statement& st, unsigned table, const QString& sql)
    {
        if (!(options.tables & table))
            throw StoreError(u"Bảng này không có trong file từ điển: "_s + sql);
        if (!st.isValid())
            st = prepare(sql);
        st.reset();
        return st;
    }

    // Statements are dropped before the close, so the connection has no open statement left. The
    // uncommitted transaction is lost together with the removed file.
    void discard()
    {
        insertNode = Statement();
        insertKodau = Statement();
        insertIdiom = Statement();
        insertFamily = Statement();
        insertBook = Statement();
        insertSource = Statement();
        insertPicture = Statement();
        insertIrregular = Statement();
        insertResource = Statement();
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        ReleaseTemporaryFile(hold);
        hold = -1;
    }

    // An nid of 0 takes maxNid + 1; an explicit one is kept as given. For example, requests 5, 0,
    // 0 give 5, 6, 7, and a later request of 3 gives 3 while maxNid stays 7.
    qint32 nextNid(qint32 requested)
    {
        const qint32 nid = requested != 0 ? requested : maxNid + 1;
        maxNid = std::max(maxNid, nid);
        ++count;
        return nid;
    }

    void writeKodau(qint32 nid, const QString& title)
    {
        // A row is written only when the table exists and autoKodau is on. A null title stays NULL
        // instead of being folded.
        if ((options.tables & Kodau) && options.autoKodau) {
            Statement& st = statement(
                insertKodau, Kodau, u"INSERT INTO nodes_kodau (nid, title_kodau) VALUES (?, ?)"_s);
            st.bindInt64(1, nid);
            bindText(st, 2, title.isNull() ? title : KodauKey(title));
            st.step();
        }
    }
};

// The default Options give the standard layout, only the Kodau table, automatic kodau rows and the
// full-text index.
DictionaryWriter::DictionaryWriter(const QString& path, const QString& passPhrase)
    : DictionaryWriter(path, passPhrase, Options())
{
}

DictionaryWriter::DictionaryWriter(const QString& path, const QString& passPhrase,
                                   const Options& options)
    : d(std::make_unique<Private>())
{
    d->path = path;
    d->options = options;
    // The check comes before anything is created, so a refusal leaves no file behind.
    if (QFile::exists(path))
        throw StoreError(u"File đã có, không ghi đè: "_s + path);
    d->temporary = TemporaryPathBeside(path);
    d->db = CreateKeyedConnection(d->temporary,
                                  passPhrase.isNull() ? settings::StoreKey() : passPhrase);
    d->hold = HoldTemporaryFile(d->temporary);
    // From here on, every failure goes through discard(), so the connection, the temporary file
    // and the hold are all released.
    try {
        const bool karaoke = options.layout == Layout::Karaoke;
        // The file only becomes the dictionary after a successful finish(), so
        // a crash halfway needs no journal: the temporary file is thrown away.
        QString script = u"PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                         u"PRAGMA cache_size = -65536; BEGIN;"_s +
                         (karaoke ? kNodesKaraoke : kNodesStandard);
        if (options.tables & Kodau)
            script += u"CREATE TABLE nodes_kodau (nid INTEGER, title_kodau TEXT);"_s;
        if (options.tables & Idioms)
            script += u"CREATE VIRTUAL TABLE idioms USING fts3(title, body);"_s;
        if (options.tables & WordFamilies)
            script += u"CREATE TABLE word_families (link_id INTEGER, n TEXT, adj TEXT, v TEXT, "
                      u"adv TEXT);"_s;
        if (options.tables & Books)
            script += u"CREATE TABLE books (title_vi TEXT, abbr_vi TEXT, abbr1 TEXT, abbr2 TEXT, "
                      u"abbr3 TEXT, abbr_en TEXT, tag TEXT);"_s;
        if (options.tables & Source)
            script += u"CREATE TABLE source (title TEXT);"_s;
        if (options.tables & Pix)
            script += u"CREATE TABLE pix (nid INTEGER, img BLOB);"_s;
        if (options.tables & IrregularForms)
            script += u"CREATE TABLE irregular_forms (form TEXT, base TEXT);"_s;
        // The primary key on name is what lets addResource's INSERT OR IGNORE keep the first data
        // stored under a name.
        if (options.tables & Resources)
            script += u"CREATE TABLE resources (name TEXT PRIMARY KEY, data BLOB);"_s;
        ExecScript(d->db, script);
        // Only the nodes insert is prepared here; the other tables' inserts wait until statement()
        // first needs them.
        d->insertNode = d->prepare(karaoke ? kInsertKaraoke : kInsertStandard);
    } catch (...) {
        d->discard();
        throw;
    }
}

DictionaryWriter::~DictionaryWriter()
{
    // After a successful finish() the published file is kept; in every other case discard() runs.
    if (!d->finished)
        d->discard();
}

QString DictionaryWriter::path() const
{
    return d->path;
}

qint64 DictionaryWriter::entryCount() const
{
    return d->count;
}

qint32 DictionaryWriter::addEntry(const TNodeRec& e)
{
    // The connection is null after finish() or after a failure, so every later add throws.
    if (!d->db)
        throw StoreError(u"Dictionary writer is closed"_s);
    // The nid is taken, and the row counted, before the insert runs.
    const qint32 nid = d->nextNid(e.nid);
    Statement& st = d->insertNode;
    st.reset();
    const bool karaoke = d->options.layout == Layout::Karaoke;
    st.bindInt64(1, nid);
    bindText(st, 2, e.title);
    bindText(st, 3, e.body);
    bindText(st, 4, e.phonetic);
    st.bindInt64(5, e.created);
    st.bindInt64(6, e.changed);
    bindText(st, 7, e.dict);
    bindText(st, 8, e.original);
    bindText(st, 9, e.synonyms);
    bindText(st, 10, e.antonyms);
    bindText(st, 11, karaoke ? e.composer : e.related);
    bindText(st, 12, e.picture);
    st.bindInt64(13, e.link_id);
    st.bindInt64(14, e.has_sound);
    // In the karaoke layout columns 15 to 18 are bound NULL, so addEntry never fills title_kodau
    // of nodes itself.
    if (karaoke) {
        for (int i = 15; i <= 18; ++i)
            st.bindNull(i);
    }
    st.step();
    d->writeKodau(nid, e.title);
    return nid;
}

// Index 0 holds the nid and index i binds parameter i + 1. Values past the layout's column count
// are ignored, and missing ones bind NULL: three values in the standard layout leave parameters 4
// to 14 NULL.
qint32 DictionaryWriter::addNodeValues(const QVariantList& values)
{
    if (!d->db)
        throw StoreError(u"Dictionary writer is closed"_s);
    const int columns = d->options.layout == Layout::Karaoke ? 18 : 14;
    const QVariant first = values.value(0);
    // The nid is read as a 64-bit integer and then narrowed to qint32.
    const qint32 nid = d->nextNid(first.isNull() ? 0 : qint32(first.toLongLong()));
    Statement& st = d->insertNode;
    st.reset();
    st.bindInt64(1, nid);
    for (int i = 1; i < columns; ++i)
        bindVariant(st, i + 1, values.value(i));
    st.step();
    // The kodau title comes from index 1 as text; a missing title gives a null string and so a
    // NULL key.
    d->writeKodau(nid, values.value(1).toString());
    return nid;
}

// This ignores autoKodau, so with autoKodau on, an nid written by addEntry gets a second
// nodes_kodau row.
void DictionaryWriter::addKodau(qint32 nid, const QString& titleKodau)
{
    Statement& st = d->statement(d->insertKodau, Kodau,
                                 u"INSERT INTO nodes_kodau (nid, title_kodau) VALUES (?, ?)"_s);
    st.bindInt64(1, nid);
    bindText(st, 2, titleKodau);
    st.step();
}

void DictionaryWriter::addIdiom(const QString& title, const QString& body)
{
    Statement& st =
        d->statement(d->insertIdiom, Idioms, u"INSERT INTO idioms (title, body) VALUES (?, ?)"_s);
    bindText(st, 1, title);
    bindText(st, 2, body);
    st.step();
}

void DictionaryWriter::addWordFamily(qint32 linkId, const QString& n, const QString& adj,
                                     const QString& v, const QString& adv)
{
    Statement& st = d->statement(
        d->insertFamily, WordFamilies,
        u"INSERT INTO word_families (link_id, n, adj, v, adv) VALUES (?, ?, ?, ?, ?)"_s);
    st.bindInt64(1, linkId);
    bindText(st, 2, n);
    bindText(st, 3, adj);
    bindText(st, 4, v);
    bindText(st, 5, adv);
    st.step();
}

void DictionaryWriter::addBook(const QString& titleVi, const QString& abbrVi, const QString& abbr1,
                               const QString& abbr2, const QString& abbr3, const QString& abbrEn,
                               const QString& tag)
{
    Statement& st = d->statement(d->insertBook, Books,
                                 u"INSERT INTO books (title_vi, abbr_vi, abbr1, abbr2, abbr3, "
                                 u"abbr_en, tag) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    // The array order matches the seven placeholders.
    const QString texts[] = {titleVi, abbrVi, abbr1, abbr2, abbr3, abbrEn, tag};
    for (int i = 0; i < 7; ++i)
        bindText(st, i + 1, texts[i]);
    st.step();
}

void DictionaryWriter::addSource(const QString& title)
{
    Statement& st =
        d->statement(d->insertSource, Source, u"INSERT INTO source (title) VALUES (?)"_s);
    bindText(st, 1, title);
    st.step();
}

void DictionaryWriter::addPicture(qint32 nid, const QByteArray& img)
{
    Statement& st =
        d->statement(d->insertPicture, Pix, u"INSERT INTO pix (nid, img) VALUES (?, ?)"_s);
    st.bindInt64(1, nid);
    st.bindBlob(2, img);
    st.step();
}

bool DictionaryWriter::addResource(const QString& name, const QByteArray& data)
{
    Statement& st = d->statement(d->insertResource, Resources,
                                 u"INSERT OR IGNORE INTO resources (name, data) VALUES (?, ?)"_s);
    bindText(st, 1, name);
    st.bindBlob(2, data);
    st.step();
    // sqlite3_changes reports the rows changed by the last statement on the connection; a
    // duplicate name that was ignored changes none, giving false.
    return sqlite3_changes(d->db) > 0;
}

void DictionaryWriter::addIrregularForm(const QString& form, const QString& base)
{
    Statement& st = d->statement(d->insertIrregular, IrregularForms,
                                 u"INSERT INTO irregular_forms (form, base) VALUES (?, ?)"_s);
    bindText(st, 1, form);
    bindText(st, 2, base);
    st.step();
}

void DictionaryWriter::finish()
{
    if (!d->db)
        throw StoreError(u"Dictionary writer is closed"_s);
    try {
        // Every statement is finalized before the script runs, so none stays open across COMMIT
        // and sqlite3_close, which would otherwise fail with SQLITE_BUSY.
        d->insertNode = Statement();
        d->insertKodau = Statement();
        d->insertIdiom = Statement();
        d->insertFamily = Statement();
        d->insertBook = Statement();
        d->insertSource = Statement();
        d->insertPicture = Statement();
        d->insertIrregular = Statement();
        d->insertResource = Statement();
        // Indexes after the rows: one sort instead of a tree update per row.
        // The NOCASE index serves prefix LIKE (case-insensitive for ASCII),
        // the plain one the exact, case-sensitive title match.
        QString script = u"CREATE INDEX nodes_title ON nodes(title);"
                         u"CREATE INDEX nodes_title_nocase ON nodes(title COLLATE NOCASE);"_s;
        if (d->options.tables & Kodau)
            script += u"CREATE INDEX nodes_kodau_title ON nodes_kodau(title_kodau);"_s;
        if (d->options.tables & IrregularForms)
            script += u"CREATE INDEX irregular_forms_form ON irregular_forms(form);"_s;
        // The full-text script runs inside the same transaction, before COMMIT.
        if (d->options.fullTextIndex)
            script += FullTextIndexScript();
        script += u"COMMIT;"_s;
        ExecScript(d->db, script);
        // The close comes before publishing, so the file is complete on disk when it takes the
        // target name.
        const int rc = sqlite3_close(d->db);
        d->db = nullptr;
        if (rc != SQLITE_OK)
            throw StoreError(u"Không đóng được file từ điển (Error "_s + QString::number(rc) + u')',
                             rc);
        // A refusal by PublishFile throws into the catch below, which removes the temporary file.
        PublishFile(d->temporary, d->path);
        ReleaseTemporaryFile(d->hold);
        d->hold = -1;
        d->finished = true;
    } catch (...) {
        d->discard();
        throw;
    }
}

} // namespace mivo
