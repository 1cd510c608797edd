#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

namespace mivo {

// What opens a dictionary that is encrypted for its registered user
// (Encrypted=1): the registration code (32 hexadecimal digits) and the e-mail
// (or device id) it was issued to.
struct MdictRegistration
{
    QString regCode;
    QString userId;
};

// One MDict file (.mdx or .mdd) of version 1.2, 2.0 or 3.0, read as its keys
// and their records in file order. Opening reads the header and every key
// (checksums verified, key index and registration decrypted); the records
// are then read block by block (nextRecord), so memory holds the keys, one
// record block and the record being read. Every fault is an ImportError
// naming the file and what is wrong; nothing is returned past a fault.
class MdictFile
{
public:
    enum class Kind
    {
        Mdx, // keys and records in the header's Encoding
        Mdd, // resources: keys UTF-16LE (UTF-8 from 3.0), records binary
    };

    MdictFile(const QString& path, Kind kind, const MdictRegistration& registration = {});

    // Header attributes (entities undone).
    QString attribute(const QString& name) const { return m_attributes.value(name); }
    double version() const { return m_version; }
    // The normalised encoding of an .mdx: "UTF-8", "UTF-16LE", "GB18030", "BIG5".
    QByteArray encoding() const { return m_encoding; }
    qint64 keyCount() const { return m_keys.size(); }

    // Key bytes (in the file's key encoding, terminator dropped) and record
    // bytes of the next key; false after the last one.
    bool nextRecord(QByteArray& key, QByteArray& record);

    // Compressed bytes of the file consumed so far, and the file's size.
    qint64 position() const { return m_file.pos(); }
    qint64 size() const { return m_file.size(); }
    QString path() const { return m_path; }

    // Whether the header asks for a registration (Encrypted=1), read without
    // reading further: the manager asks the user before importing.
    static bool NeedsRegistration(const QString& path);

    // bytes as text of encoding (UTF-8 and UTF-16LE by Qt, others through
    // iconv); *ok false when they are not valid text of it.
    static QString Decode(const QByteArray& bytes, const QByteArray& encoding, bool* ok);

private:
    struct Key
    {
        quint64 offset = 0;
        QByteArray text;
    };
    struct BlockSize
    {
        quint64 compressed = 0;
        quint64 decompressed = 0;
    };

    [[noreturn]] void broken(const QString& why) const;
    QByteArray readExact(qint64 bytes, const QString& what);
    quint64 readNumber(const QString& what);
    void seekTo(qint64 offset, const QString& what);

    void readHeader();
    void readKeysV1V2();
    void readKeysV3();
    void readKeyBlock(const QByteArray& raw, quint64 decompressed, const QString& what);
    QList<BlockSize> parseKeyIndex(const QByteArray& info, quint64 blocks);
    QByteArray decodeBlock(const QByteArray& raw, quint64 decompressed, const QString& what);
    QByteArray decompress(int method, const QByteArray& data, quint64 decompressed,
                          const QString& what);
    QByteArray registrationKey(const QByteArray& numbers);
    bool readNextRecordBlock();

    QString m_path;
    Kind m_kind;
    MdictRegistration m_registration;
    QFile m_file;
    QHash<QString, QString> m_attributes;
    double m_version = 0;
    int m_numberWidth = 8;
    int m_encrypted = 0;
    QByteArray m_encoding;
    QByteArray m_blockKey; // empty: the per-block key of the format
    qint64 m_keySectionStart = 0;
    QList<Key> m_keys;
    // Records: the blocks still to read and the decompressed stream around
    // the current key.
    QList<BlockSize> m_recordBlocks;
    qsizetype m_nextRecordBlock = 0;
    qint64 m_recordBlocksLeftV3 = 0;
    QByteArray m_buffer;
    quint64 m_bufferStart = 0;
    qsizetype m_nextKey = 0;
    int m_blockNumber = 0;
};

} // namespace mivo
