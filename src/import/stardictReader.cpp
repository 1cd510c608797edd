// StarDict: NAME.ifo (header), NAME.idx or NAME.idx.gz (sorted index: word,
// NUL, offset and size as big-endian 32-bit, or 64-bit offsets when
// idxoffsetbits=64), NAME.dict or NAME.dict.dz (the data), optional NAME.syn
// (synonym, NUL, big-endian 32-bit index number).

#include "import/bodyHtml.h"
#include "import/dictionaryReader.h"
#include "import/importError.h"
#include "import/sourceFiles.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Reads bytes as an unsigned big-endian number, e.g. 00 00 01 02 with bytes 4 gives 258; callers
// pass 4 or 8.
quint64 bigEndian(const char* p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | uchar(p[i]);
    return v;
}

// Holds the whole index and data in memory and walks the index one entry at a time. Synonyms from
// the .syn file are queued behind the entry they point to and returned as copies of it.
class StarDictReader : public DictionaryReader
{
public:
    // The .ifo comes first because its wordcount, idxfilesize and idxoffsetbits are needed to read
    // and check the index; the .syn comes last because its entries are checked against wordcount.
    explicit StarDictReader(const QString& ifoPath) : m_ifo(ifoPath)
    {
        readIfo();
        QString base = ifoPath;
        // Only a trailing ".ifo" is removed; any other path is used as the base unchanged.
        if (base.endsWith(u".ifo"_s, Qt::CaseInsensitive))
            base.chop(4);
        const QString idx = FirstExisting(base, {u".idx"_s, u".idx.gz"_s});
        if (idx.isEmpty())
            missing(base + u".idx"_s);
        const QString dict = FirstExisting(base, {u".dict"_s, u".dict.dz"_s});
        if (dict.isEmpty())
            missing(base + u".dict"_s);
        // The declared size is the exact expanded size of a compressed index,
        // so nothing larger needs expanding.
        m_idx = ReadMaybeCompressed(idx, m_idxFileSize >= 0 ? m_idxFileSize : kMaxExpandedSize);
        m_idxPath = idx;
        // A declared idxfilesize must match the expanded index exactly; the read was capped at
        // that size, so a longer compressed index already failed there.
        if (m_idxFileSize >= 0 && m_idx.size() != m_idxFileSize)
            broken(idx, u"độ dài khác với idxfilesize trong file .ifo"_s);
        // Checked again against the real size because idxfilesize is optional, and readIfo could
        // check only a declared one.
        checkWordCount(m_idx.size());
        // The data file uses the general cap, since the .ifo declares no size for it.
        m_dict = ReadMaybeCompressed(dict);
        m_dictPath = dict;
        const QString syn = FirstExisting(base, {u".syn"_s});
        if (!syn.isEmpty())
            readSyn(syn);
    }

    bool next(ImportEntry& entry) override
    {
        // Synonyms queued by the previous call come first, one per call, each a copy of the last
        // returned entry under the synonym as headword.
        if (!m_synonyms.isEmpty()) {
            entry = m_last;
            entry.headword = m_synonyms.takeFirst();
            return true;
        }
        for (;;) {
            // At the end of the index the number of entries read, skipped ones included, must
            // equal wordcount.
            if (m_pos >= m_idx.size()) {
                if (m_index != m_wordCount)
                    broken(m_idxPath, u"có "_s + QString::number(m_index) +
                                          u" mục, file .ifo ghi "_s + QString::number(m_wordCount));
                return false;
            }
            const qsizetype nul = m_idx.indexOf('\0', m_pos);
            const int offsetBytes = m_offsetBits == 64 ? 8 : 4;
            // With 32-bit offsets, a word "ab" at position 0 has its NUL at 2 and its entry ends
            // at 11; an index shorter than that is truncated.
            if (nul < 0 || nul + 1 + offsetBytes + 4 > m_idx.size())
                broken(m_idxPath, u"mục cuối bị cắt cụt"_s);
            const QString word = QString::fromUtf8(m_idx.constData() + m_pos, nul - m_pos);
            const char* p = m_idx.constData() + nul + 1;
            const quint64 offset = bigEndian(p, offsetBytes);
            const quint64 size = bigEndian(p + offsetBytes, 4);
            m_pos = nul + 1 + offsetBytes + 4;
            // The number is taken before any skip, so it keeps matching the entry numbers in the
            // .syn file.
            const qint64 number = m_index++;
            // Written as size > length - offset rather than offset + size > length, so a huge
            // offset or size cannot overflow the sum.
            if (offset > quint64(m_dict.size()) || size > quint64(m_dict.size()) - offset)
                broken(m_dictPath, u"dữ liệu của \""_s + word + u"\" nằm ngoài file"_s);
            entry.clear();
            entry.headword = word.trimmed();
            readData(m_dict.constData() + offset, qsizetype(size), entry);
            // take removes the synonyms from the map; when the entry is skipped just below, its
            // synonyms are dropped with it.
            m_synonyms = m_synonymsOf.take(number);
            if (entry.headword.isEmpty() || !entry.hasDefinition()) {
                m_synonyms.clear();
                continue;
            }
            m_last = entry;
            return true;
        }
    }

    // Progress is measured in index bytes consumed, not in entries.
    qint64 progressTotal() const override { return m_idx.size(); }
    qint64 progressDone() const override { return m_pos; }

private:
    [[noreturn]] static void missing(const QString& path)
    {
        throw ImportError(u"Thiếu file \""_s + path +
                          u"\" (hoặc bản nén .gz/.dz) của từ điển "
                          u"StarDict."_s);
    }
    [[noreturn]] static void broken(const QString& path, const QString& why)
    {
        throw ImportError(u"File \""_s + path + u"\" bị hỏng hoặc không đầy đủ ("_s + why +
                          u")."_s);
    }

    // The first line must be the StarDict header after trimming and removing a byte order mark.
    // Each later key=value line is stored, and a repeated key replaces the earlier value.
    void readIfo()
    {
        const QString text = QString::fromUtf8(ReadSourceFile(m_ifo));
        QStringList lines = text.split(u'\n');
        if (lines.isEmpty() ||
            lines.first().trimmed().remove(QChar(0xfeff)) != u"StarDict's dict ifo file"_s)
            throw ImportError(u"File \""_s + m_ifo +
                              u"\" không phải file .ifo của từ điển StarDict."_s);
        QHash<QString, QString> values;
        for (const QString& line : std::as_const(lines)) {
            const qsizetype eq = line.indexOf(u'=');
            // eq > 0 ignores lines without '=' and lines that start with it, which have no key.
            if (eq > 0)
                values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
        if (!values.contains(u"wordcount"_s))
            broken(m_ifo, u"thiếu wordcount"_s);
        m_wordCount = count(values, u"wordcount"_s);
        if (values.contains(u"idxfilesize"_s)) {
            m_idxFileSize = count(values, u"idxfilesize"_s);
            // The whole index is held in memory.
            if (m_idxFileSize > kMaxExpandedSize)
                broken(m_ifo, u"idxfilesize "_s + QString::number(m_idxFileSize) +
                                  u" vượt giới hạn "_s + QString::number(kMaxExpandedSize >> 20) +
                                  u" MiB"_s);
        }
        // Any value other than exactly "64", including none, means 32-bit offsets.
        m_offsetBits = values.value(u"idxoffsetbits"_s) == u"64"_s ? 64 : 32;
        // Done after m_offsetBits is set, because the minimum entry size depends on it.
        if (m_idxFileSize >= 0)
            checkWordCount(m_idxFileSize);
        // Each character is one item type, in order, for every entry.
        m_sameTypes = values.value(u"sametypesequence"_s).toLatin1();
        if (values.contains(u"synwordcount"_s))
            m_synWordCount = count(values, u"synwordcount"_s);
    }

    // A non-negative whole number from the .ifo.
    qint64 count(const QHash<QString, QString>& values, const QString& key) const
    {
        // A missing key gives empty text, which toLongLong rejects, so it is reported as invalid.
        const QString text = values.value(key);
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (!ok || n < 0)
            broken(m_ifo, key + u" \""_s + text + u"\" không phải số hợp lệ"_s);
        return n;
    }

    // Every index entry takes a NUL, its offset and its size at least, so
    // wordcount cannot exceed what an index of idxSize bytes holds.
    void checkWordCount(qint64 idxSize) const
    {
        // With 32-bit offsets an entry needs at least 9 bytes, so a 90-byte index holds at most 10
        // entries and wordcount 11 fails.
        const qint64 entryBytes = 1 + (m_offsetBits == 64 ? 8 : 4) + 4;
        if (m_wordCount > idxSize / entryBytes)
            broken(m_ifo, u"wordcount "_s + QString::number(m_wordCount) +
                              u" lớn hơn số mục file .idx có thể chứa"_s);
    }

    void readSyn(const QString& path)
    {
        const QByteArray syn = ReadSourceFile(path);
        qsizetype pos = 0;
        qint64 count = 0;
        while (pos < syn.size()) {
            const qsizetype nul = syn.indexOf('\0', pos);
            // Each record is a word, a NUL and a 4-byte entry number; nul + 5 is where the next
            // record starts, so it may not pass the end.
            if (nul < 0 || nul + 5 > syn.size())
                broken(path, u"mục cuối bị cắt cụt"_s);
            const QString word = QString::fromUtf8(syn.constData() + pos, nul - pos).trimmed();
            const qint64 index = qint64(bigEndian(syn.constData() + nul + 1, 4));
            // Entry numbers are 0-based, so wordcount itself is already out of range.
            if (index >= m_wordCount)
                broken(path, u"chỉ tới mục không có"_s);
            // Empty synonyms count toward synwordcount but are not stored.
            if (!word.isEmpty())
                m_synonymsOf[index].append(word);
            pos = nul + 5;
            ++count;
        }
        if (m_synWordCount >= 0 && count != m_synWordCount)
            broken(path, u"số mục khác với synwordcount trong file .ifo"_s);
    }

    // One definition item of type t.
    void addItem(char t, const QByteArray& data, QStringList& html, QStringList& plain,
                 bool& anyHtml, ImportEntry& entry)
    {
        const QString text = QString::fromUtf8(data);
        switch (t) {
        case 't':
            // A later 't' item replaces an earlier one.
            entry.phonetic = text.trimmed();
            return;
        case 'h':
            anyHtml = true;
            html << text;
            return;
        case 'g': // Pango markup: line feeds are line breaks
        case 'x': // XDXF: unknown elements show their text
            anyHtml = true;
            // Line feeds become "<br />" so the text keeps its line breaks when shown as HTML.
            html << QString(text).replace(u"\n"_s, u"<br />\n"_s);
            return;
        // Plain types go to both lists: escaped through PlainTextBody in case the entry turns out
        // to have HTML, and raw in case it has none.
        case 'm':
        case 'l':
        case 'y':
        case 'k':
        case 'w':
            html << PlainTextBody(text);
            plain << text;
            return;
        default: // resources, sounds, pictures: not kept
            return;
        }
    }

    // Splits one entry's data into typed items and fills either html or plainText. One HTML item
    // is enough to make the entry HTML, with plain items included in their escaped form.
    void readData(const char* data, qsizetype size, ImportEntry& entry)
    {
        QStringList html;
        QStringList plain;
        bool anyHtml = false;
        qsizetype pos = 0;
        auto item = [&](char t, bool last) {
            QByteArray bytes;
            // Upper-case types are binary and carry a 4-byte big-endian size, except the last item
            // of a sametypesequence, which takes the rest. Their bytes are only skipped, never
            // stored.
            if (QChar::isUpper(uchar(t))) {
                qsizetype length = size - pos;
                if (!last) {
                    if (pos + 4 > size)
                        broken(m_dictPath, u"mục của \""_s + entry.headword + u"\" bị cắt cụt"_s);
                    length = qsizetype(bigEndian(data + pos, 4));
                    pos += 4;
                    if (length > size - pos)
                        broken(m_dictPath, u"mục của \""_s + entry.headword + u"\" bị cắt cụt"_s);
                }
                pos += length;
            } else {
                // Lower-case types are text ending at a NUL; the last item of a sametypesequence
                // has no terminator and runs to the end.
                qsizetype end = size;
                if (!last) {
                    const char* nul =
                        static_cast<const char*>(memchr(data + pos, 0, size_t(size - pos)));
                    // Without sametypesequence a missing terminator is accepted and the item runs
                    // to the end; with one, only the last item may lack it.
                    if (!nul && m_sameTypes.isEmpty())
                        nul = data + size; // a last item without its terminator
                    else if (!nul)
                        broken(m_dictPath, u"mục của \""_s + entry.headword + u"\" bị cắt cụt"_s);
                    end = nul - data;
                }
                bytes = QByteArray(data + pos, end - pos);
                // end + 1 steps past the NUL; min keeps pos at size when the item ran to the end
                // without one.
                pos = last ? size : std::min(size, end + 1);
                addItem(t, bytes, html, plain, anyHtml, entry);
            }
        };
        // With sametypesequence "tm", the data "phon", NUL, "text" gives phonetic "phon" from the
        // terminated 't' and plain text "text" from the final 'm'.
        if (!m_sameTypes.isEmpty()) {
            for (qsizetype i = 0; i < m_sameTypes.size(); ++i)
                item(m_sameTypes[i], i + 1 == m_sameTypes.size());
        } else {
            while (pos < size) {
                // Each item here starts with its own type byte.
                const char t = data[pos++];
                // Without sametypesequence every item carries its type and a
                // terminator or size of its own.
                item(t, false);
            }
        }
        if (anyHtml)
            entry.html = html.join(u'\n');
        else
            entry.plainText = plain.join(u'\n');
    }

    QString m_ifo;
    QString m_idxPath;
    QString m_dictPath;
    QByteArray m_idx;
    QByteArray m_dict;
    // The sametypesequence characters; empty when the .ifo has none.
    QByteArray m_sameTypes;
    qint64 m_wordCount = 0;
    // -1 when the .ifo declares no synwordcount, which then goes unchecked.
    qint64 m_synWordCount = -1;
    // -1 when the .ifo declares no idxfilesize.
    qint64 m_idxFileSize = -1;
    int m_offsetBits = 32;
    // Byte position of the next index entry in m_idx.
    qsizetype m_pos = 0;
    // Index entries read so far, skipped ones included; also the 0-based number of the next one.
    qint64 m_index = 0;
    // Synonyms by 0-based entry number, filled by readSyn and emptied by next as each entry is
    // reached.
    QHash<qint64, QStringList> m_synonymsOf;
    // Synonyms of the last returned entry not yet returned.
    QStringList m_synonyms;
    // The last entry returned, copied for each of its synonyms.
    ImportEntry m_last;
};

} // namespace

std::unique_ptr<DictionaryReader> OpenStarDictReader(const QString& ifoPath)
{
    // Checked here so that a missing .ifo gets its own message rather than a read error.
    if (!QFileInfo(ifoPath).isFile())
        throw ImportError(u"Không có file \""_s + ifoPath + u"\"."_s);
    return std::make_unique<StarDictReader>(ifoPath);
}

} // namespace mivo
