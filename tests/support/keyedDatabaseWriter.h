#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace mivo::test {

// Thrown when a fixture file cannot be written.
class FixtureError : public std::runtime_error
{
public:
    explicit FixtureError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Writes one keyed SQLite file on one connection inside one transaction, keyed
// the way the program keys its stores (sqlite3_key with the UTF-8 bytes of the
// pass phrase, default key derivation). An existing file is replaced.
class KeyedDatabaseWriter
{
public:
    KeyedDatabaseWriter(const QString& path, const QString& passPhrase);
    ~KeyedDatabaseWriter(); // rolls back unless commit() ran
    KeyedDatabaseWriter(const KeyedDatabaseWriter&) = delete;
    KeyedDatabaseWriter& operator=(const KeyedDatabaseWriter&) = delete;

    // One or more statements without parameters.
    void exec(const QString& sql);
    // One statement with values bound in order: a null QVariant or null QString
    // binds NULL, integers and bools bind integers, QByteArray a blob, double a
    // real, anything else its text. The statement is prepared once per text.
    void run(const QString& sql, const QVariantList& values);

    void commit();

private:
    [[noreturn]] void fail(const QString& what);
    void close();

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    bool m_committed = false;
};

} // namespace mivo::test
