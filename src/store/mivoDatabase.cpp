#include "store/mivoDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>

using namespace Qt::StringLiterals;

namespace mivo {

TMivoDatabase::~TMivoDatabase()
{
    Close();
}

namespace {

// SQLCipher 3 key derivation defaults: PBKDF2-HMAC-SHA1 over the pass phrase
// with the file's salt, its first 16 bytes.
constexpr int kKdfIterations = 64000;
constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;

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

bool TMivoDatabase::hasCachedKey() const
{
    return m_cacheDerivedKey && !m_rawKey.isEmpty() && m_rawKeyFile == m_fileName &&
           m_rawKeyPassPhrase == m_key && !m_key.isEmpty();
}

bool TMivoDatabase::openWithCachedKey()
{
    sqlite3* db = openHandle();
    if (!db)
        return true; // the file cannot be opened at all; the pass phrase would not help
    sqlite3_key(db, m_rawKey.constData(), int(m_rawKey.size()));
    const int rc = checkKey(db);
    // A busy file says nothing about the key; anything else means the file is
    // no longer the one the key was derived for.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        m_db = db;
        m_openedWithCachedKey = true;
        return true;
    }
    sqlite3_close_v2(db);
    m_rawKey.clear();
    return false;
}

void TMivoDatabase::cacheDerivedKey()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray salt = file.read(kSaltBytes);
    file.close();
    if (salt.size() != kSaltBytes)
        return;
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha1, m_key.toUtf8(), salt, kKdfIterations, kKeyBytes);
    if (key.size() != kKeyBytes)
        return;
    const QByteArray rawKey = "x'" + key.toHex() + "'";

    // Only a key that really opens the file is kept.
    sqlite3* probe = openHandle();
    if (!probe)
        return;
    sqlite3_key(probe, rawKey.constData(), int(rawKey.size()));
    const int rc = checkKey(probe);
    sqlite3_close_v2(probe);
    if (rc != SQLITE_OK)
        return;
    m_rawKey = rawKey;
    m_rawKeyFile = m_fileName;
    m_rawKeyPassPhrase = m_key;
}

void TMivoDatabase::Open()
{
    Close();
    m_openError.clear();
    m_openErrorCode = 0;
    m_openedWithCachedKey = false;
    if (hasCachedKey() && openWithCachedKey())
        return;

    sqlite3* db = openHandle();
    if (!db)
        return;
    if (!m_key.isEmpty()) {
        const QByteArray key = m_key.toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
        // An ATTACH without a KEY clause otherwise inherits main's derived key,
        // which is bound to main's salt and opens no other file. Keeping the
        // pass phrase lets each attached file derive its key from its own salt.
        sqlite3_exec(db, "PRAGMA cipher_store_pass = 1", nullptr, nullptr, nullptr);
    }
    // Derive and check the key now rather than in the first caller's statement.
    // With a wrong key this fails; the failure shows in the statements that follow.
    const int rc = checkKey(db);
    m_db = db;
    if (rc == SQLITE_OK && m_cacheDerivedKey && !m_key.isEmpty() && !hasCachedKey())
        cacheDerivedKey();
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
    Exec(u"ATTACH ? AS ?"_s, {file, schema});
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
