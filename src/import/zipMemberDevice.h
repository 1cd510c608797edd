#pragma once

#include <QIODevice>

namespace mivo {

// One member of a ZipArchive read piece by piece, so a sheet that expands to
// hundreds of megabytes is never held whole. Sequential and read-only.
class ZipMemberDevice : public QIODevice
{
public:
    // member: an open zip_file_t, closed by this device; size: the member's
    // stored expanded size.
    ZipMemberDevice(void* member, qint64 size);
    ~ZipMemberDevice() override;
    ZipMemberDevice(const ZipMemberDevice&) = delete;
    ZipMemberDevice& operator=(const ZipMemberDevice&) = delete;

    bool isSequential() const override { return true; }
    // Reads what is left and checks it: exactly the stored size came out and
    // libzip found the checksum right. A parser may stop before the end.
    bool finish();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool checkEnd();

    void* m_member; // zip_file_t
    qint64 m_left;
    bool m_failed = false;
    bool m_ended = false;
};

} // namespace mivo
