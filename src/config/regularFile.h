#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace mivo {

// Settings and the files other programs leave for this one (clipboard.txt,
// the helper's pid, the log) are only opened when they are regular files. The
// open never blocks: a FIFO or a device put in their place is refused at
// once instead of stalling the program.

enum class RegularFileStatus
{
    Ok,
    Missing,
    NotRegular, // a folder, FIFO, socket or device
    TooLarge,   // longer than the size asked for
    Unreadable,
};

// Reads path into data when it is a regular file; at most maxSize bytes are
// kept, TooLarge says there were more.
RegularFileStatus ReadRegularFile(const QString& path, qint64 maxSize, QByteArray& data);

// Opens file (its fileName()) in mode only when it is a regular file, or,
// with QIODevice::WriteOnly, when it is missing and may be created. False
// otherwise, without waiting for anything.
bool OpenRegularFile(QFile& file, QIODevice::OpenMode mode);

} // namespace mivo
