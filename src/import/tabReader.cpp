// StarDict's tab file: one entry per line, "headword<TAB>definition", the
// definition with \n for a line break and \\ for a backslash.

#include "import/dictionaryReader.h"
#include "import/importError.h"
#include "import/sourceLines.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Decodes backslash-n, backslash-t and a doubled backslash. Any other backslash pair, and a
// backslash at the very end, stay as written. Pairs are taken left to right, so a doubled
// backslash followed by n gives one backslash and the letter n.
QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (n == u't') {
                out += u'\t';
                ++i;
                continue;
            }
            if (n == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

class TabReader : public DictionaryReader
{
public:
    // The SourceLines member opens the file here, so a missing file throws from construction.
    explicit TabReader(const QString& path) : m_lines(path) {}

    // Blank lines are skipped, and a line whose entry fails hasDefinition is passed over without
    // error; the loop ends only with a returned entry or the end of the file.
    bool next(ImportEntry& entry) override
    {
        QString line;
        while (m_lines.readLine(line)) {
            if (line.trimmed().isEmpty())
                continue;
            const qsizetype tab = line.indexOf(u'\t');
            // A line with no tab, or only whitespace before it, has no headword and stops the
            // import with its line number.
            const QString word = tab < 0 ? QString() : line.left(tab).trimmed();
            if (word.isEmpty()) {
                throw ImportError(u"File \""_s + m_lines.path() + u"\" sai định dạng ở dòng "_s +
                                  QString::number(m_lines.lineNumber()) +
                                  u": cần \"từ<TAB>nghĩa\"."_s);
            }
            // No lookup can ever type it.
            if (word.contains(QChar(u'\0'))) {
                throw ImportError(u"File \""_s + m_lines.path() + u"\" sai định dạng ở dòng "_s +
                                  QString::number(m_lines.lineNumber()) + u": từ có ký tự NUL."_s);
            }
            entry.clear();
            entry.headword = word;
            // Only the first tab splits; later tabs belong to the definition, which is not
            // trimmed.
            entry.plainText = unescape(QStringView(line).mid(tab + 1));
            if (entry.hasDefinition())
                return true;
        }
        return false;
    }

    // Progress counts bytes of the file, not lines.
    qint64 progressTotal() const override { return m_lines.size(); }
    qint64 progressDone() const override { return m_lines.bytesRead(); }

private:
    SourceLines m_lines;
};

} // namespace

std::unique_ptr<DictionaryReader> OpenTabReader(const QString& path)
{
    return std::make_unique<TabReader>(path);
}

} // namespace mivo
