#include "config/regularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mivo {

namespace {

// A descriptor with O_NONBLOCK, so that opening a FIFO returns at once; kept
// only for a regular file. -1 with errno set otherwise.
int openDescriptor(const QString& path, int flags, RegularFileStatus& status)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        status = errno == ENOENT ? RegularFileStatus::Missing
                 : errno == ENXIO || errno == EISDIR || errno == ENODEV
                     ? RegularFileStatus::NotRegular
                     : RegularFileStatus::Unreadable;
        return -1;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        status = RegularFileStatus::NotRegular;
        return -1;
    }
    // Regular files never block; reads should not return EAGAIN on odd file systems.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    status = RegularFileStatus::Ok;
    return fd;
}

} // namespace

RegularFileStatus ReadRegularFile(const QString& path, qint64 maxSize, QByteArray& data)
{
    data.clear();
    RegularFileStatus status = RegularFileStatus::Ok;
    const int fd = openDescriptor(path, O_RDONLY, status);
    if (fd < 0)
        return status;
    struct stat st = {};
    ::fstat(fd, &st);
    if (st.st_size > maxSize)
        status = RegularFileStatus::TooLarge;
    data.resize(qsizetype(qMin<qint64>(st.st_size, maxSize)));
    qint64 done = 0;
    // The file may grow or shrink while it is read: read to its end or the cap.
    while (true) {
        if (done == data.size()) {
            if (done >= maxSize) {
                char past = 0;
                const ssize_t n = ::read(fd, &past, 1);
                if (n > 0)
                    status = RegularFileStatus::TooLarge;
                break;
            }
            data.resize(qsizetype(qMin<qint64>(maxSize, done + 65536)));
        }
        const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            status = RegularFileStatus::Unreadable;
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    data.resize(qsizetype(done));
    if (status == RegularFileStatus::Unreadable)
        data.clear();
    return status;
}

bool OpenRegularFile(QFile& file, QIODevice::OpenMode mode)
{
    int flags = O_RDONLY;
    if (mode & QIODevice::WriteOnly) {
        flags = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
        flags |= O_CREAT;
        if (mode & QIODevice::Append)
            flags |= O_APPEND;
        // As QFile: writing without appending or reading starts afresh.
        if ((mode & QIODevice::Truncate) || !(mode & (QIODevice::Append | QIODevice::ReadOnly)))
            flags |= O_TRUNC;
    }
    RegularFileStatus status = RegularFileStatus::Ok;
    const int fd = openDescriptor(file.fileName(), flags, status);
    if (fd < 0)
        return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace mivo
