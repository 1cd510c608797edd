#include "store/mivoDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace mivo {

TMivoDatabase::~TMivoDatabase()
{
    Close();
}

void TMivoDatabase::Open()
{
    Close();
    m_openError.clear();
    m_openErrorCode = 0;
    if (m_fileName.isEmpty()) {
        // An empty name would make SQLite open a private temporary database.
        m_openError = u"No database file name"_s;
        m_openErrorCode = SQLITE_CANTOPEN;
        return;
    }
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(m_fileName);
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const StoreError error = MakeStoreError(db, rc);
        m_openError = error.message() + u". "_s + m_fileName;
        m_openErrorCode = error.code();
        sqlite3_close_v2(db);
        return;
    }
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
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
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
