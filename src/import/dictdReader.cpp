// dictd: NAME.index (one line per entry: headword TAB offset TAB length, the
// numbers in dictd's base64 digits) and NAME.dict or NAME.dict.dz (UTF-8 text).
// Entries whose headword starts with "00-database" or "00database" describe
// the file and are skipped. Definitions are plain text.

#include "import/dictionaryReader.h"
#include "import/importError.h"
#include "import/sourceFiles.h"
#include "import/sourceLines.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// -1 for a text that is not a dictd number.
qint64 decodeNumber(QByteArrayView text)
{
    // Each character's digit is its index in this string, and digits are read most significant
    // first, so "BA" is 1*64 + 0 = 64.
    static const QByteArray digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"_ba;
    // Ten digits carry at most 60 bits, so value cannot overflow a qint64. An empty field or a
    // longer one counts as not a number.
    if (text.isEmpty() || text.size() > 10)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        const qsizetype d = digits.indexOf(c);
        if (d < 0)
            return -1;
        value = value * 64 + d;
    }
    return value;
}

// Holds the whole index and the whole definition file in memory and walks the index one line per
// call. m_pos is the byte offset of the next unread line.
class DictdReader : public DictionaryReader
{
public:
    explicit DictdReader(const QString& indexPath) : m_indexPath(indexPath)
    {
        QString base = indexPath;
        // Only a trailing ".index" is stripped, in any case: "words.INDEX" gives base "words", and
        // the .dict or .dict.dz file is looked for beside it.
        if (base.endsWith(u".index"_s, Qt::CaseInsensitive))
            base.chop(6);
        const QString dict = FirstExisting(base, {u".dict"_s, u".dict.dz"_s});
        if (dict.isEmpty())
            throw ImportError(u"Thiếu file \""_s + base +
                              u".dict\" (hoặc .dict.dz) của từ điển "
                              u"dictd."_s);
        // Only the index is checked as UTF-8 here; definitions are decoded slice by slice in
        // next().
        m_index = ReadSourceFile(indexPath);
        CheckUtf8Text(m_index, indexPath);
        m_dict = ReadMaybeCompressed(dict);
        m_dictPath = dict;
    }

    bool next(ImportEntry& entry) override
    {
        while (m_pos < m_index.size()) {
            qsizetype end = m_index.indexOf('\n', m_pos);
            // A last line without a newline ends at the buffer's end. m_pos then becomes size + 1,
            // which ends the loop, and progressDone clamps it back to size.
            const bool lastLine = end < 0;
            if (lastLine)
                end = m_index.size();
            QByteArrayView line(m_index.constData() + m_pos, end - m_pos);
            m_pos = end + 1;
            ++m_line;
            // Accepts CRLF index files.
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype tab1 = line.indexOf('\t');
            // tab1 <= 0 below rejects both a line with no tab and an empty headword field.
            const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
            // A fourth field (the original headword of dictfmt --allchars) is allowed.
            qsizetype tab3 = tab2 < 0 ? -1 : line.indexOf('\t', tab2 + 1);
            if (tab3 < 0)
                tab3 = line.size();
            const qint64 offset =
                tab2 < 0 ? -1 : decodeNumber(line.sliced(tab1 + 1, tab2 - tab1 - 1));
            const qint64 length =
                tab2 < 0 ? -1 : decodeNumber(line.sliced(tab2 + 1, tab3 - tab2 - 1));
            if (tab1 <= 0 || offset < 0 || length < 0) {
                throw ImportError(u"File \""_s + m_indexPath + u"\" sai định dạng ở dòng "_s +
                                  QString::number(m_line) +
                                  (lastLine ? u" (có thể bị cắt cụt)."_s : u"."_s));
            }
            // Written as length > size - offset so that offset + length cannot overflow. The first
            // test keeps that subtraction non-negative.
            if (offset > m_dict.size() || length > m_dict.size() - offset) {
                throw ImportError(u"File \""_s + m_dictPath +
                                  u"\" bị hỏng hoặc không đầy đủ (mục ở dòng "_s +
                                  QString::number(m_line) + u" của file .index nằm ngoài file)."_s);
            }
            // The headword is the first field, trimmed. Lines whose headword is blank after
            // trimming are skipped rather than rejected.
            const QString word = QString::fromUtf8(line.first(tab1)).trimmed();
            if (word.isEmpty() || word.startsWith(u"00-database"_s) ||
                word.startsWith(u"00database"_s))
                continue;
            entry.clear();
            entry.headword = word;
            entry.plainText = QString::fromUtf8(m_dict.constData() + offset, length);
            // Entries that hasDefinition rejects, such as a zero length, are passed over and
            // reading goes on with the next line.
            if (entry.hasDefinition())
                return true;
        }
        return false;
    }

    // Progress counts bytes of the index, not entries.
    qint64 progressTotal() const override { return m_index.size(); }
    qint64 progressDone() const override { return std::min<qint64>(m_pos, m_index.size()); }

private:
    QString m_indexPath;
    QString m_dictPath;
    QByteArray m_index;
    QByteArray m_dict;
    qsizetype m_pos = 0;
    qint64 m_line = 0;
};

} // namespace

// Checks that the index path is a regular file before the constructor looks for the .dict.
std::unique_ptr<DictionaryReader> OpenDictdReader(const QString& indexPath)
{
    if (!QFileInfo(indexPath).isFile())
        throw ImportError(u"Không có file \""_s + indexPath + u"\"."_s);
    return std::make_unique<DictdReader>(indexPath);
}

} // namespace mivo
