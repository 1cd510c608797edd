#include "store/mivoDatabase.h"

#include "store/cipherDefaults.h"
#include "store/derivedKeyCache.h"
#include "store/dictPaths.h"
#include "store/storeError.h"

#include <sqlite3.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace mivo {

TMivoDatabase::~TMivoDatabase()
{
    Close();
}

namespace {

// Reads page 1, which derives the key and checks it against the file.
int checkKey(sqlite3* db)
{
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

} // namespace

sqlite3* TMivoDatabase::openHandle()
{
    if (m_fileName.isEmpty()) {
        // An empty name would make SQLite open a private temporary database.
        m_openError = u"No database file name"_s;
        m_openErrorCode = SQLITE_CANTOPEN;
        return nullptr;
    }
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(m_fileName);
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const StoreError error = MakeStoreError(db, rc);
        m_openError = error.message() + u". "_s + m_fileName;
        m_openErrorCode = error.code();
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

bool TMivoDatabase::openWithRawKey(const QByteArray& rawKey)
{
    sqlite3* db = openHandle();
    if (!db)
        return true; // the file cannot be opened at all; the pass phrase would not help
    sqlite3_key(db, rawKey.constData(), int(rawKey.size()));
    const int rc = checkKey(db);
    // A busy file says nothing about the key; anything else means the key does
    // not fit this file.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        m_db = db;
        return true;
    }
    sqlite3_close_v2(db);
    return false;
}

void TMivoDatabase::Open()
{
    Close();
    m_openError.clear();
    m_openErrorCode = 0;
    m_openedWithCachedKey = false;
    UseStoreCipherDefaults();

    // A remembered key that no longer fits (the file was replaced) is dropped
    // and derived afresh once; a freshly derived key that does not fit either
    // means other cipher settings or a wrong pass phrase: SQLCipher decides.
    DerivedKeyCache& cache = DerivedKeyCache::instance();
    for (int attempt = 0; attempt < 2 && !m_key.isEmpty(); ++attempt) {
        const int before = cache.derivations();
        const QByteArray rawKey = cache.rawKeyFor(m_fileName, m_key);
        if (rawKey.isEmpty())
            break;
        const bool derived = cache.derivations() != before;
        if (openWithRawKey(rawKey)) {
            m_openedWithCachedKey = m_db && !derived;
            return;
        }
        cache.forget(m_fileName, m_key);
        if (derived)
            break;
    }

    sqlite3* db = openHandle();
    if (!db)
        return;
    if (!m_key.isEmpty()) {
        const QByteArray key = m_key.toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
    }
    // Derive and check the key now rather than in the first caller's statement.
    // With a wrong key this fails; the failure shows in the statements that follow.
    checkKey(db);
    m_db = db;
}

void TMivoDatabase::Close()
{
    if (!m_db)
        return;
    // _v2 defers the close until statements still held by callers are finalised.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Statement TMivoDatabase::Prepare(const QString& sql)
{
    if (!m_db)
        Open();
    if (!m_db)
        return Statement::Invalid(m_openError, m_openErrorCode);
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        const StoreError error = MakeStoreError(m_db, rc);
        return Statement::Invalid(error.message(), error.code());
    }
    if (!stmt)
        return Statement::Invalid(u"Empty statement"_s, SQLITE_MISUSE);
    return Statement(stmt);
}

Statement TMivoDatabase::prepareWithArgs(const QString& sql, const QStringList& textArgs)
{
    Statement st = Prepare(sql);
    for (int i = 0; i < textArgs.size(); ++i)
        st.bindText(i + 1, textArgs.at(i));
    return st;
}

bool TMivoDatabase::HasTable(const QString& schema, const QString& table)
{
    try {
        return !QueryValue(u"SELECT 1 FROM "_s + SchemaIdentifier(schema) +
                               u".sqlite_master WHERE type = 'table' AND name = ?"_s,
                           {table})
                    .isEmpty();
    } catch (const StoreError&) {
        return false;
    }
}

QString TMivoDatabase::QueryValue(const QString& sql)
{
    return QueryValue(sql, {});
}

QString TMivoDatabase::QueryValue(const QString& sql, const QStringList& textArgs)
{
    Statement st = prepareWithArgs(sql, textArgs);
    QString value;
    while (st.step() == StepResult::Row)
        value = st.columnText(0);
    return value.isNull() ? u""_s : value;
}

void TMivoDatabase::Exec(const QString& sql)
{
    Exec(sql, {});
}

void TMivoDatabase::Exec(const QString& sql, const QStringList& textArgs)
{
    Statement st = prepareWithArgs(sql, textArgs);
    while (st.step() == StepResult::Row) {
    }
}

void TMivoDatabase::Attach(const QString& file, const QString& schema)
{
    if (m_key.isEmpty()) {
        Exec(u"ATTACH ? AS ?"_s, {file, schema});
        return;
    }
    DerivedKeyCache& cache = DerivedKeyCache::instance();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int before = cache.derivations();
        const QByteArray rawKey = cache.rawKeyFor(file, m_key);
        if (rawKey.isEmpty())
            break;
        try {
            attachWithKey(file, schema, rawKey);
            return;
        } catch (const StoreError& e) {
            if (e.code() != SQLITE_NOTADB)
                throw;
            cache.forget(file, m_key);
            if (cache.derivations() != before)
                break;
        }
    }
    attachWithKey(file, schema, m_key.toUtf8());
}

void TMivoDatabase::attachWithKey(const QString& file, const QString& schema, const QByteArray& key)
{
    // The key goes in as the bytes SQLCipher expects: a text bound from
    // UTF-16 would reach it as UTF-16.
    Statement st = Prepare(u"ATTACH ? AS ? KEY ?"_s);
    st.bindText(1, file).bindText(2, schema).bindBlob(3, key);
    while (st.step() == StepResult::Row) {
    }
}

void TMivoDatabase::Detach(const QString& schema)
{
    Exec(u"DETACH ?"_s, {schema});
}

qint64 TMivoDatabase::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int TMivoDatabase::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool TMivoDatabase::RegisterFullText()
{
    return sqlite3_compileoption_used("ENABLE_FTS3") != 0;
}

} // namespace mivo
