// ABBYY Lingvo DSL (.dsl, or .dsl.dz compressed with dictzip/gzip), UTF-16
// (with byte order mark, or little-endian without one) or UTF-8. Header lines
// start with '#'. A line starting in column 0 is a headword; several headword
// lines in a row share the indented body lines that follow.
//
// Body mapping: [p]...[/p] opens a part-of-speech group, [ex]...[/ex] is an
// example of the current meaning (split into sentence and translation at the
// first dash between spaces), [t]...[/t] is the transcription (the phonetic),
// every other line with text is a meaning. {{...}} comments and [s] media are
// dropped, other tags are removed keeping their text, <<word>> keeps the word,
// "~" stands for the headword, "\x" is the character x.

#include "import/dictionaryReader.h"
#include "import/importError.h"
#include "import/sourceFiles.h"
#include "import/sourceLines.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Marks escaped brackets so that tag handling leaves them alone.
constexpr char16_t kOpen = 0xE000;
// These values lie in Unicode's Private Use Area, so they are unlikely to appear in dictionary
// text and can stand in for escaped characters until restoreEscapes.
constexpr char16_t kClose = 0xE001;
// Marks "\~" so that a literal tilde survives the later replacement of "~" with the headword.
constexpr char16_t kTilde = 0xE002;

// A backslash takes the next character literally: "\[" becomes kOpen, "\]" becomes kClose, "\~"
// becomes kTilde, and "\x" becomes "x". A backslash at the very end has no next character and is
// kept as is.
QString protectEscapes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            if (n == u'[')
                out += QChar(kOpen);
            else if (n == u']')
                out += QChar(kClose);
            else if (n == u'~')
                out += QChar(kTilde);
            else
                out += n;
            continue;
        }
        out += c;
    }
    return out;
}

QString restoreEscapes(QString text, const QString& headword)
{
    // The order matters: bare "~" is replaced before kTilde turns back into "~". With headword
    // "run", "~ away \~" gives "run away ~".
    text.replace(u'~', headword);
    text.replace(QChar(kOpen), u'[');
    text.replace(QChar(kClose), u']');
    text.replace(QChar(kTilde), u'~');
    return text;
}

// Tags removed, their text kept; links keep their word.
QString plain(const QString& text, const QString& headword)
{
    // Any [...] pair goes, tag names and all. Escaped brackets are markers by now, so they stay as
    // text.
    static const QRegularExpression tags(u"\\[[^\\]]*\\]"_s);
    QString out = text;
    out.remove(tags);
    out.remove(u"<<"_s);
    out.remove(u">>"_s);
    // simplified() collapses the runs of spaces left where tags were removed.
    return restoreEscapes(out, headword).simplified();
}

QString decode(const QByteArray& bytes, const QString& path)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    // Byte order marks are tried first. Without one, a first byte that is non-zero followed by a
    // zero byte is taken as UTF-16LE, as an ASCII "#" encodes, and the reverse as UTF-16BE.
    // Anything else is treated as UTF-8.
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0) {
        encoding = QStringConverter::Utf16LE;
    } else if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0) {
        encoding = QStringConverter::Utf16BE;
    }
    // UTF-16 needs an even number of bytes after the mark. An odd count means the file was cut
    // off.
    if (encoding != QStringConverter::Utf8 && (bytes.size() - skip) % 2 != 0) {
        throw ImportError(u"File \""_s + path +
                          u"\" bị hỏng hoặc không đầy đủ (văn bản UTF-16 bị cắt cụt)."_s);
    }
    if (encoding == QStringConverter::Utf8)
        CheckUtf8Text(bytes, path); // names the line, counted from the file's start
    // A stateless decoder decodes the whole text in one call, and hasError reports any invalid
    // sequence in it.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError()) {
        throw ImportError(u"File \""_s + path +
                          u"\" không phải văn bản UTF-16 hay UTF-8 hợp lệ (DSL cần một trong hai "
                          u"bảng mã này)."_s);
    }
    return text;
}

class DslReader : public DictionaryReader
{
public:
    explicit DslReader(const QString& path) : m_path(path)
    {
        m_text = decode(ReadMaybeCompressed(path), path);
        // CR characters are dropped everywhere so that line handling only has to deal with "\n".
        m_text.remove(u'\r');
        // {{comments}} may span lines.
        static const QRegularExpression comments(u"\\{\\{.*?\\}\\}"_s,
                                                 QRegularExpression::DotMatchesEverythingOption);
        m_text.remove(comments);
        // Without at least one indented line the text can hold no article, so the file is rejected
        // up front.
        if (!m_text.contains(u"\n\t"_s) && !m_text.contains(u"\n "_s))
            throw ImportError(u"File \""_s + path +
                              u"\" không có mục từ điển DSL nào (dòng nghĩa phải thụt vào)."_s);
    }

    // Each article is parsed once into m_current. Each of its headwords then returns a copy of
    // that entry with its own headword, one per call.
    bool next(ImportEntry& entry) override
    {
        for (;;) {
            if (!m_pending.isEmpty()) {
                entry = m_current;
                entry.headword = m_pending.takeFirst();
                return true;
            }
            if (!readArticle())
                return false;
        }
    }

    qint64 progressTotal() const override { return m_text.size(); }
    qint64 progressDone() const override { return m_pos; }

private:
    bool readLine(QStringView& line)
    {
        // m_pos can pass the text's size by one after a last line without a newline, which this
        // test treats as the end.
        if (m_pos >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf(u'\n', m_pos);
        if (end < 0)
            end = m_text.size();
        line = QStringView(m_text).mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }

    static QString headwordOf(QStringView line)
    {
        // Braces are removed from headword lines. A bare "~" there has no headword to stand for,
        // so it becomes empty.
        QString h = protectEscapes(line.toString());
        h.remove(u'{');
        h.remove(u'}');
        return restoreEscapes(h, QString()).simplified();
    }

    // Reads headword lines and their body; false at the end of the text.
    bool readArticle()
    {
        QStringList headwords;
        QStringList body;
        QStringView line;
        // lineStart is where the line just read began, so a headword line found after a body can
        // be given back by rewinding m_pos.
        qsizetype lineStart = m_pos;
        while (readLine(line)) {
            const bool indented = !line.isEmpty() && (line[0] == u' ' || line[0] == u'\t');
            // A blank line ends the article only once body lines exist. Blank lines between
            // headwords and their body are skipped.
            if (line.trimmed().isEmpty()) {
                if (!body.isEmpty())
                    break;
                lineStart = m_pos;
                continue;
            }
            if (!indented) {
                if (!body.isEmpty()) {
                    m_pos = lineStart; // the next article starts here
                    break;
                }
                // '#' lines are taken as header only while no headword has been read in the
                // current article.
                if (headwords.isEmpty() && line.startsWith(u'#'))
                    continue; // header
                headwords << headwordOf(line);
            } else if (!headwords.isEmpty()) {
                body << line.trimmed().toString();
            }
            lineStart = m_pos;
        }
        if (headwords.isEmpty())
            return false;
        m_current = ImportEntry();
        headwords.removeAll(QString());
        // Every headword came out empty: true with nothing pending, so next() moves on to the
        // following article.
        if (headwords.isEmpty())
            return true;
        parseBody(body, headwords.first(), m_current);
        // An article without a definition leaves m_pending empty, so next() skips it.
        if (m_current.hasDefinition())
            m_pending = headwords;
        return true;
    }

    static void parseBody(const QStringList& lines, const QString& headword, ImportEntry& entry)
    {
        static const QRegularExpression pos(u"\\[p\\](.*?)\\[/p\\]"_s);
        static const QRegularExpression ex(u"\\[ex\\](.*?)\\[/ex\\]"_s);
        static const QRegularExpression transcription(u"\\[t\\](.*?)\\[/t\\]"_s);
        static const QRegularExpression media(u"\\[s\\].*?\\[/s\\]"_s);
        static const QRegularExpression dash(u"\\s+[—–-]\\s+"_s);
        // Meanings before any [p] go into one unlabelled group, created on first use.
        auto group = [&]() -> ImportGroup& {
            if (entry.groups.isEmpty())
                entry.groups.append(ImportGroup());
            return entry.groups.last();
        };
        for (const QString& raw : lines) {
            QString line = protectEscapes(raw);
            line.remove(media);
            // Only the first transcription in the article becomes the phonetic. Later ones are
            // removed and otherwise ignored.
            for (auto it = transcription.globalMatch(line); it.hasNext();) {
                const QString t = plain(it.next().captured(1), headword);
                if (entry.phonetic.isEmpty())
                    entry.phonetic = t;
            }
            line.remove(transcription);
            QStringList labels;
            for (auto it = pos.globalMatch(line); it.hasNext();)
                labels << plain(it.next().captured(1), headword);
            line.remove(pos);
            // Several [p] tags on one line make a single new group labelled with their texts
            // joined by ", ".
            if (!labels.isEmpty())
                entry.groups.append(ImportGroup{labels.join(u", "_s), {}});
            QList<ImportExample> examples;
            for (auto it = ex.globalMatch(line); it.hasNext();) {
                const QString text = plain(it.next().captured(1), headword);
                const QRegularExpressionMatch m = dash.match(text);
                if (m.hasMatch())
                    examples.append({text.left(m.capturedStart()), text.mid(m.capturedEnd())});
                else if (!text.isEmpty())
                    examples.append({text, QString()});
            }
            line.remove(ex);
            const QString meaning = plain(line, headword);
            if (meaning.isEmpty() && examples.isEmpty())
                continue;
            ImportGroup& g = group();
            // A line holding only examples attaches them to the group's last meaning. An empty
            // meaning is created to hold them if the group has none yet.
            if (!meaning.isEmpty() || g.meanings.isEmpty())
                g.meanings.append(ImportMeaning{meaning, {}});
            g.meanings.last().examples.append(examples);
        }
    }

    QString m_path;
    QString m_text;
    qsizetype m_pos = 0;
    ImportEntry m_current;
    QStringList m_pending;
};

} // namespace

std::unique_ptr<DictionaryReader> OpenDslReader(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ImportError(u"Không có file \""_s + path + u"\"."_s);
    return std::make_unique<DslReader>(path);
}

} // namespace mivo
