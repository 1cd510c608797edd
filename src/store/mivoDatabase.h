#pragma once

#include "store/statement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace mivo {

// One keyed SQLite connection: the base of the dictionary store and the history
// store. It keeps its file name and pass phrase, so a statement prepared while
// the connection is closed reopens the file and keys it again first (the history
// store closes after every insertion and relies on this).
//
// Not polymorphic on purpose: derived stores add operations, never overrides.
class TMivoDatabase
{
public:
    TMivoDatabase() = default;
    ~TMivoDatabase();
    TMivoDatabase(const TMivoDatabase&) = delete;
    TMivoDatabase& operator=(const TMivoDatabase&) = delete;

    // Used by the next Open.
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QString fileName() const { return m_fileName; }
    // The pass phrase, applied as the UTF-8 bytes of the text; empty: no key.
    void setKey(const QString& passPhrase) { m_key = passPhrase; }
    QString key() const { return m_key; }

    // True when the connection now open was keyed with a derived key
    // remembered from an earlier open (see DerivedKeyCache), not by deriving it.
    bool openedWithCachedKey() const { return m_db && m_openedWithCachedKey; }

    // Opens the existing file (it is never created) and keys it: with the derived
    // key when DerivedKeyCache knows (or now derives) it, else with the pass
    // phrase. Never throws: a missing file leaves the store closed; a wrong key
    // or a damaged file leaves it open and every later statement fails.
    void Open();
    void Close();
    bool isOpen() const { return m_db != nullptr; }

    // Prepares UTF-16 SQL; on failure returns an invalid statement carrying the
    // error instead of throwing (binding or stepping it throws).
    Statement Prepare(const QString& sql);

    // Column 0 of the last row as text; empty when there is no row. Throws
    // StoreError when the statement cannot be prepared or a step fails.
    QString QueryValue(const QString& sql);
    // The same with the texts bound to ?1, ?2, ...
    QString QueryValue(const QString& sql, const QStringList& textArgs);

    // True when schema ("main", "AVA", ...) holds the table; false also when
    // the schema is not attached or cannot be read. Never throws: for the
    // optional tables a dictionary may lack.
    bool HasTable(const QString& schema, const QString& table);

    // Runs one statement to its end; throws StoreError on failure.
    void Exec(const QString& sql);
    void Exec(const QString& sql, const QStringList& textArgs);

    // "ATTACH ? AS ? KEY ?" / "DETACH ?" with the values bound; throw StoreError.
    // The attached file is keyed like Open keys the main file (its own salt,
    // the same pass phrase).
    void Attach(const QString& file, const QString& schema);
    void Detach(const QString& schema);

    qint64 lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    // The FTS3 module is compiled into the SQLite library in use; this only
    // confirms it is there (true) so a missing module shows up at start-up.
    bool RegisterFullText();

    sqlite3* handle() const { return m_db; }

private:
    // sqlite3_open_v2 on the file; null (and the open error set) on failure.
    sqlite3* openHandle();
    // Opens with a raw key; false when that key does not read the file.
    bool openWithRawKey(const QByteArray& rawKey);
    void attachWithKey(const QString& file, const QString& schema, const QByteArray& key);
    Statement prepareWithArgs(const QString& sql, const QStringList& textArgs);

    sqlite3* m_db = nullptr;
    QString m_fileName;
    QString m_key;
    QString m_openError;
    int m_openErrorCode = 0;
    bool m_openedWithCachedKey = false;
};

} // namespace mivo
