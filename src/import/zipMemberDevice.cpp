#include "import/zipMemberDevice.h"

#include <zip.h>

namespace mivo {

ZipMemberDevice::ZipMemberDevice(void* member, qint64 size) : m_member(member), m_left(size)
{
    open(QIODevice::ReadOnly);
}

ZipMemberDevice::~ZipMemberDevice()
{
    zip_fclose(static_cast<zip_file_t*>(m_member));
}

bool ZipMemberDevice::checkEnd()
{
    // One more read makes libzip compare the checksum; a byte past the stored
    // size means the directory lied about it.
    char past = 0;
    m_ended = true;
    if (zip_fread(static_cast<zip_file_t*>(m_member), &past, 1) != 0)
        m_failed = true;
    return !m_failed;
}

qint64 ZipMemberDevice::readData(char* data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    if (maxSize <= 0)
        return 0;
    if (m_left == 0) {
        if (!m_ended && !checkEnd())
            return -1;
        return 0;
    }
    const zip_int64_t n =
        zip_fread(static_cast<zip_file_t*>(m_member), data, zip_uint64_t(qMin(maxSize, m_left)));
    if (n <= 0) {
        // Damaged, or shorter than stored.
        m_failed = true;
        return -1;
    }
    m_left -= n;
    return n;
}

bool ZipMemberDevice::finish()
{
    char buffer[16384];
    while (!m_failed && m_left > 0) {
        if (readData(buffer, sizeof buffer) < 0)
            return false;
    }
    if (!m_failed && !m_ended)
        checkEnd();
    return !m_failed;
}

} // namespace mivo
