/*
 * Builds source files for import tests: plain files, truncated files, hand-written StarDict sets,
 * large gzip streams of zeros and altered zip members. It also finds and runs external tools and
 * collects every entry a dictionary reader yields. Each file writer returns the path it wrote, so
 * calls can nest inside test expressions. A failed write throws std::runtime_error, so a test
 * stops rather than read a half-written file. WriteStarDict builds on WriteFile and bigEndian32,
 * and BuildStarDictWithTabfile builds on FindTool and RunTool.
 */
#include "importTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>

#include <zip.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace mivo::test {

namespace {

// Returns four bytes of v, most significant first, as StarDict index and synonym files store
// numbers. The buffer starts uninitialised, and qToBigEndian fills all four bytes.
QByteArray bigEndian32(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    qToBigEndian(v, b.data());
    return b;
}

} // namespace

QString WriteFile(const QString& path, const QByteArray& content)
{
    // Parent folders are created first. A short write counts as failure, as does a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

QString WriteGzipOfZeros(const QString& path, qint64 zeroBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // Zero-initialising the stream leaves zalloc, zfree and opaque null, so zlib uses its default
    // allocator.
    z_stream z{};
    // 16 + MAX_WBITS: a gzip wrapper.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // One 1 MiB block of zeros is fed again and again, and output is drained through a 64 KiB
    // buffer, so memory stays fixed whatever zeroBytes is.
    QByteArray zeros(1 << 20, '\0');
    QByteArray out(1 << 16, Qt::Uninitialized);
    qint64 left = zeroBytes;
    int flush = Z_NO_FLUSH;
    do {
        // New input is given only after deflate has consumed the last block. Once left reaches 0,
        // each refill passes 0 bytes and keeps Z_FINISH until deflate reports the end of the
        // stream.
        if (z.avail_in == 0) {
            // For 2.5 MiB the feeds are 1 MiB, 1 MiB, then 0.5 MiB with Z_FINISH. For zeroBytes 0
            // the first pass already asks for Z_FINISH, giving a gzip file of no data.
            const qint64 n = std::min<qint64>(left, zeros.size());
            z.next_in = reinterpret_cast<Bytef*>(zeros.data());
            z.avail_in = uInt(n);
            left -= n;
            flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int rc = deflate(&z, flush);
        // Writes only what this call produced: the buffer size minus the room deflate left unused.
        f.write(out.constData(), out.size() - qsizetype(z.avail_out));
        if (rc == Z_STREAM_END)
            break;
    } while (true);
    deflateEnd(&z);
    return path;
}

QString Truncate(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.resize(bytes))
        throw std::runtime_error("cannot truncate " + path.toStdString());
    return path;
}

QString WriteStarDict(const QString& dir, const QString& name, const QList<StarDictWord>& words,
                      const QByteArray& sameTypeSequence, const QList<StarDictSynonym>& synonyms)
{
    // Each .idx record is the word, a NUL, then its .dict offset and data length as big-endian
    // 32-bit numbers. Words a:x and b:y give 20 bytes of index and a .dict of 'xy'.
    const QString base = dir + u'/' + name;
    QByteArray idx;
    QByteArray dict;
    for (const StarDictWord& w : words) {
        idx +=
            w.word + '\0' + bigEndian32(quint32(dict.size())) + bigEndian32(quint32(w.data.size()));
        dict += w.data;
    }
    // wordcount and idxfilesize come from what was just built, so a test that truncates a file
    // afterwards makes the file disagree with them.
    QByteArray ifo =
        "StarDict's dict ifo file\nversion=2.4.2\nwordcount=" + QByteArray::number(words.size()) +
        "\nidxfilesize=" + QByteArray::number(idx.size()) + "\nbookname=" + name.toUtf8() + "\n";
    if (!sameTypeSequence.isEmpty())
        ifo += "sametypesequence=" + sameTypeSequence + "\n";
    // A synonym record is the word, a NUL, then the big-endian position of its target in .idx.
    // synwordcount and the .syn file are written only when synonyms exist.
    if (!synonyms.isEmpty()) {
        QByteArray syn;
        for (const StarDictSynonym& s : synonyms)
            syn += s.word + '\0' + bigEndian32(s.index);
        ifo += "synwordcount=" + QByteArray::number(synonyms.size()) + "\n";
        WriteFile(base + u".syn"_s, syn);
    }
    WriteFile(base + u".idx"_s, idx);
    WriteFile(base + u".dict"_s, dict);
    return WriteFile(base + u".ifo"_s, ifo);
}

QString FindTool(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {u"/usr/lib/stardict-tools"_s});
    return found;
}

bool RunTool(const QString& program, const QStringList& arguments, const QString& workingDir,
             QByteArray* output)
{
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // On timeout the function returns false without reading any output.
    if (!p.waitForFinished(60000))
        return false;
    if (output)
        *output = p.readAll();
    // A crash counts as failure even if its exit code reads 0.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString BuildStarDictWithTabfile(const QString& dir, const QString& name, const QByteArray& tabText)
{
    const QString tabfile = FindTool(u"tabfile"_s);
    // An empty path means tabfile is not installed, so callers can skip instead of failing.
    if (tabfile.isEmpty())
        return QString();
    const QString txt = WriteFile(dir + u'/' + name + u".txt"_s, tabText);
    QByteArray output;
    if (!RunTool(tabfile, {txt}, dir, &output))
        throw std::runtime_error("tabfile failed: " + output.toStdString());
    return dir + u'/' + name + u".ifo"_s;
}

QList<ImportEntry> ReadAllEntries(ImportFormat format, const QString& source)
{
    std::unique_ptr<DictionaryReader> reader = OpenDictionaryReader(format, source);
    QList<ImportEntry> entries;
    ImportEntry e;
    // One ImportEntry is reused, and a copy is appended on each call until next() returns false.
    while (reader->next(e))
        entries.append(e);
    return entries;
}

bool ReplaceZipMember(const QString& path, const QString& name, const QByteArray& data)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive)
        return false;
    // libzip reads the buffer when the archive is closed.
    const QByteArray copy = data;
    // Flag 0 tells libzip not to free the buffer. copy stays alive until zip_close below reads it.
    zip_source_t* source =
        zip_source_buffer(archive, copy.constData(), zip_uint64_t(copy.size()), 0);
    if (!source || zip_file_add(archive, name.toUtf8().constData(), source,
                                ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // On failure the archive is discarded and the file is left unchanged.
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    // Changes reach the file only when zip_close succeeds.
    return zip_close(archive) == 0;
}

} // namespace mivo::test
