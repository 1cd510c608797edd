/*
 * Writes dictionary files in the 2.0 engine layout, in the .mdx kind with UTF-8 keys or the
 * library-data kind with UTF-16LE keys. add() records each key with its offset into the
 * uncompressed records and streams the records, in blocks of recordBlockSize bytes, into a
 * temporary file. finish() must come after the last add(): it flushes the remaining records, then
 * writes the header, the key section, the record block table and the copied record blocks.
 * ReadMdictLayout() recovers section offsets from a written file, and FlipByte() alters one byte
 * to make damaged files.
 */
#include "mdictWriter.h"

#include <QtEndian>

#include <stdexcept>

#include <zlib.h>

namespace mivo::test {

namespace {

QByteArray bigEndian64(quint64 v)
{
    QByteArray b(8, Qt::Uninitialized);
    qToBigEndian(v, b.data());
    return b;
}

QByteArray bigEndian32(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    qToBigEndian(v, b.data());
    return b;
}

// Starts from 1, the standard Adler-32 initial value.
quint32 adler(const QByteArray& data)
{
    return quint32(
        adler32_z(1, reinterpret_cast<const Bytef*>(data.constData()), size_t(data.size())));
}

// Each UTF-16 code unit is written low byte first: U+00E9 becomes E9 00, and characters outside
// the BMP become two surrogate units.
QByteArray utf16le(const QString& text)
{
    QByteArray b;
    for (const QChar c : text) {
        b.append(char(c.unicode() & 0xff));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// '&' is replaced first so the '&' inside the later entities is not escaped again: a<b becomes
// a&lt;b.
QString attributeEscape(QString text)
{
    return text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

} // namespace

MdictWriter::MdictWriter(const QString& path, const Options& options)
    : m_path(path), m_options(options)
{
    if (!m_records.open())
        fail(QStringLiteral("cannot open a temporary file"));
}

MdictWriter::~MdictWriter() = default;

// Every block starts with a type byte (2 for zlib, 0 for stored data), three zero bytes and a
// big-endian Adler-32 of the uncompressed data, followed by the payload.
QByteArray MdictWriter::block(const QByteArray& raw) const
{
    QByteArray out;
    const quint32 type = m_options.compress ? 2 : 0;
    out.append(char(type)).append(3, '\0');
    out.append(bigEndian32(adler(raw)));
    if (!m_options.compress)
        return out + raw;
    // compressBound gives the worst-case size; the buffer is then cut to the length compress2
    // reports.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 6) != Z_OK)
        fail(QStringLiteral("zlib"));
    packed.truncate(qsizetype(size));
    return out + packed;
}

// m_offset is the offset of this record in the uncompressed records, so records of 10 and 5 bytes
// get offsets 0 and 10.
void MdictWriter::add(const QString& key, const QByteArray& record)
{
    const QByteArray encoded = m_options.kind == Kind::Mdx ? key.toUtf8() : utf16le(key);
    m_keys.append({encoded, m_offset});
    m_offset += quint64(record.size());
    m_pending.append(record);
    // With recordBlockSize 4, a 10-byte pending buffer is flushed as two 4-byte blocks and keeps 2
    // bytes for later.
    while (m_pending.size() >= m_options.recordBlockSize)
        flushRecordBlock();
}

void MdictWriter::flushRecordBlock()
{
    // Takes at most one block's worth, so the final flushes in finish() also write the shorter
    // remainder.
    const QByteArray raw = m_pending.left(m_options.recordBlockSize);
    m_pending.remove(0, raw.size());
    const QByteArray packed = block(raw);
    if (m_records.write(packed) != packed.size())
        fail(QStringLiteral("cannot write the records"));
    // Each record block's compressed and uncompressed sizes feed the record table that finish()
    // writes.
    m_recordBlocks.append({quint64(packed.size()), quint64(raw.size())});
}

void MdictWriter::finish()
{
    while (!m_pending.isEmpty())
        flushRecordBlock();
    const bool mdx = m_options.kind == Kind::Mdx;
    // The unit is the width of one key character: 1 byte for UTF-8 keys, 2 for UTF-16LE. The
    // terminator is one zero unit.
    const int unit = mdx ? 1 : 2;
    const QByteArray terminator(unit, '\0');

    // Key blocks and their index.
    QByteArray keyBlocks;
    QByteArray index;
    quint64 keyBlockCount = 0;
    // With keysPerBlock 2 and 5 keys, the blocks cover keys [0,2), [2,4) and [4,5), so
    // keyBlockCount ends at 3.
    for (qsizetype first = 0; first < m_keys.size(); first += m_options.keysPerBlock) {
        const qsizetype last = std::min<qsizetype>(first + m_options.keysPerBlock, m_keys.size());
        QByteArray raw;
        for (qsizetype i = first; i < last; ++i)
            raw += bigEndian64(m_keys[i].second) + m_keys[i].first + terminator;
        const QByteArray packed = block(raw);
        keyBlocks += packed;
        index += bigEndian64(quint64(last - first));
        // For each block, the index holds its key count, then the first and last key, each as a
        // 16-bit big-endian length in units (terminator not counted) followed by the text and a
        // terminator.
        for (const QByteArray& text : {m_keys[first].first, m_keys[last - 1].first}) {
            const quint16 length = quint16(text.size() / unit);
            index.append(char(length >> 8)).append(char(length & 0xff));
            index += text + terminator;
        }
        index += bigEndian64(quint64(packed.size())) + bigEndian64(quint64(raw.size()));
        ++keyBlockCount;
    }
    QByteArray indexBlock = index;
    {
        // The key index is always zlib-compressed in 2.0.
        uLongf size = compressBound(uLong(index.size()));
        QByteArray packed(qsizetype(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(index.constData()), uLong(index.size()), 6);
        packed.truncate(qsizetype(size));
        // The index gets the same 8-byte prefix as block() but always has type 2, with its
        // checksum taken over the uncompressed index.
        indexBlock = QByteArray("\x02\x00\x00\x00", 4) + bigEndian32(adler(index)) + packed;
    }

    QString header = mdx ? QStringLiteral("<Dictionary GeneratedByEngineVersion=\"2.0\" "
                                          "RequiredEngineVersion=\"2.0\" Encrypted=\"0\" "
                                          "Encoding=\"UTF-8\" Format=\"Html\"")
                         : QStringLiteral("<Library_Data GeneratedByEngineVersion=\"2.0\" "
                                          "RequiredEngineVersion=\"2.0\" Encrypted=\"0\" "
                                          "Format=\"\"");
    header += QStringLiteral(" Title=\"") + attributeEscape(m_options.title) +
              QStringLiteral("\" StyleSheet=\"") + attributeEscape(m_options.styleSheet) +
              QStringLiteral("\"/>\r\n");
    // The header text is stored as UTF-16LE followed by two zero bytes.
    const QByteArray headerBytes = utf16le(header) + QByteArray(2, '\0');

    QFile out(m_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write ") + m_path);
    // The length prefix counts those two zero bytes. The header checksum is little-endian, unlike
    // every other number in the file.
    QByteArray head = bigEndian32(quint32(headerBytes.size())) + headerBytes;
    QByteArray sum(4, Qt::Uninitialized);
    qToLittleEndian(adler(headerBytes), sum.data());
    head += sum;
    // Gives five 8-byte numbers, each followed by 4 checksum bytes: both the uncompressed index
    // size and its stored block size are written.
    const QByteArray numbers = bigEndian64(keyBlockCount) + bigEndian64(quint64(m_keys.size())) +
                               bigEndian64(quint64(index.size())) +
                               bigEndian64(quint64(indexBlock.size())) +
                               bigEndian64(quint64(keyBlocks.size()));
    head += numbers + bigEndian32(adler(numbers)) + indexBlock + keyBlocks;
    quint64 recordBytes = 0;
    QByteArray info;
    for (const auto& [compressed, decompressed] : m_recordBlocks) {
        info += bigEndian64(compressed) + bigEndian64(decompressed);
        recordBytes += compressed;
    }
    // Writes a 32-byte record section header (block count, entry count, table size, total
    // compressed record bytes) followed by the table of block sizes.
    head += bigEndian64(quint64(m_recordBlocks.size())) + bigEndian64(quint64(m_keys.size())) +
            bigEndian64(quint64(info.size())) + bigEndian64(recordBytes) + info;
    if (out.write(head) != head.size())
        fail(QStringLiteral("cannot write ") + m_path);
    // The record blocks are copied from the temporary file in 1 MiB pieces.
    m_records.seek(0);
    while (!m_records.atEnd()) {
        const QByteArray piece = m_records.read(1 << 20);
        if (out.write(piece) != piece.size())
            fail(QStringLiteral("cannot write ") + m_path);
    }
    if (!out.flush())
        fail(QStringLiteral("cannot write ") + m_path);
}

// Mirrors the offsets finish() writes. A 300-byte header gives headerEnd 4 + 300 + 4 = 308. The
// key section starts with 40 bytes of numbers plus a 4-byte checksum, so 44; its +24 and +32
// fields are the index block and key block sizes. The record section has a 32-byte header, and its
// +16 field is the table size.
MdictLayout ReadMdictLayout(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path);
    const QByteArray all = f.readAll();
    auto be64 = [&](qint64 at) { return qint64(qFromBigEndian<quint64>(all.constData() + at)); };
    MdictLayout layout;
    layout.headerEnd = 4 + qint64(qFromBigEndian<quint32>(all.constData())) + 4;
    const qint64 keys = layout.headerEnd;
    const qint64 recordSection = keys + 44 + be64(keys + 24) + be64(keys + 32);
    layout.recordBlocksStart = recordSection + 32 + be64(recordSection + 16);
    return layout;
}

// XORs the byte at offset with mask, so calling it twice with the same mask restores the file.
// Returns the path so calls can be chained.
QString FlipByte(const QString& path, qint64 offset, uchar mask)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(offset))
        fail(QStringLiteral("cannot open ") + path);
    char c = 0;
    f.getChar(&c);
    f.seek(offset);
    f.putChar(char(uchar(c) ^ mask));
    return path;
}

} // namespace mivo::test
