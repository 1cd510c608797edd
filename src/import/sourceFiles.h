#pragma once

#include <QByteArray>
#include <QString>

namespace mivo {

// Reading import sources. Every failure is an ImportError with a message for
// the user naming the file.

// The whole file; a missing or unreadable file is an ImportError.
QByteArray ReadSourceFile(const QString& path);

// The whole content of a gzip file (dictzip files are gzip files too), every
// member of a multi-member file in turn. A truncated or damaged file (bad
// header, bad data, checksum or length mismatch, missing end) is an ImportError.
QByteArray GunzipFile(const QString& path);

// ReadSourceFile, or GunzipFile when the name ends with ".gz" or ".dz".
QByteArray ReadMaybeCompressed(const QString& path);

// The first of base + each suffix that exists as a file; empty when none.
QString FirstExisting(const QString& base, const QStringList& suffixes);

} // namespace mivo
