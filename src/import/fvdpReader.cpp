// The @-text format of the Free Vietnamese Dictionary Project:
//   @headword /phonetic/      an entry (phonetic optional)
//   * part of speech          a new group (English names turned Vietnamese)
//   - meaning                 a meaning of the current group
//   =example+translation      an example of the current meaning
//   !phrase                   an idiom, kept as a meaning of its own
//   #..., other lines         kept as meanings
// Malformed entries put the headword on the line after a bare "@" as
// "- headword". Entries named 00-database-... describe the file and are skipped.

#include "format/partOfSpeech.h"
#include "import/dictionaryReader.h"
#include "import/fvdpHead.h"
#include "import/importError.h"
#include "import/sourceLines.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

class FvdpReader : public DictionaryReader
{
public:
    explicit FvdpReader(const QString& path) : m_lines(path) {}

    bool next(ImportEntry& entry) override
    {
        for (;;) {
            if (!m_pendingHead && !readHead())
                return false;
            m_pendingHead = false;
            entry.clear();
            if (!parseHead(m_head, entry))
                m_needHeadword = true;
            readBody(entry);
            if (m_needHeadword) {
                m_needHeadword = false;
                continue; // a bare "@" with nothing usable after it
            }
            if (entry.headword.startsWith(u"00-database-"_s) || !entry.hasDefinition())
                continue;
            ++m_entries;
            return true;
        }
    }

    qint64 progressTotal() const override { return m_lines.size(); }
    qint64 progressDone() const override { return m_lines.bytesRead(); }

private:
    static QString clean(const QString& line)
    {
        QString t = line;
        t.remove(QChar(0xfeff));
        return t.trimmed();
    }

    // Skips to the next "@" line; false at the end of the file.
    bool readHead()
    {
        QString line;
        while (m_lines.readLine(line)) {
            const QString t = clean(line);
            if (t.startsWith(u'@')) {
                m_head = t;
                return true;
            }
            if (!t.isEmpty() && m_entries == 0 && !m_sawHead) {
                throw ImportError(u"File \""_s + m_lines.path() +
                                  u"\" không đúng định dạng FVDP: mục đầu tiên phải bắt đầu bằng "
                                  u"\"@\" (dòng "_s +
                                  QString::number(m_lines.lineNumber()) + u")."_s);
            }
        }
        return false;
    }

    // False when the head line holds no headword (the malformed form).
    static bool parseHead(const QString& head, ImportEntry& entry)
    {
        return SplitFvdpHead(head, entry.headword, entry.phonetic);
    }

    static ImportMeaning& lastMeaning(ImportEntry& entry)
    {
        if (entry.groups.isEmpty())
            entry.groups.append(ImportGroup());
        ImportGroup& g = entry.groups.last();
        if (g.meanings.isEmpty())
            g.meanings.append(ImportMeaning());
        return g.meanings.last();
    }

    static void addMeaning(ImportEntry& entry, const QString& text)
    {
        if (entry.groups.isEmpty())
            entry.groups.append(ImportGroup());
        entry.groups.last().meanings.append(ImportMeaning{text, {}});
    }

    void readBody(ImportEntry& entry)
    {
        m_sawHead = true;
        QString line;
        bool firstLine = true;
        while (m_lines.readLine(line)) {
            const QString t = clean(line);
            if (t.isEmpty())
                continue;
            const bool headwordLine = firstLine;
            firstLine = false;
            const QChar first = t.at(0);
            if (first == u'@') {
                m_head = t;
                m_pendingHead = true;
                return;
            }
            const QString text = t.mid(1).trimmed();
            if (m_needHeadword) {
                // "@" alone, then "- headword".
                if (headwordLine && first == u'-' && !text.isEmpty()) {
                    parseHead(u"@"_s + text, entry);
                    m_needHeadword = false;
                }
                continue;
            }
            if (first == u'*') {
                entry.groups.append(ImportGroup{VietnamesePartOfSpeech(text), {}});
            } else if (first == u'-') {
                addMeaning(entry, text);
            } else if (first == u'=') {
                const qsizetype plus = text.indexOf(u'+');
                ImportExample ex;
                ex.sentence = plus < 0 ? text : text.left(plus).trimmed();
                ex.translation = plus < 0 ? QString() : text.mid(plus + 1).trimmed();
                lastMeaning(entry).examples.append(ex);
            } else if (first == u'!' || first == u'#') {
                addMeaning(entry, text);
            } else {
                addMeaning(entry, t);
            }
        }
    }

    SourceLines m_lines;
    QString m_head;
    bool m_pendingHead = false;
    bool m_needHeadword = false;
    bool m_sawHead = false;
    qint64 m_entries = 0;
};

} // namespace

std::unique_ptr<DictionaryReader> OpenFvdpReader(const QString& path)
{
    return std::make_unique<FvdpReader>(path);
}

} // namespace mivo
