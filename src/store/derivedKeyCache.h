#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

namespace mivo {

// Remembers the derived keys of keyed files, so that opening or attaching a
// file whose key is known applies it as a raw key instead of running the
// pass-phrase derivation (PBKDF2, ~25 ms a file) again.
//
// A key is found by (fingerprint of the pass phrase, the file's salt = its
// first 16 bytes); the file's name plays no part, so copies and renamed files
// share their entry. Entries live in this process and in the file
// ProgramFolder() + "keys.cache" (owner-only 0600, next to Mivo.ini, which holds
// the pass phrase itself); a missing, unreadable or damaged cache file is
// rebuilt silently. Callers must treat a key from here as a guess: when it does
// not read the file (the file was made with other cipher settings, or the pass
// phrase is wrong) they call forget() and use the pass phrase.
//
// Derivation follows the SQLCipher 3 settings the stores use
// (PBKDF2-HMAC-SHA1, 64000 rounds, 32 bytes).
class DerivedKeyCache
{
public:
    static DerivedKeyCache& instance();

    // "x'<64 hex digits>'" for the file keyed with the pass phrase; derived and
    // remembered when unknown. Empty when the pass phrase is empty or the file
    // has no salt to read (missing, shorter than 16 bytes).
    QByteArray rawKeyFor(const QString& file, const QString& passPhrase);
    // The key only if it is already known (no derivation).
    QByteArray knownRawKeyFor(const QString& file, const QString& passPhrase);
    // The raw key did not open the file: drop the entry of its current salt.
    void forget(const QString& file, const QString& passPhrase);

    // Key derivations this process has run (benchmarks and tests read it).
    int derivations() const { return m_derivations; }
    // Drops what this process remembers (tests: a fresh process).
    void clearMemory();

    // The cache file of the current program folder.
    static QString cacheFilePath();

private:
    DerivedKeyCache() = default;

    static QByteArray lookupKey(const QByteArray& fingerprint, const QByteArray& salt);
    void loadFrom(const QString& path);
    // Writes the entries merged with the file's, without `dropped`.
    void save(const QByteArray& dropped = {});
    QByteArray keyFor(const QString& file, const QString& passPhrase, bool derive);

    QHash<QByteArray, QByteArray> m_keys; // fingerprint+salt (hex) -> raw key text
    QString m_loadedPath;
    int m_derivations = 0;
    QMutex m_mutex;
};

} // namespace mivo
