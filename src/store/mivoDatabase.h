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

    // Opt-in for a store that closes and reopens often and attaches nothing:
    // after an open with the pass phrase succeeds, the file's key is derived
    // once and later opens of the same file with the same pass phrase apply it
    // as a raw key, which skips the costly derivation. The file format and its
    // keying are unchanged; a raw key that no longer opens the file falls back
    // to the pass phrase. Not for a store that attaches files without a KEY
    // clause: they would inherit the raw key, which fits no other file.
    void setCacheDerivedKey(bool cache) { m_cacheDerivedKey = cache; }
    // True when the next Open of this file would try the cached raw key.
    bool hasCachedKey() const;
    // True when the connection now open was keyed with the cached raw key.
    bool openedWithCachedKey() const { return m_db && m_openedWithCachedKey; }

    // Opens the existing file (it is never created) and applies the key so that
    // files attached without a KEY clause are opened with the same pass phrase
    // (each deriving its own key from its own salt). Never throws: a missing file leaves the store
    // closed; a wrong key or a damaged file leaves it open and every later statement fails.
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

    // Runs one statement to its end; throws StoreError on failure.
    void Exec(const QString& sql);
    void Exec(const QString& sql, const QStringList& textArgs);

    // "ATTACH ? AS ?" / "DETACH ?" with the values bound; throw StoreError.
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
    // Opens with the cached raw key; false when that does not read the file.
    bool openWithCachedKey();
    void cacheDerivedKey();
    Statement prepareWithArgs(const QString& sql, const QStringList& textArgs);

    sqlite3* m_db = nullptr;
    QString m_fileName;
    QString m_key;
    QString m_openError;
    int m_openErrorCode = 0;

    bool m_cacheDerivedKey = false;
    bool m_openedWithCachedKey = false;
    QByteArray m_rawKey; // "x'<64 hex digits>'", empty when none is cached
    QString m_rawKeyFile;
    QString m_rawKeyPassPhrase;
};

} // namespace mivo
