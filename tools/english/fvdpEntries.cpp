/*
 * Parses FVDP "@"-text into FvdpEntry records. ReadFvdp decodes the whole file as UTF-8 and cuts
 * it into blocks, each starting at a line that begins with '@'. ParseFvdpEntry reads a block's
 * headword and phonetic, then feeds the remaining lines to an EntryBuilder according to their
 * first character: '*' group, '!' idiom, '=' example, anything else meaning. Blocks without usable
 * content are dropped, and sectionOf classifies the rest.
 */
#include "fvdpEntries.h"

#include "import/fvdpHead.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

QString clean(const QString& line)
{
    QString t = line;
    // A byte-order mark is removed before trimming, so one at the start of the file does not hide
    // the '@'.
    t.remove(QChar(0xfeff));
    return t.trimmed();
}

bool parseHead(const QString& head, FvdpEntry& entry)
{
    return SplitFvdpHead(head, entry.headword, entry.phonetic);
}

// Appends directly into the entry. After '!', m_inIdiom sends meanings and examples to the last
// idiom until the next '*' starts a group.
class EntryBuilder
{
public:
    explicit EntryBuilder(FvdpEntry& entry) : m_entry(entry) {}

    void group(const QString& label)
    {
        m_entry.groups.append(FvdpGroup{label.simplified(), {}, {}});
        m_inIdiom = false;
    }

    void idiom(const QString& phrase)
    {
        current().idioms.append(FvdpIdiom{phrase.simplified(), {}});
        m_inIdiom = true;
    }

    void meaning(const QString& text) { meanings().append(FvdpMeaning{text.simplified(), {}}); }

    void example(const QString& text)
    {
        const qsizetype plus = text.indexOf(u'+');
        BodyExample ex;
        ex.sentence = (plus < 0 ? text : text.left(plus)).simplified();
        ex.translation = plus < 0 ? QString() : text.mid(plus + 1).simplified();
        QList<FvdpMeaning>& list = meanings();
        // An example with no meaning before it gets an empty meaning to hold it.
        if (list.isEmpty())
            list.append(FvdpMeaning());
        list.last().examples.append(ex);
    }

private:
    FvdpGroup& current()
    {
        // Lines before any '*' go into an unlabelled group created on demand.
        if (m_entry.groups.isEmpty())
            m_entry.groups.append(FvdpGroup());
        return m_entry.groups.last();
    }

    QList<FvdpMeaning>& meanings()
    {
        FvdpGroup& g = current();
        if (m_inIdiom && !g.idioms.isEmpty())
            return g.idioms.last().meanings;
        return g.meanings;
    }

    FvdpEntry& m_entry;
    bool m_inIdiom = false;
};

FvdpSection sectionOf(const FvdpEntry& entry)
{
    // Only the first group with meanings is checked; its first meaning's prefix decides Economics
    // or Technical, and break ends the search.
    for (const FvdpGroup& g : entry.groups) {
        if (g.meanings.isEmpty())
            continue;
        const QString& first = g.meanings.first().text;
        if (first.startsWith(u"(Econ)"_s))
            return FvdpSection::Economics;
        if (first.startsWith(u"(Tech)"_s))
            return FvdpSection::Technical;
        break;
    }
    // Otherwise, a phonetic or any labelled group makes the entry General; only an entry with
    // neither is Specialist.
    if (!entry.phonetic.isEmpty())
        return FvdpSection::General;
    for (const FvdpGroup& g : entry.groups) {
        if (!g.label.isEmpty())
            return FvdpSection::General;
    }
    return FvdpSection::Specialist;
}

bool hasContent(const FvdpEntry& entry)
{
    for (const FvdpGroup& g : entry.groups) {
        if (!g.meanings.isEmpty() || !g.idioms.isEmpty() || !g.label.isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool ParseFvdpEntry(const QStringList& lines, FvdpEntry& out)
{
    // Reset so nothing from a previous call carries over.
    out = FvdpEntry();
    if (lines.isEmpty())
        return false;
    // The head fails to parse when the first line is "@" alone. The headword must then come from
    // the next non-empty line as "- headword", or the block is rejected.
    bool needHeadword = !parseHead(clean(lines.first()), out);
    EntryBuilder build(out);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString t = clean(lines.at(i));
        if (t.isEmpty())
            continue;
        const QChar first = t.at(0);
        const QString text = t.mid(1).trimmed();
        if (needHeadword) {
            // "@" alone, then "- headword".
            if (first == u'-' && !text.isEmpty())
                needHeadword = !parseHead(u"@"_s + text, out);
            if (needHeadword)
                return false;
            continue;
        }
        if (first == u'*')
            build.group(text);
        else if (first == u'!')
            build.idiom(text);
        else if (first == u'=')
            build.example(text);
        else if (first == u'-' || first == u'+' || first == u'#')
            build.meaning(text);
        else
            build.meaning(t);
    }
    // Rejected: no headword, "00-database-" headwords, or no group with meanings, idioms or a
    // label.
    if (needHeadword || out.headword.startsWith(u"00-database-"_s) || !hasContent(out))
        return false;
    out.section = sectionOf(out);
    return true;
}

QList<FvdpEntry> ReadFvdp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        throw std::runtime_error(path.toStdString() + " is not UTF-8 text");

    QList<FvdpEntry> entries;
    QStringList lines;
    const auto flush = [&] {
        FvdpEntry entry;
        if (ParseFvdpEntry(lines, entry))
            entries.append(std::move(entry));
        lines.clear();
    };
    // Lines are split on '\n' only, and clean trims any '\r'. Lines before the first '@' are never
    // collected. Each '@' line and the final flush close the current block; flushing an empty list
    // adds nothing.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QString l = line.toString();
        if (clean(l).startsWith(u'@'))
            flush();
        if (!lines.isEmpty() || clean(l).startsWith(u'@'))
            lines.append(l);
    }
    flush();
    return entries;
}

QString SectionLabel(FvdpSection section)
{
    switch (section) {
    case FvdpSection::General:
        return QString();
    case FvdpSection::Economics:
        return u"Kinh tế"_s;
    case FvdpSection::Technical:
        return u"Kỹ thuật"_s;
    case FvdpSection::Specialist:
        return u"Chuyên ngành"_s;
    }
    return QString();
}

QString WithoutSectionMarker(const QString& text, FvdpSection section)
{
    const QString marker = section == FvdpSection::Economics   ? u"(Econ)"_s
                           : section == FvdpSection::Technical ? u"(Tech)"_s
                                                               : QString();
    // The marker is stripped only when it matches the section. Example: "(Econ) lãi suất" in
    // Economics becomes "lãi suất".
    if (marker.isEmpty() || !text.startsWith(marker))
        return text;
    return text.mid(marker.size()).trimmed();
}

} // namespace mivo::english
