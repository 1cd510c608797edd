// MDict files: a header (big-endian length, XML attributes in UTF-16LE or, from
// 3.0, UTF-8, little-endian adler32), then for 1.2/2.0 the key section
// (numbers, key index, key blocks) and the record section (numbers, block
// sizes, record blocks); for 3.0 typed sections (key data, record data, and
// indexes this reader does not need). Numbers are big-endian, 32-bit before
// 2.0 and 64-bit after. Every block starts with a little-endian word (low
// nibble: none/LZO/zlib; next nibble: encryption; next byte: how many leading
// bytes are encrypted) and the big-endian adler32 of its decompressed data
// (3.0: of its decrypted data).

#include "import/mdictFile.h"

#include "import/importError.h"
#include "import/mdictCrypto.h"
#include "import/sourceFiles.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <cerrno>
#include <limits>

#include <iconv.h>
#include <lzo/lzo1x.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The header is a line of XML; anything near this size is not a header.
constexpr qint64 kMaxHeaderSize = qint64(8) << 20;
// Dictionary tools write blocks of tens of kilobytes; one block is held in
// memory at a time.
constexpr quint64 kMaxBlockSize = quint64(64) << 20;

// Computes Adler-32 over the whole array, starting from adler32_z's initial value. The header's
// sum is stored little-endian and block sums are stored big-endian, but both are compared with
// this value.
quint32 adler(const QByteArray& data)
{
    return quint32(adler32_z(adler32_z(0, nullptr, 0),
                             reinterpret_cast<const Bytef*>(data.constData()),
                             size_t(data.size())));
}

// Decodes the four entities a header value can hold. &amp; goes last so that "&amp;lt;" becomes
// "&lt;" and not "<".
QString unescapeEntities(QString text)
{
    return text.replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s)
        .replace(u"&quot;"_s, u"\""_s)
        .replace(u"&amp;"_s, u"&"_s);
}

// Collects every name="value" pair in the header. The lazy match ends each value at its first
// quote. A name given twice keeps its last value, because insert replaces the earlier one.
QHash<QString, QString> parseAttributes(const QString& header)
{
    static const QRegularExpression attribute(u"(\\w+)=\"(.*?)\""_s,
                                              QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QString> attributes;
    auto it = attribute.globalMatch(header);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        attributes.insert(m.captured(1), unescapeEntities(m.captured(2)));
    }
    return attributes;
}

// Header text: UTF-16LE ending in two NULs, or (3.0) UTF-8 ending in one.
QString headerText(QByteArray bytes)
{
    // A NUL second byte marks UTF-16LE, as in a header starting with '<' in that encoding. There
    // only one two-byte terminator is dropped, while UTF-8 sheds every trailing NUL.
    if (bytes.size() >= 2 && bytes[1] == '\0') {
        if (bytes.endsWith(QByteArray(2, '\0')))
            bytes.chop(2);
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    }
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// Converts with a single iconv call into a buffer of four bytes per input byte plus 16. Any
// failure leaves *ok false and returns an empty string: an unknown encoding, an invalid or
// incomplete sequence, or a buffer that runs out.
QString iconvDecode(const QByteArray& bytes, const QByteArray& encoding, bool* ok)
{
    *ok = false;
    iconv_t cd = iconv_open("UTF-8", encoding.constData());
    if (cd == iconv_t(-1))
        return QString();
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1) || inLeft != 0)
        return QString();
    out.truncate(out.size() - qsizetype(outLeft));
    *ok = true;
    return QString::fromUtf8(out);
}

// Trims the Encoding attribute, upper-cases it and drops '-' and '_'. "utf-8" becomes "UTF8" and
// so "UTF-8"; "gb_2312" becomes "GB2312" and so "GB18030". An empty attribute means UTF-8, and an
// unknown name gives an empty array, which readHeader rejects.
QByteArray normalisedEncoding(const QString& name)
{
    const QString n = name.trimmed().toUpper().remove(u'-').remove(u'_');
    if (n.isEmpty() || n == u"UTF8"_s)
        return "UTF-8";
    if (n == u"UTF16"_s || n == u"UTF16LE"_s || n == u"UNICODE"_s)
        return "UTF-16LE";
    // GB18030 is a superset of GBK and GB2312, as the tools write them.
    if (n == u"GBK"_s || n == u"GB2312"_s || n == u"GB18030"_s || n == u"CP936"_s)
        return "GB18030";
    if (n == u"BIG5"_s || n == u"CP950"_s)
        return "BIG5";
    return QByteArray();
}

} // namespace

// UTF-8 and UTF-16LE go through Qt's decoder, and any other encoding goes through iconv. For
// UTF-16LE an odd byte count also counts as failure, even when the decoder reports no error.
QString MdictFile::Decode(const QByteArray& bytes, const QByteArray& encoding, bool* ok)
{
    if (encoding == "UTF-8" || encoding == "UTF-16LE") {
        QStringDecoder decoder(encoding == "UTF-8" ? QStringDecoder::Utf8
                                                   : QStringDecoder::Utf16LE);
        const QString text = decoder(bytes);
        *ok = !decoder.hasError() && (encoding == "UTF-8" || bytes.size() % 2 == 0);
        return text;
    }
    return iconvDecode(bytes, encoding, ok);
}

// Opening reads the header and every key at once and leaves the file at the first record block;
// nextRecord reads the record data later. Key offsets must never go down, because each record runs
// from its key's offset to the next key's. Equal offsets pass and give an empty record.
MdictFile::MdictFile(const QString& path, Kind kind, const MdictRegistration& registration)
    : m_path(path), m_kind(kind), m_registration(registration), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(u"Không đọc được file \""_s + path + u"\"."_s);
    readHeader();
    if (m_version >= 3)
        readKeysV3();
    else
        readKeysV1V2();
    for (qsizetype i = 1; i < m_keys.size(); ++i) {
        if (m_keys[i].offset < m_keys[i - 1].offset)
            broken(u"vị trí dữ liệu của các từ khóa không theo thứ tự"_s);
    }
}

// Always throws ImportError, so no code after a call runs. why names the part that failed.
void MdictFile::broken(const QString& why) const
{
    throw ImportError(u"File \""_s + m_path + u"\" bị hỏng hoặc không đầy đủ ("_s + why + u")."_s);
}

// Checks the length against what is left in the file before reading. A huge or negative length
// taken from the file therefore fails without a large allocation, and a short read fails as well.
QByteArray MdictFile::readExact(qint64 bytes, const QString& what)
{
    if (bytes < 0 || bytes > m_file.size() - m_file.pos())
        broken(what + u" bị cắt cụt"_s);
    QByteArray data = m_file.read(bytes);
    if (data.size() != bytes)
        broken(what + u" bị cắt cụt"_s);
    return data;
}

// Reads one big-endian number of the width that readHeader chose, so it is only valid after
// readHeader. The record section of 1.2 and 2.0 files is read with it.
quint64 MdictFile::readNumber(const QString& what)
{
    const QByteArray b = readExact(m_numberWidth, what);
    return m_numberWidth == 8 ? qFromBigEndian<quint64>(b.constData())
                              : qFromBigEndian<quint32>(b.constData());
}

// An offset equal to the file size is accepted, as happens when the last section ends the file.
void MdictFile::seekTo(qint64 offset, const QString& what)
{
    if (offset < 0 || offset > m_file.size() || !m_file.seek(offset))
        broken(what + u" bị cắt cụt"_s);
}

// Reads only the length and the header, without checking the sum. Returns false when the file
// cannot be opened or the header is too long. "Yes", or any number with bit 1 set, needs a
// registration: "3" does and "2" does not, since bit 2 alone only encrypts the key index, which
// needs no user key.
bool MdictFile::NeedsRegistration(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray length = file.read(4);
    if (length.size() != 4)
        return false;
    const quint32 size = qFromBigEndian<quint32>(length.constData());
    if (size > kMaxHeaderSize)
        return false;
    const QHash<QString, QString> attributes = parseAttributes(headerText(file.read(size)));
    const QString encrypted = attributes.value(u"Encrypted"_s).trimmed();
    return encrypted == u"Yes"_s || (encrypted.toInt() & 1) != 0;
}

void MdictFile::readHeader()
{
    // Eight bytes is the least a file can hold: the length word plus the header's sum.
    if (m_file.size() < 8)
        broken(u"phần đầu bị cắt cụt"_s);
    const QByteArray lengthBytes = readExact(4, u"phần đầu"_s);
    const qint64 length = qFromBigEndian<quint32>(lengthBytes.constData());
    if (length > kMaxHeaderSize)
        broken(u"độ dài phần đầu "_s + QString::number(length) + u" byte không hợp lý"_s);
    const QByteArray header = readExact(length, u"phần đầu"_s);
    const QByteArray sum = readExact(4, u"phần đầu"_s);
    if (qFromLittleEndian<quint32>(sum.constData()) != adler(header))
        broken(u"tổng kiểm tra của phần đầu sai"_s);
    const QString text = headerText(header);
    // A header that decodes to text not starting with '<' is reported as another format, not as a
    // broken MDict file.
    if (!text.startsWith(u'<'))
        throw ImportError(u"File \""_s + m_path + u"\" không phải từ điển MDict."_s);
    m_attributes = parseAttributes(text);
    bool ok = false;
    m_version = m_attributes.value(u"GeneratedByEngineVersion"_s).trimmed().toDouble(&ok);
    if (!ok)
        throw ImportError(u"File \""_s + m_path +
                          u"\" không phải từ điển MDict (thiếu GeneratedByEngineVersion)."_s);
    // Versions from 1 up to, but not including, 4 pass. Anything else is refused before any key is
    // read.
    if (m_version < 1 || m_version >= 4)
        throw ImportError(u"File \""_s + m_path + u"\" là từ điển MDict phiên bản "_s +
                          m_attributes.value(u"GeneratedByEngineVersion"_s) +
                          u", chương trình chỉ đọc được các phiên bản 1.2, 2.0 và 3.0."_s);
    // "1.2" gives 4-byte numbers, while "2.0" and "3.0" give 8-byte ones.
    m_numberWidth = m_version < 2 ? 4 : 8;
    const QString encrypted = m_attributes.value(u"Encrypted"_s).trimmed();
    // "Yes" counts as 1; otherwise the attribute is read as a number, and text that is not a
    // number gives 0. Bit 1 encrypts the key section's numbers and calls for a registration key;
    // bit 2 encrypts the key index.
    m_encrypted = encrypted == u"Yes"_s ? 1 : encrypted.toInt();
    // 3.0 keys are always UTF-8. Their UUID, when present, gives the key for every encrypted
    // block; without it, decodeBlock derives a key per block. Before 3.0, Kind::Mdd keys are
    // UTF-16LE whatever Encoding says.
    if (m_version >= 3) {
        m_encoding = "UTF-8";
        const QString uuid = m_attributes.value(u"UUID"_s);
        if (!uuid.isEmpty())
            m_blockKey = MdictUuidKey(uuid.toUtf8());
    } else if (m_kind == Kind::Mdd) {
        m_encoding = "UTF-16LE";
    } else {
        m_encoding = normalisedEncoding(m_attributes.value(u"Encoding"_s));
        if (m_encoding.isEmpty())
            throw ImportError(u"File \""_s + m_path + u"\" dùng bảng mã \""_s +
                              m_attributes.value(u"Encoding"_s) +
                              u"\", chương trình chỉ đọc được UTF-8, UTF-16, GBK và Big5."_s);
    }
    // Marks the start of the key section, where readKeysV3 begins its walk over the typed
    // sections.
    m_keySectionStart = m_file.pos();
}

// Needs both the registration code and the user ID; the code is 32 hex digits, which make 16
// bytes. The key is that code decrypted with Salsa20/8 under the RIPEMD-128 of the user ID, tried
// first with the ID as UTF-8 and then as UTF-16LE.
QByteArray MdictFile::registrationKey(const QByteArray& numbers)
{
    const QString regCode = m_registration.regCode.trimmed();
    const QString userId = m_registration.userId.trimmed();
    if (regCode.isEmpty() || userId.isEmpty())
        throw ImportError(
            u"Từ điển \""_s + m_path +
            u"\" được mã hóa cho người đã đăng ký: cần mã đăng ký (32 chữ số hệ 16) và e-mail "
            u"(hoặc mã máy) đã dùng khi đăng ký để nhập từ điển này."_s);
    static const QRegularExpression hex(u"^[0-9A-Fa-f]{32}$"_s);
    if (!hex.match(regCode).hasMatch())
        throw ImportError(u"Mã đăng ký \""_s + regCode +
                          u"\" không hợp lệ: cần đúng 32 chữ số hệ 16 (0-9, A-F)."_s);
    const QByteArray code = QByteArray::fromHex(regCode.toLatin1());
    // The tools digest the e-mail as UTF-8 or as UTF-16LE; the numbers'
    // checksum tells which one the file was made with.
    QByteArray utf16(reinterpret_cast<const char*>(userId.utf16()), userId.size() * 2);
    // utf16() is in host byte order, so on big-endian hosts each byte pair is swapped to get
    // UTF-16LE.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
            std::swap(utf16[i], utf16[i + 1]);
    }
    // peek leaves the position at the checksum, which readKeysV1V2 then reads again. From 2.0, a
    // candidate key is kept only when the numbers it decrypts match that checksum. Below 2.0 there
    // is no checksum, so the UTF-8 form is taken unchecked.
    const QByteArray sumBytes = m_file.peek(4);
    for (const QByteArray& id : {userId.toUtf8(), utf16}) {
        const QByteArray key = Salsa20x8(code, Ripemd128(id));
        const QByteArray plain = Salsa20x8(numbers, key);
        if (m_version < 2 ||
            (sumBytes.size() == 4 && qFromBigEndian<quint32>(sumBytes.constData()) == adler(plain)))
            return key;
    }
    throw ImportError(u"Mã đăng ký hoặc e-mail không đúng với từ điển \""_s + m_path +
                      u"\" (không giải mã được)."_s);
}

// Reads the numbers (five 8-byte ones in 2.0, four 4-byte ones in 1.2), decrypts them when bit 1
// is set and checks their sum in 2.0 only. Then it reads the key index, the key blocks and the
// record table in file order, ending at the first record block.
void MdictFile::readKeysV1V2()
{
    const bool v2 = m_version >= 2;
    const QString section = u"phần từ khóa"_s;
    QByteArray numbers = readExact(v2 ? 40 : 16, section);
    if (m_encrypted & 1)
        numbers = Salsa20x8(numbers, registrationKey(numbers));
    if (v2) {
        const QByteArray sum = readExact(4, section);
        if (qFromBigEndian<quint32>(sum.constData()) != adler(numbers))
            broken(u"tổng kiểm tra của phần từ khóa sai"_s);
    }
    auto number = [&](int i) {
        return v2 ? qFromBigEndian<quint64>(numbers.constData() + 8 * i)
                  : quint64(qFromBigEndian<quint32>(numbers.constData() + 4 * i));
    };
    const quint64 blockCount = number(0);
    const quint64 entryCount = number(1);
    const quint64 indexDecompressed = v2 ? number(2) : 0;
    const quint64 indexSize = number(v2 ? 3 : 2);
    const quint64 blocksSize = number(v2 ? 4 : 3);
    // Written as blocksSize > left - indexSize so that adding two sizes taken from the file cannot
    // overflow; indexSize is already known to fit.
    const quint64 left = quint64(m_file.size() - m_file.pos());
    if (indexSize > left || blocksSize > left - indexSize)
        broken(u"phần từ khóa ghi "_s + QString::number(indexSize + blocksSize) +
               u" byte, file chỉ còn "_s + QString::number(left) + u" byte"_s);
    if (indexDecompressed > kMaxBlockSize)
        broken(u"chỉ mục từ khóa ghi "_s + QString::number(indexDecompressed) +
               u" byte, quá lớn"_s);
    // Every block takes several bytes of the index.
    if (blockCount > (v2 ? indexDecompressed : indexSize) || entryCount > kMaxBlockSize * 16)
        broken(u"số khối hoặc số mục trong phần từ khóa không hợp lý"_s);

    QByteArray index = readExact(qint64(indexSize), u"chỉ mục từ khóa"_s);
    if (v2) {
        if (index.size() < 8)
            broken(u"chỉ mục từ khóa bị cắt cụt"_s);
        // With bit 2 set, the index's first 8 bytes (info word and sum) stay plain. The rest is
        // fast-decrypted with the RIPEMD-128 of the sum bytes followed by four fixed bytes.
        if (m_encrypted & 2) {
            QByteArray seed = index.mid(4, 4);
            seed.append("\x95\x36\x00\x00", 4);
            index = index.left(8) + MdictFastDecrypt(index.mid(8), Ripemd128(seed));
        }
        // A 1.2 index is used as read. In 2.0 the index is a block like any other, so it is
        // checked and decompressed to indexDecompressed bytes.
        index = decodeBlock(index, indexDecompressed, u"chỉ mục từ khóa"_s);
    }
    const QList<BlockSize> blocks = parseKeyIndex(index, blockCount);
    quint64 total = 0;
    for (const BlockSize& b : blocks)
        total += b.compressed;
    // The sizes in the index must add up to the key blocks' total from the numbers. The blocks
    // then follow back to back.
    if (total != blocksSize)
        broken(u"kích thước các khối từ khóa khác với phần từ khóa"_s);
    // The reservation is capped at 2^20 keys, so a false count in the header allocates little
    // before the count check below rejects it.
    m_keys.reserve(qsizetype(std::min<quint64>(entryCount, 1 << 20)));
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString what = u"khối từ khóa số "_s + QString::number(i + 1);
        readKeyBlock(readExact(qint64(blocks[i].compressed), what), blocks[i].decompressed, what);
    }
    if (quint64(m_keys.size()) != entryCount)
        broken(u"có "_s + QString::number(m_keys.size()) + u" từ khóa, phần đầu ghi "_s +
               QString::number(entryCount));

    // The record section follows.
    const QString records = u"phần dữ liệu"_s;
    // Reads the record section's block count, entry count, table size and total block size, each
    // m_numberWidth wide. The entry count must equal the number of keys already read.
    const quint64 recordBlockCount = readNumber(records);
    const quint64 recordEntries = readNumber(records);
    const quint64 infoSize = readNumber(records);
    const quint64 recordBlocksSize = readNumber(records);
    if (recordEntries != quint64(m_keys.size()))
        broken(u"phần dữ liệu ghi "_s + QString::number(recordEntries) + u" mục, có "_s +
               QString::number(m_keys.size()) + u" từ khóa"_s);
    // Each table row holds a compressed size and a decompressed size, so 3 blocks in a 2.0 file
    // need a 48-byte table. Bounding the count by the file size first keeps the product from
    // overflowing.
    if (recordBlockCount > quint64(m_file.size()) ||
        infoSize != recordBlockCount * 2 * quint64(m_numberWidth))
        broken(u"số khối dữ liệu không hợp lý"_s);
    const QByteArray info = readExact(qint64(infoSize), records);
    quint64 sum = 0;
    for (quint64 i = 0; i < recordBlockCount; ++i) {
        BlockSize b;
        const char* p = info.constData() + i * 2 * quint64(m_numberWidth);
        b.compressed = v2 ? qFromBigEndian<quint64>(p) : qFromBigEndian<quint32>(p);
        b.decompressed = v2 ? qFromBigEndian<quint64>(p + 8) : qFromBigEndian<quint32>(p + 4);
        sum += b.compressed;
        m_recordBlocks.append(b);
    }
    if (sum != recordBlocksSize)
        broken(u"kích thước các khối dữ liệu khác với phần dữ liệu"_s);
    // No record block is read here; readNextRecordBlock reads them one at a time from the current
    // position.
    if (recordBlocksSize > quint64(m_file.size() - m_file.pos()))
        broken(u"phần dữ liệu bị cắt cụt: thiếu "_s +
               QString::number(recordBlocksSize - quint64(m_file.size() - m_file.pos())) +
               u" byte"_s);
}

// Each index row holds an entry count, the first key's length and text, the last key's length and
// text, and the two block sizes; only the sizes are kept. Lengths count units of the key encoding
// and leave out the terminator that 2.0 adds. A 2.0 UTF-8 key "ab" takes 2 + 3 bytes, and in
// UTF-16LE 2 + 6.
QList<MdictFile::BlockSize> MdictFile::parseKeyIndex(const QByteArray& info, quint64 blocks)
{
    const bool v2 = m_version >= 2;
    const int unit = m_encoding == "UTF-16LE" ? 2 : 1;
    const int sizeWidth = v2 ? 2 : 1;
    const int terminator = v2 ? 1 : 0;
    QList<BlockSize> list;
    qsizetype pos = 0;
    auto need = [&](qsizetype n) {
        if (n > info.size() - pos)
            broken(u"chỉ mục từ khóa bị cắt cụt"_s);
    };
    // Reads a big-endian number of any width up to 8, after need has checked that the bytes are
    // there.
    auto number = [&](int width) {
        need(width);
        quint64 v = 0;
        for (int i = 0; i < width; ++i)
            v = (v << 8) | uchar(info[pos + i]);
        pos += width;
        return v;
    };
    while (pos < info.size()) {
        number(m_numberWidth); // entries of the block: counted from the keys themselves
        for (int text = 0; text < 2; ++text) {
            const qsizetype length = qsizetype(number(sizeWidth));
            need((length + terminator) * unit);
            pos += (length + terminator) * unit;
        }
        BlockSize b;
        b.compressed = number(m_numberWidth);
        b.decompressed = number(m_numberWidth);
        list.append(b);
    }
    // The row count must match the block count taken from the key section's numbers.
    if (quint64(list.size()) != blocks)
        broken(u"chỉ mục từ khóa có "_s + QString::number(list.size()) + u" khối, phần đầu ghi "_s +
               QString::number(blocks));
    return list;
}

// Each key in a block is its record offset (m_numberWidth bytes) followed by its text, which ends
// in one NUL, or two for UTF-16LE. The text is kept as raw bytes for Decode. A text with no
// terminator before the block ends fails.
void MdictFile::readKeyBlock(const QByteArray& raw, quint64 decompressed, const QString& what)
{
    const QByteArray block = decodeBlock(raw, decompressed, what);
    const int unit = m_encoding == "UTF-16LE" ? 2 : 1;
    qsizetype pos = 0;
    while (pos < block.size()) {
        if (block.size() - pos < m_numberWidth)
            broken(what + u" bị cắt cụt"_s);
        Key key;
        key.offset = m_numberWidth == 8 ? qFromBigEndian<quint64>(block.constData() + pos)
                                        : qFromBigEndian<quint32>(block.constData() + pos);
        pos += m_numberWidth;
        qsizetype end = pos;
        for (;;) {
            if (end + unit > block.size())
                broken(what + u" bị cắt cụt"_s);
            // For UTF-16LE the terminator is searched only at even offsets. A character's zero
            // high byte followed by the next character's low byte therefore never matches.
            if (block[end] == '\0' && (unit == 1 || block[end + 1] == '\0'))
                break;
            end += unit;
        }
        key.text = block.mid(pos, end - pos);
        pos = end + unit;
        m_keys.append(key);
    }
}

// Splits off the 8-byte prefix, decrypts the leading bytes if the info word asks for it, checks
// the sum and decompresses. The key is the UUID key, or else the RIPEMD-128 of the block's own
// four sum bytes. Only the first encryptedBytes bytes, capped at the payload size, are decrypted:
// with the fast cipher for 1 and with Salsa20/8 for 2.
QByteArray MdictFile::decodeBlock(const QByteArray& raw, quint64 decompressed, const QString& what)
{
    if (raw.size() < 8)
        broken(what + u" bị cắt cụt"_s);
    if (decompressed > kMaxBlockSize)
        broken(what + u" ghi "_s + QString::number(decompressed) + u" byte, quá lớn"_s);
    const quint32 info = qFromLittleEndian<quint32>(raw.constData());
    const int compression = int(info & 0xf);
    const int encryption = int((info >> 4) & 0xf);
    const qsizetype encryptedBytes = qsizetype((info >> 8) & 0xff);
    const quint32 sum = qFromBigEndian<quint32>(raw.constData() + 4);
    QByteArray data = raw.mid(8);
    if (encryption != 0) {
        const QByteArray key = m_blockKey.isEmpty() ? Ripemd128(raw.mid(4, 4)) : m_blockKey;
        const qsizetype n = std::min(encryptedBytes, data.size());
        if (encryption == 1)
            data = MdictFastDecrypt(data.left(n), key) + data.mid(n);
        else if (encryption == 2)
            data = Salsa20x8(data.left(n), key) + data.mid(n);
        else
            broken(what + u" dùng kiểu mã hóa "_s + QString::number(encryption) + u" không rõ"_s);
    }
    // The sum is checked before decompressing in 3.0 and after it before 3.0, so broken 3.0 data
    // fails before any decompression runs.
    if (m_version >= 3 && adler(data) != sum)
        broken(u"tổng kiểm tra của "_s + what + u" sai"_s);
    QByteArray out = decompress(compression, data, decompressed, what);
    if (m_version < 3 && adler(out) != sum)
        broken(u"tổng kiểm tra của "_s + what + u" sai"_s);
    return out;
}

// For every method the output must come out at exactly decompressed bytes, which decodeBlock has
// already capped at kMaxBlockSize. Method 0 returns the data as stored.
QByteArray MdictFile::decompress(int method, const QByteArray& data, quint64 decompressed,
                                 const QString& what)
{
    auto wrongSize = [&] {
        broken(what + u" không giải nén được đúng "_s + QString::number(decompressed) + u" byte"_s);
    };
    switch (method) {
    case 0:
        if (quint64(data.size()) != decompressed)
            wrongSize();
        return data;
    case 1: {
        // lzo_init runs once per process. The decompressor checks its output bound and writes no
        // more than the declared length.
        static const bool ready = lzo_init() == LZO_E_OK;
        if (!ready)
            broken(u"LZO"_s);
        QByteArray out(qsizetype(decompressed), Qt::Uninitialized);
        lzo_uint length = lzo_uint(decompressed);
        const int r = lzo1x_decompress_safe(reinterpret_cast<const uchar*>(data.constData()),
                                            lzo_uint(data.size()),
                                            reinterpret_cast<uchar*>(out.data()), &length, nullptr);
        if (r != LZO_E_OK || length != decompressed)
            wrongSize();
        return out;
    }
    case 2: {
        QByteArray out(qsizetype(decompressed), Qt::Uninitialized);
        uLongf length = uLongf(decompressed);
        // One spare byte: a block expanding past its declared size fails.
        out.reserve(out.size() + 1);
        // uncompress fails rather than write more than length bytes, and length must come back
        // equal to the declared size.
        const int r =
            uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()));
        if (r != Z_OK || length != decompressed)
            wrongSize();
        return out;
    }
    default:
        // broken throws, so this path returns no value.
        broken(what + u" dùng kiểu nén "_s + QString::number(method) + u" không rõ"_s);
    }
}

// Files that need a registration are refused. Blocks that are encrypted through their info word
// are still read, using the UUID key.
void MdictFile::readKeysV3()
{
    if (m_encrypted & 1)
        throw ImportError(u"File \""_s + m_path +
                          u"\" là từ điển MDict 3.0 mã hóa theo người đăng ký; chương trình "
                          u"chưa đọc được loại này."_s);
    qint64 keyData = -1;
    qint64 recordData = -1;
    seekTo(m_keySectionStart, u"phần từ khóa"_s);
    // Walks every section from the key section's start: a 4-byte type and an 8-byte size, then the
    // data. It notes where the record data and key data start and skips the two other known types.
    // Any other type, or a size past the end, fails, so the whole file's layout is checked before
    // any key is read.
    while (m_file.pos() < m_file.size()) {
        const QByteArray head = readExact(12, u"phần cuối file"_s);
        const quint32 type = qFromBigEndian<quint32>(head.constData());
        const quint64 size = qFromBigEndian<quint64>(head.constData() + 4);
        if (size > quint64(m_file.size() - m_file.pos()))
            broken(u"một phần của file bị cắt cụt: ghi "_s + QString::number(size) +
                   u" byte, còn "_s + QString::number(m_file.size() - m_file.pos()) + u" byte"_s);
        if (type == 0x01000000)
            recordData = m_file.pos();
        else if (type == 0x03000000)
            keyData = m_file.pos();
        else if (type != 0x02000000 && type != 0x04000000)
            broken(u"có phần loại "_s + QString::number(type, 16) + u" không rõ"_s);
        seekTo(m_file.pos() + qint64(size), u"phần dữ liệu"_s);
    }
    if (keyData < 0 || recordData < 0)
        broken(u"thiếu phần từ khóa hoặc phần dữ liệu"_s);

    seekTo(keyData, u"phần từ khóa"_s);
    const QByteArray head = readExact(12, u"phần từ khóa"_s);
    // The first word of the key data head is the block count. Each block is preceded by its
    // decompressed size and then its compressed size, which is the reverse of the 2.0 table's
    // order.
    const quint32 blocks = qFromBigEndian<quint32>(head.constData());
    for (quint32 i = 0; i < blocks; ++i) {
        const QString what = u"khối từ khóa số "_s + QString::number(i + 1);
        const QByteArray sizes = readExact(8, what);
        const quint32 decompressed = qFromBigEndian<quint32>(sizes.constData());
        const quint32 compressed = qFromBigEndian<quint32>(sizes.constData() + 4);
        readKeyBlock(readExact(compressed, what), decompressed, what);
    }
    seekTo(recordData, u"phần dữ liệu"_s);
    const QByteArray recordHead = readExact(12, u"phần dữ liệu"_s);
    // After the record data head, the file stands at the first record block's sizes; the block
    // count is kept for readNextRecordBlock.
    m_recordBlocksLeftV3 = qFromBigEndian<quint32>(recordHead.constData());
}

// Appends the next record block, decompressed, to m_buffer, or returns false when no block is
// left. 3.0 blocks carry their sizes inline, while earlier versions take them from m_recordBlocks
// in order, so blocks are read strictly one after another from the file position.
bool MdictFile::readNextRecordBlock()
{
    const QString what = u"khối dữ liệu số "_s + QString::number(m_blockNumber + 1);
    quint64 compressed = 0;
    quint64 decompressed = 0;
    if (m_version >= 3) {
        if (m_recordBlocksLeftV3 <= 0)
            return false;
        --m_recordBlocksLeftV3;
        const QByteArray sizes = readExact(8, what);
        decompressed = qFromBigEndian<quint32>(sizes.constData());
        compressed = qFromBigEndian<quint32>(sizes.constData() + 4);
    } else {
        if (m_nextRecordBlock >= m_recordBlocks.size())
            return false;
        compressed = m_recordBlocks[m_nextRecordBlock].compressed;
        decompressed = m_recordBlocks[m_nextRecordBlock].decompressed;
        ++m_nextRecordBlock;
    }
    const QByteArray block = decodeBlock(readExact(qint64(compressed), what), decompressed, what);
    ++m_blockNumber;
    // What lies before the current key has been handed out already.
    const quint64 keep = m_nextKey < m_keys.size() ? m_keys[m_nextKey].offset : m_bufferStart;
    const quint64 drop =
        std::min<quint64>(keep - std::min(keep, m_bufferStart), quint64(m_buffer.size()));
    m_buffer.remove(0, qsizetype(drop));
    m_bufferStart += drop;
    m_buffer.append(block);
    return true;
}

// Hands out keys in order, each with the bytes from its offset up to the next key's offset. For
// example, with offsets 0, 120 and 300 and 256-byte blocks, the first record needs one block and
// the second needs a second block. The last key reads every remaining block and ends where the
// record data ends.
bool MdictFile::nextRecord(QByteArray& key, QByteArray& record)
{
    if (m_nextKey >= m_keys.size())
        return false;
    const Key& current = m_keys[m_nextKey];
    const bool last = m_nextKey + 1 == m_keys.size();
    quint64 end = last ? std::numeric_limits<quint64>::max() : m_keys[m_nextKey + 1].offset;
    while (last || m_bufferStart + quint64(m_buffer.size()) < end) {
        if (!readNextRecordBlock()) {
            if (!last)
                broken(u"dữ liệu của mục thứ "_s + QString::number(m_nextKey + 1) +
                       u" nằm ngoài phần dữ liệu"_s);
            break;
        }
        // After trimming, the buffer starts at the current key, so its size bounds how far one
        // record can run.
        if (quint64(m_buffer.size()) > kMaxExpandedSize)
            broken(u"mục thứ "_s + QString::number(m_nextKey + 1) + u" lớn hơn "_s +
                   QString::number(kMaxExpandedSize >> 20) + u" MiB"_s);
    }
    if (last)
        end = m_bufferStart + quint64(m_buffer.size());
    // A key whose offset lies before the buffer, or beyond its own end, points outside the record
    // data.
    if (current.offset < m_bufferStart || current.offset > end)
        broken(u"dữ liệu của mục thứ "_s + QString::number(m_nextKey + 1) +
               u" nằm ngoài phần dữ liệu"_s);
    key = current.text;
    record =
        m_buffer.mid(qsizetype(current.offset - m_bufferStart), qsizetype(end - current.offset));
    ++m_nextKey;
    return true;
}

} // namespace mivo
