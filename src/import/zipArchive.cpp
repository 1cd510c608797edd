/*
 * Holds a zip file in memory and serves its members by name through libzip. open reads the whole
 * file into m_data and opens an archive over that buffer. read expands a member fully into a
 * QByteArray, while stream hands one out piece by piece as a ZipMemberDevice. Both look the member
 * up by name and refuse it when its stored expanded size is unknown or above kMaxExpandedSize.
 * open calls close first, so any earlier archive is discarded before m_data is replaced.
 */
#include "import/zipArchive.h"

#include "import/sourceFiles.h"
#include "import/zipMemberDevice.h"

#include <QFile>

#include <zip.h>

namespace mivo {

namespace {

zip_t* archiveOf(void* archive)
{
    return static_cast<zip_t*>(archive);
}

} // namespace

ZipArchive::~ZipArchive()
{
    close();
}

void ZipArchive::close()
{
    // zip_discard closes the archive without writing anything back, as fits an archive that is
    // only read.
    if (m_archive)
        zip_discard(archiveOf(m_archive));
    m_archive = nullptr;
}

bool ZipArchive::open(const QString& path)
{
    close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxExpandedSize)
        return false;
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        // The archive takes ownership of the source only when zip_open_from_source succeeds, so on
        // failure the source is freed here.
        zip_source_free(source);
        return false;
    }
    m_archive = archive;
    return true;
}

bool ZipArchive::contains(const QString& name) const
{
    return m_archive && zip_name_locate(archiveOf(m_archive), name.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<ZipMemberDevice> ZipArchive::stream(const QString& name) const
{
    if (!m_archive)
        return nullptr;
    zip_t* archive = archiveOf(m_archive);
    const zip_int64_t index = zip_name_locate(archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(kMaxExpandedSize))
        return nullptr;
    zip_file_t* member = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!member)
        return nullptr;
    return std::make_unique<ZipMemberDevice>(member, qint64(stat.size));
}

bool ZipArchive::read(const QString& name, QByteArray& data) const
{
    data.clear();
    if (!m_archive)
        return false;
    zip_t* archive = archiveOf(m_archive);
    const zip_int64_t index = zip_name_locate(archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(kMaxExpandedSize))
        return false;
    zip_file_t* member = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!member)
        return false;
    data.resize(qsizetype(stat.size));
    zip_int64_t done = 0;
    // zip_fread may return fewer bytes than asked, hence the loop. A zero or negative return ends
    // it early, and completeness is decided below.
    while (done < zip_int64_t(stat.size)) {
        const zip_int64_t n =
            zip_fread(member, data.data() + done, zip_uint64_t(zip_int64_t(stat.size) - done));
        if (n <= 0)
            break;
        done += n;
    }
    // The stored size is checked against what came out, and libzip checks the CRC.
    char past = 0;
    const bool complete = done == zip_int64_t(stat.size) && zip_fread(member, &past, 1) == 0;
    zip_fclose(member);
    if (!complete)
        data.clear();
    return complete;
}

} // namespace mivo
