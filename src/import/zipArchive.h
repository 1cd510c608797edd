#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace mivo {

class ZipMemberDevice;

// A zip archive held in memory (libzip over a buffer), for the workbook
// formats that are zip packages of XML parts.
class ZipArchive
{
public:
    // Reads the whole file at path (at most kMaxExpandedSize bytes); false when
    // it is missing, unreadable, too large or no zip archive.
    bool open(const QString& path);
    ~ZipArchive();
    ZipArchive() = default;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool contains(const QString& name) const;
    // The expanded member name; false when it is missing, damaged or would
    // expand past kMaxExpandedSize.
    bool read(const QString& name, QByteArray& data) const;
    // The expanded member name read piece by piece (ZipMemberDevice); null
    // when it is missing or would expand past kMaxExpandedSize.
    std::unique_ptr<ZipMemberDevice> stream(const QString& name) const;

private:
    void close();

    QByteArray m_data;
    void* m_archive = nullptr; // zip_t
};

} // namespace mivo
