#pragma once

#include <QByteArray>
#include <QString>

namespace mivo {

// Reading import sources. Every failure is an ImportError with a message for
// the user naming the file.

// Most a source may hold once expanded. Readers keep the data in memory for
// random access, so this bounds what a crafted file can make them allocate;
// 512 MiB is several times the largest real dictionaries.
inline constexpr qint64 kMaxExpandedSize = qint64(512) << 20;

// The whole file; a missing or unreadable file, or one larger than maxSize
// bytes (refused before reading), is an ImportError.
QByteArray ReadSourceFile(const QString& path, qint64 maxSize = kMaxExpandedSize);

// The whole content of a gzip file (dictzip files are gzip files too), every
// member of a multi-member file in turn, read and expanded piece by piece. A
// truncated or damaged file (bad header, bad data, checksum or length
// mismatch, missing end) or one expanding past maxSize bytes is an ImportError.
QByteArray GunzipFile(const QString& path, qint64 maxSize = kMaxExpandedSize);

// ReadSourceFile, or GunzipFile when the name ends with ".gz" or ".dz".
QByteArray ReadMaybeCompressed(const QString& path, qint64 maxSize = kMaxExpandedSize);

// The first of base + each suffix that exists as a file; empty when none.
QString FirstExisting(const QString& base, const QStringList& suffixes);

} // namespace mivo
