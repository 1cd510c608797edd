#include "store/derivedKeyCache.h"

#include "config/programFolder.h"
#include "config/regularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr int kKdfIterations = 64000;
constexpr int kKeyBytes = 32;
constexpr int kSaltBytes = 16;
// Old entries go first once the file holds this many (one per keyed file a
// user ever opened; a few dozen in practice).
constexpr int kMaxEntries = 512;
const QByteArray kHeader = "mivo-derived-keys 1";

// Identifies the pass phrase without revealing it (the cache file must not be
// a second place to read it from).
QByteArray fingerprint(const QString& passPhrase)
{
    return QCryptographicHash::hash(QByteArray("mivo key cache\n" + passPhrase.toUtf8()),
                                    QCryptographicHash::Sha256)
        .toHex();
}

QByteArray readSalt(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(kSaltBytes);
    // A plain SQLite file has no salt: no key of ours fits it.
    if (salt.size() != kSaltBytes || salt.startsWith("SQLite format 3"))
        return {};
    return salt;
}

QByteArray derive(const QString& passPhrase, const QByteArray& salt)
{
    const QByteArray pass = passPhrase.toUtf8();
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), kKdfIterations, EVP_sha1(), kKeyBytes, key) != 1)
        return {};
    return "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex() + "'";
}

bool isRawKey(const QByteArray& text)
{
    if (text.size() != kKeyBytes * 2 + 3 || !text.startsWith("x'") || !text.endsWith('\''))
        return false;
    for (qsizetype i = 2; i < text.size() - 1; ++i) {
        const char c = text.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

DerivedKeyCache& DerivedKeyCache::instance()
{
    static DerivedKeyCache cache;
    return cache;
}

QString DerivedKeyCache::cacheFilePath()
{
    return ProgramFolder() + u"keys.cache"_s;
}

QByteArray DerivedKeyCache::lookupKey(const QByteArray& fingerprint, const QByteArray& salt)
{
    return fingerprint + ' ' + salt.toHex();
}

void DerivedKeyCache::clearMemory()
{
    const QMutexLocker lock(&m_mutex);
    m_keys.clear();
    m_loadedPath.clear();
    m_derivations = 0;
}

void DerivedKeyCache::loadFrom(const QString& path)
{
    m_loadedPath = path;
    QFile f(path);
    if (!OpenRegularFile(f, QIODevice::ReadOnly))
        return;
    if (f.readLine().trimmed() != kHeader)
        return; // another format or garbage: rewritten at the next derivation
    while (!f.atEnd()) {
        const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
        if (parts.size() != 3 || parts.at(0).size() != 64 || parts.at(1).size() != kSaltBytes * 2 ||
            !isRawKey(parts.at(2)))
            continue;
        m_keys.insert(parts.at(0) + ' ' + parts.at(1), parts.at(2));
    }
}

void DerivedKeyCache::save(const QByteArray& dropped)
{
    const QString path = cacheFilePath();
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return;
    // Entries other processes added since this one loaded the file stay.
    const QHash<QByteArray, QByteArray> mine = m_keys;
    m_keys.clear();
    loadFrom(path);
    for (auto it = mine.cbegin(); it != mine.cend(); ++it)
        m_keys.insert(it.key(), it.value());
    if (!dropped.isEmpty())
        m_keys.remove(dropped);
    while (m_keys.size() > kMaxEntries)
        m_keys.erase(m_keys.begin());

    QByteArray text = kHeader + '\n';
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        text += it.key() + ' ' + it.value() + '\n';

    // Created owner-only from the start, then renamed over the old file, so
    // the keys are never readable by others, not even for a moment, and a
    // reader never sees half a file.
    const QString temporary =
        path + u".part-"_s + QString::number(QRandomGenerator::global()->generate64(), 36);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return; // a read-only program folder: the keys stay in memory
    const bool written = out.write(text) == text.size() && out.flush();
    out.close();
    if (!written || std::rename(QFile::encodeName(temporary).constData(),
                                QFile::encodeName(path).constData()) != 0)
        QFile::remove(temporary);
}

QByteArray DerivedKeyCache::keyFor(const QString& file, const QString& passPhrase, bool deriveKey)
{
    if (passPhrase.isEmpty())
        return {};
    const QByteArray salt = readSalt(file);
    if (salt.isEmpty())
        return {};
    const QMutexLocker lock(&m_mutex);
    if (m_loadedPath != cacheFilePath())
        loadFrom(cacheFilePath());
    const QByteArray id = lookupKey(fingerprint(passPhrase), salt);
    const auto found = m_keys.constFind(id);
    if (found != m_keys.cend())
        return found.value();
    if (!deriveKey)
        return {};
    const QByteArray key = derive(passPhrase, salt);
    ++m_derivations;
    if (key.isEmpty())
        return {};
    m_keys.insert(id, key);
    save();
    return key;
}

QByteArray DerivedKeyCache::rawKeyFor(const QString& file, const QString& passPhrase)
{
    return keyFor(file, passPhrase, true);
}

QByteArray DerivedKeyCache::knownRawKeyFor(const QString& file, const QString& passPhrase)
{
    return keyFor(file, passPhrase, false);
}

void DerivedKeyCache::forget(const QString& file, const QString& passPhrase)
{
    const QByteArray salt = readSalt(file);
    if (salt.isEmpty() || passPhrase.isEmpty())
        return;
    const QMutexLocker lock(&m_mutex);
    const QByteArray id = lookupKey(fingerprint(passPhrase), salt);
    m_keys.remove(id);
    save(id);
}

} // namespace mivo
