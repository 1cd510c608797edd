#pragma once

#include "store/storeError.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace mivo {

enum class StepResult
{
    Row,
    Done
};

// A prepared SQLite statement, owned and finalised by this object. A statement
// that could not be prepared is an invalid object that remembers why: binding,
// stepping or reading it throws that error, so a caller that goes on with a
// failed statement ends its operation with the cause.
class Statement
{
public:
    // Attempts after the first one when a step finds the database busy or
    // locked by another connection, and the pause between two attempts.
    static constexpr int kBusyRetries = 8;
    static constexpr int kBusyPauseMs = 10;

    // Called between two attempts with the number of the retry about to run
    // (1..kBusyRetries). The default sleeps kBusyPauseMs; tests replace it to
    // release a lock at a known moment. An empty function restores the default.
    using BusyWait = std::function<void(int retry)>;
    static void SetBusyWait(BusyWait wait);

    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt);
    static Statement Invalid(const QString& error, int code);
    ~Statement();

    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    explicit operator bool() const { return isValid(); }
    // Why the statement is invalid; empty for a valid one.
    QString errorMessage() const { return m_error; }

    // Parameters are numbered from 1.
    Statement& bindInt(int index, int value);
    Statement& bindInt64(int index, qint64 value);
    Statement& bindText(int index, const QString& value); // a null QString binds ''
    Statement& bindBlob(int index, const QByteArray& value);
    Statement& bindNull(int index);

    // Throws StoreError when the step fails (after the busy retries).
    StepResult step();

    // Columns are numbered from 0 and read from the current row.
    int columnCount() const;
    int columnInt(int column) const;
    qint64 columnInt64(int column) const;
    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;
    bool columnIsNull(int column) const;

    // Back to before the first step; bindings stay.
    void reset();

    sqlite3_stmt* handle() const { return m_stmt; }

private:
    void requireValid() const;
    void checkBind(int rc) const;

    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
    int m_errorCode = 0;
};

// The error of the last failed call on db, as "message (Error N)".
StoreError MakeStoreError(sqlite3* db, int rc);

} // namespace mivo
