// MDict .mdx: every key with its record, in file order (MdictFile reads the
// blocks). Records are HTML (Format "Html", the default) or plain text
// ("Text"); "@@@LINK=target" records redirect to another headword; the
// header's StyleSheet numbers `N` in records stand for an opening and a
// closing piece of markup. The resources come from NAME.mdd, NAME.1.mdd,
// NAME.2.mdd ... beside NAME.mdx.

#include "import/dictionaryReader.h"
#include "import/importError.h"
#include "import/mdictFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Entries come first through next, then resources through nextResource. The progress counts follow
// that same order: the .mdx first, then each .mdd in turn.
class MdictReader : public DictionaryReader
{
public:
    // The .mdx header and keys are read here in the member initializer, so a broken file throws
    // before any .mdd is looked for. The same registration is kept for the resource files.
    MdictReader(const QString& path, const ImportOptions& options)
        : m_file(path, MdictFile::Kind::Mdx, {options.regCode, options.userId}),
          m_registration{options.regCode, options.userId}
    {
        QString base = path;
        if (base.endsWith(u".mdx"_s, Qt::CaseInsensitive))
            base.chop(4);
        // Tries NAME.mdd, NAME.1.mdd, NAME.2.mdd in turn and stops at the first one that does not
        // exist. So NAME.3.mdd is never used when NAME.2.mdd is absent. Each file's size is added
        // to m_total for the progress.
        for (int i = 0;; ++i) {
            const QString mdd = base + (i == 0 ? QString() : u'.' + QString::number(i)) + u".mdd"_s;
            if (!QFileInfo(mdd).isFile())
                break;
            m_resourceFiles.append(mdd);
            m_total += QFileInfo(mdd).size();
        }
        const QString format = m_file.attribute(u"Format"_s).trimmed();
        // Only a Format of "Text" (in any case, spaces trimmed) gives plain text. A missing or
        // other value keeps HTML.
        m_plainText = format.compare(u"Text"_s, Qt::CaseInsensitive) == 0;
        readStyleSheet();
    }

    // Entries are read one ahead, and m_lookahead holds the first entry of the next run between
    // calls.
    bool next(ImportEntry& entry) override
    {
        if (!m_lookahead) {
            ImportEntry first;
            if (!readOne(first))
                return false;
            m_lookahead = first;
        }
        entry = *m_lookahead;
        m_lookahead.reset();
        // Keys that repeat are one entry with every body, in file order.
        ImportEntry following;
        // A following entry is merged only when its headword is exactly equal and neither entry is
        // a redirect. For example, keys "a", "a" and a LINK record for "a" give one entry with two
        // bodies, then a redirect entry.
        while (readOne(following)) {
            if (following.headword != entry.headword || !following.redirect.isEmpty() ||
                !entry.redirect.isEmpty()) {
                m_lookahead = following;
                break;
            }
            if (m_plainText)
                entry.plainText += u'\n' + following.plainText;
            else
                entry.html += u"\n<hr />\n"_s + following.html;
        }
        return true;
    }

    // Resource files are opened one at a time in the order found. When one runs out, its size goes
    // into m_doneFiles and the next is opened, until none is left. A name that does not decode in
    // the encoding the .mdd reports stops the import.
    bool nextResource(QString& name, QByteArray& data) override
    {
        QByteArray key;
        for (;;) {
            if (!m_resources) {
                if (m_nextResourceFile >= m_resourceFiles.size())
                    return false;
                m_resources = std::make_unique<MdictFile>(m_resourceFiles[m_nextResourceFile++],
                                                          MdictFile::Kind::Mdd, m_registration);
            }
            if (m_resources->nextRecord(key, data)) {
                bool ok = false;
                name = MdictFile::Decode(key, m_resources->encoding(), &ok);
                if (!ok)
                    throw ImportError(u"File \""_s + m_resources->path() +
                                      u"\" bị hỏng hoặc không đầy đủ (tên tài nguyên không đúng "
                                      u"bảng mã)."_s);
                return true;
            }
            m_doneFiles += m_resources->size();
            m_resources.reset();
        }
    }

    qint64 progressTotal() const override { return m_file.size() + m_total; }
    // Before the first .mdd is opened, progress is the read position in the .mdx. After that, the
    // .mdx counts whole. Example: an .mdx of 100 bytes and .mdd files of 40 and 60, reading the
    // second at 10, gives 100 + 40 + 10 = 150 of 200.
    qint64 progressDone() const override
    {
        if (m_nextResourceFile == 0)
            return m_file.position();
        return m_file.size() + m_doneFiles + (m_resources ? m_resources->position() : 0);
    }

private:
    [[noreturn]] void broken(const QString& why) const
    {
        throw ImportError(u"File \""_s + m_file.path() + u"\" bị hỏng hoặc không đầy đủ ("_s + why +
                          u")."_s);
    }

    // StyleSheet lines come in threes: a number, its opening markup, its closing markup. For
    // example, "1\n<b>\n</b>" maps "1" to <b> and </b>. A trailing CR is dropped from each line
    // first, and a last group of one or two lines is ignored.
    void readStyleSheet()
    {
        QStringList lines = m_file.attribute(u"StyleSheet"_s).split(u'\n');
        for (QString& line : lines) {
            if (line.endsWith(u'\r'))
                line.chop(1);
        }
        for (qsizetype i = 0; i + 2 < lines.size(); i += 3)
            m_styles.insert(lines[i].trimmed(), {lines[i + 1], lines[i + 2]});
    }

    // The text after each `N` marker up to the next one is wrapped in style
    // N; a number the style sheet does not know stays as it is.
    QString applyStyleSheet(const QString& text) const
    {
        static const QRegularExpression marker(u"`(\\d+)`"_s);
        if (m_styles.isEmpty() || !text.contains(u'`'))
            return text;
        QString out;
        qsizetype pos = 0;
        QRegularExpressionMatch m = marker.match(text);
        if (!m.hasMatch())
            return text;
        out = text.left(m.capturedStart());
        // Text before the first marker is kept as it is. A piece ending in a newline loses its
        // trailing whitespace and is closed before a CRLF. For example, "`1`word\n" with style 1
        // gives "<b>word</b>\r\n".
        while (m.hasMatch()) {
            const QRegularExpressionMatch following = marker.match(text, m.capturedEnd());
            pos = following.hasMatch() ? following.capturedStart() : text.size();
            QString piece = text.mid(m.capturedEnd(), pos - m.capturedEnd());
            const auto style = m_styles.constFind(m.captured(1));
            if (style == m_styles.cend()) {
                out += m.captured(0) + piece;
            } else if (piece.endsWith(u'\n')) {
                while (!piece.isEmpty() && piece.back().isSpace())
                    piece.chop(1);
                out += style->first + piece + style->second + u"\r\n"_s;
            } else {
                out += style->first + piece + style->second;
            }
            m = following;
        }
        return out;
    }

    // The next key with a non-empty record; false at the end.
    bool readOne(ImportEntry& entry)
    {
        // m_index counts every key read, skipped ones too, so errors name a key by its place in
        // the file. Keys whose trimmed headword is empty, or whose entry has no definition, are
        // skipped. Text that does not decode throws through broken.
        QByteArray key;
        QByteArray record;
        while (m_file.nextRecord(key, record)) {
            ++m_index;
            bool ok = false;
            const QString headword = MdictFile::Decode(key, m_file.encoding(), &ok).trimmed();
            if (!ok)
                broken(u"từ khóa thứ "_s + QString::number(m_index) + u" không đúng bảng mã "_s +
                       QString::fromLatin1(m_file.encoding()));
            QString text = MdictFile::Decode(record, m_file.encoding(), &ok);
            if (!ok)
                broken(u"nội dung của \""_s + headword + u"\" không đúng bảng mã "_s +
                       QString::fromLatin1(m_file.encoding()));
            // NUL characters at either end are removed before the LINK check, so a NUL-padded
            // "@@@LINK=" record is still a redirect.
            while (text.endsWith(QChar(0)))
                text.chop(1);
            while (text.startsWith(QChar(0)))
                text.remove(0, 1);
            entry.clear();
            entry.headword = headword;
            if (text.startsWith(u"@@@LINK="_s)) {
                // The target is the first line after "@@@LINK=", trimmed; the rest of the record
                // is dropped. The style sheet is not applied to redirects.
                entry.redirect = text.mid(8).section(u'\n', 0, 0).trimmed();
            } else if (m_plainText) {
                entry.plainText = applyStyleSheet(text).trimmed();
            } else {
                entry.html = applyStyleSheet(text).trimmed();
            }
            if (!entry.headword.isEmpty() && entry.hasDefinition())
                return true;
        }
        return false;
    }

    MdictFile m_file;
    MdictRegistration m_registration;
    QStringList m_resourceFiles;
    qsizetype m_nextResourceFile = 0;
    std::unique_ptr<MdictFile> m_resources;
    qint64 m_total = 0;     // bytes of the resource files
    qint64 m_doneFiles = 0; // of those read whole
    bool m_plainText = false;
    QHash<QString, std::pair<QString, QString>> m_styles;
    std::optional<ImportEntry> m_lookahead;
    qint64 m_index = 0;
};

} // namespace

// Only checks that the .mdx exists. The MdictReader constructor reads it and throws ImportError on
// a broken file.
std::unique_ptr<DictionaryReader> OpenMdictReader(const QString& mdxPath,
                                                  const ImportOptions& options)
{
    if (!QFileInfo(mdxPath).isFile())
        throw ImportError(u"Không có file \""_s + mdxPath + u"\"."_s);
    return std::make_unique<MdictReader>(mdxPath, options);
}

} // namespace mivo
