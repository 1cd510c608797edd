#include "import/sourceFiles.h"

#include "import/importError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

[[noreturn]] void broken(const QString& path, const QString& why)
{
    throw ImportError(u"File \""_s + path + u"\" bị hỏng hoặc không đầy đủ ("_s + why + u")."_s);
}

} // namespace

QByteArray ReadSourceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(u"Không đọc được file \""_s + path + u"\"."_s);
    return file.readAll();
}

QByteArray GunzipFile(const QString& path)
{
    const QByteArray packed = ReadSourceFile(path);
    if (packed.size() < 18 || uchar(packed[0]) != 0x1f || uchar(packed[1]) != 0x8b)
        broken(path, u"không phải file nén gzip"_s);

    QByteArray out;
    z_stream z{};
    // 16 + MAX_WBITS: gzip wrapper, checked CRC and length.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        broken(path, u"zlib"_s);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = uInt(chunk.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk.constData(), chunk.size() - qsizetype(z.avail_out));
        if (rc == Z_STREAM_END) {
            if (z.avail_in == 0)
                break;
            // Another gzip member follows (or trailing bytes that must be one).
            if (inflateReset(&z) != Z_OK) {
                inflateEnd(&z);
                broken(path, u"zlib"_s);
            }
            continue;
        }
        if (rc == Z_OK)
            continue;
        const QString why = rc == Z_BUF_ERROR
                                ? u"dữ liệu nén bị cắt cụt"_s
                                : u"dữ liệu nén sai: "_s + QString::fromUtf8(z.msg ? z.msg : "?");
        inflateEnd(&z);
        broken(path, why);
    }
    inflateEnd(&z);
    return out;
}

QByteArray ReadMaybeCompressed(const QString& path)
{
    if (path.endsWith(u".gz"_s, Qt::CaseInsensitive) ||
        path.endsWith(u".dz"_s, Qt::CaseInsensitive))
        return GunzipFile(path);
    return ReadSourceFile(path);
}

QString FirstExisting(const QString& base, const QStringList& suffixes)
{
    for (const QString& s : suffixes) {
        if (QFileInfo(base + s).isFile())
            return base + s;
    }
    return QString();
}

} // namespace mivo
