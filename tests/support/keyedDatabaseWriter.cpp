/*
 * Writes keyed SQLite files through the sqlite3 API in a fixed sequence. The constructor removes
 * any old file, opens it, applies the key and begins a transaction; exec() and run() add content;
 * commit() commits and closes. If commit() never runs, the destructor rolls the transaction back.
 * Every failure closes the connection and throws a FixtureError that carries the path and SQLite's
 * message.
 */
#include "keyedDatabaseWriter.h"

#include <sqlite3.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace mivo::test {

KeyedDatabaseWriter::KeyedDatabaseWriter(const QString& path, const QString& passPhrase)
    : m_path(path)
{
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        fail(u"open"_s);
    const QByteArray key = passPhrase.toUtf8();
    if (!key.isEmpty() && sqlite3_key(m_db, key.constData(), int(key.size())) != SQLITE_OK)
        fail(u"key"_s);
    // The settings of every file the program has ever written, set here on
    // their own so fixtures do not lean on the program's defaults.
    if (!key.isEmpty())
        exec(u"PRAGMA cipher_compatibility = 3"_s);
    // All later statements run inside this transaction until commit() or the destructor's
    // rollback.
    exec(u"BEGIN"_s);
}

KeyedDatabaseWriter::~KeyedDatabaseWriter()
{
    if (m_db && !m_committed)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    close();
}

// Statements are finalized before sqlite3_close, which refuses to close a connection that still
// has unfinalized statements. Nulling m_db makes a second close() do nothing.
void KeyedDatabaseWriter::close()
{
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

// The message is built before close(), because sqlite3_errmsg needs the open connection.
void KeyedDatabaseWriter::fail(const QString& what)
{
    const QString message = m_path + u": "_s + what + u": "_s +
                            (m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"no connection"_s);
    close();
    throw FixtureError(message);
}

void KeyedDatabaseWriter::exec(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    char* error = nullptr;
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        fail(sql + u" -> "_s + message);
    }
}

void KeyedDatabaseWriter::run(const QString& sql, const QVariantList& values)
{
    // Statements are cached by their exact SQL text, and a miss yields null, which prepares the
    // statement.
    sqlite3_stmt* st = m_statements.value(sql);
    if (!st) {
        // The length is given in bytes, two per UTF-16 code unit.
        if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * 2), &st, nullptr) != SQLITE_OK)
            fail(sql);
        m_statements.insert(sql, st);
    }
    // Reset and cleared bindings let a cached statement run again with no values left from the
    // last call.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        // SQLite numbers parameters from 1.
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(st, index);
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
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob(st, index, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        // Strings and other types bind as text, and a null QString binds NULL: QVariant(QString())
        // stores NULL, while QVariant(QString("")) stores an empty text.
        default: {
            const QString s = v.toString();
            if (s.isNull())
                rc = sqlite3_bind_null(st, index);
            else
                rc = sqlite3_bind_text16(st, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(sql);
    }
    // Any result rows are stepped past, so only SQLITE_DONE counts as success.
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        fail(sql);
}

void KeyedDatabaseWriter::commit()
{
    // Cached statements are finalized before COMMIT and before close(), so none stays open.
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    exec(u"COMMIT"_s);
    // Setting the flag stops the destructor's rollback, although close() has already nulled the
    // connection.
    m_committed = true;
    close();
}

} // namespace mivo::test
