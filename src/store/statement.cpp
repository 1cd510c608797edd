/*
 * Wraps SQLite statements with ownership, exception-based errors and retry on busy or locked
 * databases. A statement that failed to prepare carries its message and code and throws them on
 * first use. step() retries through one process-wide BusyWait hook, shared by every Statement.
 * MakeStoreError turns a result code into a StoreError with the connection's message when it
 * matches.
 */
#include "store/statement.h"

#include <sqlite3.h>

#include <QThread>

#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

Statement::BusyWait& busyWait()
{
    // A function-local static, so the one hook shared by all statements exists from its first use.
    static Statement::BusyWait wait;
    return wait;
}

bool isBusy(int rc)
{
    // Extended result codes keep the primary code in their low 8 bits, so extended busy and locked
    // codes also count.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

StoreError MakeStoreError(sqlite3* db, int rc)
{
    const int primary = rc & 0xff;
    QString text;
    if (db) {
        text = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
    }
    if (!db || text.isEmpty() || sqlite3_errcode(db) != rc) {
        // errmsg describes the connection's last error, which may not be this one.
        text = QString::fromUtf8(sqlite3_errstr(rc));
    }
    // Only the primary code is kept, both in the text and as the error code.
    return StoreError(text + u" (Error "_s + QString::number(primary) + u')', primary);
}

void Statement::SetBusyWait(BusyWait wait)
{
    busyWait() = std::move(wait);
}

Statement::Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}

Statement Statement::Invalid(const QString& error, int code)
{
    Statement s;
    s.m_error = error;
    s.m_errorCode = code;
    return s;
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_error(std::move(other.m_error)),
      m_errorCode(other.m_errorCode)
{
}

// Finalises its own handle before taking the other's. A self-move changes nothing, and the
// moved-from object is left invalid with a null handle.
Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_error = std::move(other.m_error);
        m_errorCode = other.m_errorCode;
    }
    return *this;
}

void Statement::requireValid() const
{
    if (m_stmt)
        return;
    // A default-constructed statement has no message and throws misuse, while one from Invalid
    // throws its stored error.
    if (m_error.isEmpty())
        throw StoreError(u"No prepared statement"_s, SQLITE_MISUSE);
    throw StoreError(m_error, m_errorCode);
}

void Statement::checkBind(int rc) const
{
    if (rc != SQLITE_OK)
        throw MakeStoreError(sqlite3_db_handle(m_stmt), rc);
}

Statement& Statement::bindInt(int index, int value)
{
    requireValid();
    checkBind(sqlite3_bind_int(m_stmt, index, value));
    return *this;
}

Statement& Statement::bindInt64(int index, qint64 value)
{
    requireValid();
    checkBind(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bindText(int index, const QString& value)
{
    requireValid();
    // A null data pointer would bind NULL; the program's texts are never NULL.
    static const char16_t empty[] = u"";
    const void* data =
        value.isNull() ? static_cast<const void*>(empty) : static_cast<const void*>(value.utf16());
    // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the text, so
    // the QString may go away after the call.
    checkBind(sqlite3_bind_text16(m_stmt, index, data, int(value.size() * sizeof(char16_t)),
                                  SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindBlob(int index, const QByteArray& value)
{
    requireValid();
    static const char empty = 0;
    // A null QByteArray binds a zero-length blob rather than NULL.
    const void* data = value.isNull() ? static_cast<const void*>(&empty)
                                      : static_cast<const void*>(value.constData());
    checkBind(sqlite3_bind_blob(m_stmt, index, data, int(value.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    requireValid();
    checkBind(sqlite3_bind_null(m_stmt, index));
    return *this;
}

StepResult Statement::step()
{
    requireValid();
    int rc = sqlite3_step(m_stmt);
    // One first attempt plus up to kBusyRetries more, so at most 9 steps and about 80 ms of
    // default pauses. The hook gets retry numbers 1 to 8.
    for (int retry = 1; isBusy(rc) && retry <= kBusyRetries; ++retry) {
        if (busyWait())
            busyWait()(retry);
        else
            QThread::msleep(kBusyPauseMs);
        rc = sqlite3_step(m_stmt);
    }
    if (rc == SQLITE_ROW)
        return StepResult::Row;
    if (rc == SQLITE_DONE)
        return StepResult::Done;
    // Every other code throws, including busy or locked after the last retry.
    throw MakeStoreError(sqlite3_db_handle(m_stmt), rc);
}

int Statement::columnCount() const
{
    requireValid();
    return sqlite3_column_count(m_stmt);
}

int Statement::columnInt(int column) const
{
    requireValid();
    return sqlite3_column_int(m_stmt, column);
}

qint64 Statement::columnInt64(int column) const
{
    requireValid();
    return sqlite3_column_int64(m_stmt, column);
}

QString Statement::columnText(int column) const
{
    requireValid();
    // A NULL column gives a null QString. The byte count is read after the text pointer and halved
    // into UTF-16 units.
    const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(m_stmt, column));
    if (!data)
        return QString();
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    return QString::fromUtf16(data, bytes / int(sizeof(char16_t)));
}

QByteArray Statement::columnBlob(int column) const
{
    requireValid();
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    // NULL and zero-length blobs both give an empty QByteArray.
    if (!data || bytes <= 0)
        return QByteArray();
    return QByteArray(static_cast<const char*>(data), bytes);
}

bool Statement::columnIsNull(int column) const
{
    requireValid();
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

void Statement::reset()
{
    requireValid();
    sqlite3_reset(m_stmt);
}

} // namespace mivo
