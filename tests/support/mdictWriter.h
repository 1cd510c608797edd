#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace mivo::test {

// Writes MDict 2.0 files for the tests and the benchmark: an .mdx (UTF-8
// keys and records) or an .mdd (UTF-16LE keys, binary records), blocks
// compressed with zlib or stored. Records are compressed into a temporary
// file as they come, so a large file never sits in memory; only the keys do.
// Keys must be added in the order the file should hold them.
class MdictWriter
{
public:
    enum class Kind
    {
        Mdx,
        Mdd,
    };
    struct Options
    {
        Kind kind = Kind::Mdx;
        bool compress = true;              // zlib; false: stored
        int keysPerBlock = 32;             // keys in each key block
        qint64 recordBlockSize = 64 << 10; // decompressed bytes of each record block
        QString styleSheet = QString();    // the StyleSheet attribute (number, begin, end lines)
        QString title = QStringLiteral("Mivo test");
    };

    MdictWriter(const QString& path, const Options& options);
    ~MdictWriter();

    void add(const QString& key, const QByteArray& record);
    // Writes the file; throws std::runtime_error when it cannot.
    void finish();

private:
    void flushRecordBlock();
    QByteArray block(const QByteArray& raw) const;

    QString m_path;
    Options m_options;
    QTemporaryFile m_records;
    QList<std::pair<QByteArray, quint64>> m_keys; // encoded key, record offset
    QByteArray m_pending;
    quint64 m_offset = 0;
    QList<std::pair<quint64, quint64>> m_recordBlocks; // compressed, decompressed
};

// Byte offsets inside an MDict 2.0 file the damage tests aim at.
struct MdictLayout
{
    qint64 headerEnd = 0;         // first byte after the header's checksum
    qint64 recordBlocksStart = 0; // first byte of the first record block
};
MdictLayout ReadMdictLayout(const QString& path);

// The file with the byte at offset XORed with mask; returns its path.
QString FlipByte(const QString& path, qint64 offset, uchar mask = 0x01);

} // namespace mivo::test
