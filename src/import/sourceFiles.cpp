/*
 * Loads whole import source files into memory, either as raw bytes or by expanding gzip data, and
 * turns every failure into an ImportError whose message names the file. A caller first locates a
 * file with FirstExisting. It then reads it through ReadMaybeCompressed, which picks
 * ReadSourceFile or GunzipFile by the file name's ending and passes one size cap to either. Both
 * readers enforce maxSize before the data can outgrow it: the plain reader checks the file size up
 * front, and the gzip reader checks each expanded chunk before appending it.
 */
#include "import/sourceFiles.h"

#include "import/importError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Builds the shared "damaged or incomplete" ImportError with why in parentheses; being noreturn,
// it lets the fail lambda in GunzipFile end without a return.
[[noreturn]] void broken(const QString& path, const QString& why)
{
    throw ImportError(u"File \""_s + path + u"\" bị hỏng hoặc không đầy đủ ("_s + why + u")."_s);
}

// Formats a limit for messages: from 1 MiB up it is shown in whole MiB rounded down, so 536870912
// gives "512 MiB" and 1572864 gives "1 MiB"; below that it is shown in bytes.
QString sizeText(qint64 bytes)
{
    if (bytes >= (1 << 20))
        return QString::number(bytes >> 20) + u" MiB"_s;
    return QString::number(bytes) + u" byte"_s;
}

} // namespace

QByteArray ReadSourceFile(const QString& path, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(u"Không đọc được file \""_s + path + u"\"."_s);
    // The size is checked before readAll, so an oversized file is refused without allocating its
    // contents.
    if (file.size() > maxSize)
        throw ImportError(u"File \""_s + path + u"\" lớn hơn "_s + sizeText(maxSize) +
                          u", quá lớn để nhập (file hỏng hoặc không phải từ điển)."_s);
    return file.readAll();
}

QByteArray GunzipFile(const QString& path, qint64 maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(u"Không đọc được file \""_s + path + u"\"."_s);
    const QByteArray magic = file.peek(2);
    // Short files and files without the two gzip signature bytes are rejected before any zlib
    // state exists, so this path needs no inflateEnd.
    if (file.size() < 18 || magic.size() < 2 || uchar(magic[0]) != 0x1f || uchar(magic[1]) != 0x8b)
        broken(path, u"không phải file nén gzip"_s);

    QByteArray out;
    z_stream z{};
    // 16 + MAX_WBITS: gzip wrapper, checked CRC and length.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        broken(path, u"zlib"_s);
    // Every failure after inflateInit2 must release the zlib stream; fail does that and then
    // throws through broken.
    auto fail = [&](const QString& why) {
        inflateEnd(&z);
        broken(path, why);
    };
    // Input and output move in 64 KiB pieces, so memory apart from out stays fixed however large
    // the file is.
    QByteArray input(1 << 16, Qt::Uninitialized);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // Set when inflate reports the end of a gzip member; reaching end of file counts as a clean
    // finish only while it is set.
    bool memberEnded = false;
    for (;;) {
        // Input is refilled only after zlib has consumed all of the previous piece.
        if (z.avail_in == 0) {
            const qint64 n = file.read(input.data(), input.size());
            if (n < 0) {
                inflateEnd(&z);
                throw ImportError(u"Không đọc được file \""_s + path + u"\"."_s);
            }
            // End of file in the middle of a member means the data was cut short.
            if (n == 0) {
                if (memberEnded)
                    break;
                fail(u"dữ liệu nén bị cắt cụt"_s);
            }
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = uInt(n);
        }
        // There are bytes after a finished member. The reset keeps the allocated state but makes
        // zlib expect a fresh gzip header, so members decode into one concatenated output and
        // trailing garbage fails as a bad header.
        if (memberEnded) {
            // Another gzip member follows (or trailing bytes that must be one).
            if (inflateReset(&z) != Z_OK)
                fail(u"zlib"_s);
            memberEnded = false;
        }
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = uInt(chunk.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = chunk.size() - qsizetype(z.avail_out);
        // The check comes before append so out never exceeds maxSize; with maxSize 1000 and 990
        // bytes already out, a 20-byte chunk is refused.
        if (out.size() + produced > maxSize) {
            inflateEnd(&z);
            throw ImportError(u"File \""_s + path + u"\" giải nén ra hơn "_s + sizeText(maxSize) +
                              u", quá lớn để nhập (file hỏng hoặc không phải từ điển)."_s);
        }
        out.append(chunk.constData(), produced);
        // Z_BUF_ERROR with no input left only means more bytes are needed. With input still
        // available it is reported as truncated data, and any other code is reported as bad data
        // with zlib's own message when set.
        if (rc == Z_STREAM_END)
            memberEnded = true;
        else if (rc == Z_OK || (rc == Z_BUF_ERROR && z.avail_in == 0))
            continue; // more input needed
        else
            fail(rc == Z_BUF_ERROR
                     ? u"dữ liệu nén bị cắt cụt"_s
                     : u"dữ liệu nén sai: "_s + QString::fromUtf8(z.msg ? z.msg : "?"));
    }
    // Reached only when a member ended exactly at end of file.
    inflateEnd(&z);
    return out;
}

QByteArray ReadMaybeCompressed(const QString& path, qint64 maxSize)
{
    // Chosen by name alone, case-insensitively; compressed content under another name is returned
    // as raw bytes.
    if (path.endsWith(u".gz"_s, Qt::CaseInsensitive) ||
        path.endsWith(u".dz"_s, Qt::CaseInsensitive))
        return GunzipFile(path, maxSize);
    return ReadSourceFile(path, maxSize);
}

QString FirstExisting(const QString& base, const QStringList& suffixes)
{
    // Suffixes are tried in the given order, so earlier ones win when several files exist, e.g.
    // ".idx" before ".idx.gz".
    for (const QString& s : suffixes) {
        if (QFileInfo(base + s).isFile())
            return base + s;
    }
    return QString();
}

} // namespace mivo
