/*
 * Reads entry bodies back into groups and rewrites bodies for display. tokenize splits markup into
 * tag and text tokens. Reader walks those tokens, requiring the exact tag sequences of the
 * writer's constants; take and at step back on any mismatch. ReadBody and BodyPlainText use the
 * reader. The other functions search the raw string with indexOf and do not need the body to
 * parse.
 */
#include "render/bodyMarkup.h"

#include "format/bodyWriter.h"
#include "text/htmlText.h"
#include "text/textHelpers.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr int kMaxListedMeanings = 5; // the sixth is listed, then "..."

struct Token
{
    bool tag = false;
    QString text;
};

// A tag token runs from '<' through its '>', and a text token runs up to the next '<'. For
// example, "<p>a</p>" gives "<p>", "a", "</p>". An unclosed '<' makes the rest one tag token.
QList<Token> tokenize(QStringView markup)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < markup.size()) {
        const bool tag = markup.at(i) == u'<';
        qsizetype end = tag ? markup.indexOf(u'>', i) : markup.indexOf(u'<', i);
        if (end < 0)
            end = markup.size();
        else if (tag)
            ++end;
        tokens.append({tag, markup.mid(i, end - i).toString()});
        i = end;
    }
    return tokens;
}

// Walks the tags of a body, matching them against the writer's own pieces.
class Reader
{
public:
    explicit Reader(const QString& body) : m_tokens(tokenize(body)) {}

    // An empty or blank body gives an empty list; any group or block that fails to match gives
    // std::nullopt for the whole body.
    std::optional<QList<BodyGroup>> groups()
    {
        QList<BodyGroup> out;
        for (;;) {
            skipBlank();
            if (atEnd())
                return out;
            BodyGroup g;
            // A block found at the top level becomes a group with an empty label.
            if (!(at(kBlockOpening) ? block(g.meanings) : group(g)))
                return std::nullopt;
            out.append(g);
        }
    }

private:
    bool atEnd() const { return m_at >= m_tokens.size(); }

    void skipBlank()
    {
        while (!atEnd() && !m_tokens[m_at].tag && m_tokens[m_at].text.trimmed().isEmpty())
            ++m_at;
    }

    // The tags of markup in order, blank text between them passed over; on a
    // mismatch nothing is taken.
    bool take(QStringView markup)
    {
        // Tags are compared as whole strings, so a tag with other spacing or attribute order does
        // not match. Text tokens inside markup are not compared.
        const qsizetype start = m_at;
        for (const Token& t : tokenize(markup)) {
            if (!t.tag)
                continue;
            skipBlank();
            if (atEnd() || !m_tokens[m_at].tag || m_tokens[m_at].text != t.text) {
                m_at = start;
                return false;
            }
            ++m_at;
        }
        return true;
    }

    // Lookahead: the position is restored whether or not the tags matched.
    bool at(QStringView markup)
    {
        const qsizetype start = m_at;
        const bool found = take(markup);
        m_at = start;
        return found;
    }

    // The next token as decoded text when it is text; empty otherwise.
    QString text()
    {
        if (atEnd() || m_tokens[m_at].tag)
            return QString();
        // Only one text token is taken, so text split by an unexpected tag ends here.
        return DecodeHtmlEntities(m_tokens[m_at++].text).trimmed();
    }

    bool group(BodyGroup& g)
    {
        // The id sits in the first tag; the rest of the opening follows from it.
        static const QString idTag = tokenize(GroupOpening(QString(), QString())).first().text;
        // idTag is idOpening followed by the two characters chopped here. So an id of 6 characters
        // makes first exactly 6 longer than idTag, and the mid below takes those 6.
        static const QStringView idOpening = QStringView(idTag).chopped(2); // less "\">"
        const QString& first = m_tokens[m_at].text;
        if (!m_tokens[m_at].tag || !first.startsWith(idOpening) || !first.endsWith(u"\">"_s))
            return false;
        const QString id =
            DecodeHtmlEntities(first.mid(idOpening.size(), first.size() - idTag.size()));
        // The opening is rebuilt for this id and split at the label's closing tag, so the label
        // text between the two parts can be read. Every tag must match what GroupOpening writes.
        const QString opening = GroupOpening(id, QString());
        const qsizetype labelEnd = opening.indexOf(kGroupLabelClosing);
        if (!take(QStringView(opening).left(labelEnd)))
            return false;
        g.label = text();
        if (!take(QStringView(opening).mid(labelEnd)))
            return false;
        // A group may hold any number of blocks, including none.
        while (at(kBlockOpening)) {
            if (!block(g.meanings))
                return false;
        }
        return take(kGroupClosing);
    }

    bool block(QList<BodyMeaning>& meanings)
    {
        if (!take(kBlockOpening))
            return false;
        // Meanings and examples may come in any order; the first token that opens neither must be
        // the block's closing.
        for (;;) {
            if (take(kMeaningOpening)) {
                if (!meaning(meanings))
                    return false;
            } else if (take(kExampleOpening)) {
                if (!example(meanings))
                    return false;
            } else {
                return take(kBlockClosing);
            }
        }
    }

    bool meaning(QList<BodyMeaning>& meanings)
    {
        BodyMeaning m;
        m.text = text();
        if (take(kHintOpening)) {
            m.hint = text();
            // One pair of surrounding parentheses is removed: "(informal)" becomes "informal".
            if (m.hint.startsWith(u'(') && m.hint.endsWith(u')'))
                m.hint = m.hint.mid(1, m.hint.size() - 2).trimmed();
            if (!take(kHintClosing))
                return false;
        }
        if (!take(kMeaningClosing))
            return false;
        meanings.append(m);
        return true;
    }

    bool example(QList<BodyMeaning>& meanings)
    {
        BodyExample e;
        e.sentence = text();
        if (!take(kExampleMiddle))
            return false;
        e.translation = text();
        if (!take(kExampleClosing))
            return false;
        // An example before any meaning gets a placeholder meaning with empty text to hold it.
        if (meanings.isEmpty())
            meanings.append(BodyMeaning());
        meanings.last().examples.append(e);
        return true;
    }

    QList<Token> m_tokens;
    qsizetype m_at = 0;
};

} // namespace

std::optional<QList<BodyGroup>> ReadBody(const QString& body)
{
    return Reader(body).groups();
}

QString BodyPlainText(const QString& body)
{
    const std::optional<QList<BodyGroup>> groups = ReadBody(body);
    // Markup the reader rejects is read as general HTML instead.
    if (!groups)
        return HtmlToPlainText(body);
    QStringList lines;
    const auto add = [&lines](const QString& line) {
        const QString t = line.simplified();
        if (!t.isEmpty())
            lines.append(t);
    };
    for (const BodyGroup& g : *groups) {
        add(g.label);
        for (const BodyMeaning& m : g.meanings) {
            // For example, text "house" with hint "informal" becomes the line "house (informal)".
            add(m.hint.isEmpty() ? m.text : m.text + u" ("_s + m.hint + u')');
            for (const BodyExample& e : m.examples)
                add(e.sentence + u' ' + e.translation);
        }
    }
    return lines.join(u'\n');
}

QString SummarizeMeanings(const QString& body, int mode)
{
    QString answer;
    if (body.contains(kMeaningOpening)) {
        // Piece 0 is the text before the first meaning opening. It gives a meaning only if it
        // holds a closing tag.
        QStringList items = body.split(kMeaningOpening.toString());
        // Only a trailing empty piece is dropped; empty pieces inside stay and
        // still count as positions for the separator rule.
        if (!items.isEmpty() && items.last().isEmpty())
            items.removeLast();

        int count = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const qsizetype end = items[i].indexOf(kMeaningClosing);
            const QString meaning = end < 0 ? QString() : StripTags(items[i].left(end)).trimmed();
            if (meaning.isEmpty())
                continue;
            // Any mode other than 1 stops at the first non-empty meaning.
            if (mode != 1) {
                answer = meaning;
                break;
            }
            ++count;
            answer += u"<sup style=\"font-size:80%; color:#008000\">"_s + QString::number(count) +
                      u"</sup>"_s + meaning;
            // The check follows the append, so eight meanings list numbers 1 to 6 and then "...".
            if (count > kMaxListedMeanings) {
                answer += u"..."_s;
                break;
            }
            // The separator follows each listed meaning except one from the last remaining piece.
            if (i != items.size() - 1)
                answer += u"<span style=\"width: 20px;\"> </span>"_s;
        }
    }
    // No non-empty meaning leaves answer empty, so the whole trimmed body is returned.
    if (answer.isEmpty())
        answer = body.trimmed();
    return answer.replace(u"&nbsp;"_s, u" "_s);
}

QString FirstExample(const QString& body)
{
    const qsizetype start = body.indexOf(kExampleOpening);
    if (start < 0)
        return {};
    const qsizetype textStart = start + kExampleOpening.size();
    // The example ends at the first closing after its opening; an opening with no closing gives
    // empty.
    const qsizetype end = body.indexOf(kExampleClosing, textStart);
    if (end < 0)
        return {};
    return StripTags(body.mid(textStart, end - textStart).trimmed());
}

QString PartOfSpeechAbbreviation(const QString& body)
{
    // Only the label of the heading written for GroupId(0) is looked at.
    static const QString kOpen = GroupLabelOpening(GroupId(0));
    struct Label
    {
        QStringView start;
        QStringView answer;
    };
    // Two characters are enough to tell the Vietnamese part-of-speech names apart.
    static constexpr Label kLabels[] = {
        {u"tí", u"adj."}, {u"da", u"n."}, {u"ph", u"adv."}, {u"ng", u"v."},
        {u"độ", u"v."},   {u"nộ", u"v."}, {u"tr", u"adv."},
    };

    const qsizetype start = body.indexOf(kOpen);
    if (start < 0)
        return {};
    const qsizetype labelStart = start + kOpen.size();
    const qsizetype end = body.indexOf(kGroupLabelClosing, labelStart);
    if (end < 0)
        return {};
    const QString label = body.mid(labelStart, end - labelStart).trimmed();
    // The first two UTF-16 units are compared exactly, case included.
    const QStringView head = QStringView(label).left(2);
    for (const Label& l : kLabels) {
        if (head == l.start)
            return l.answer.toString();
    }
    return {};
}

QString BarePhonetic(const QString& phonetic)
{
    QString t = phonetic.trimmed();
    // The loop peels nested wrappers: "[/haʊs/]" becomes "/haʊs/", then "haʊs". A lone "/" is kept
    // by the size check.
    while (t.size() >= 2 &&
           ((t.startsWith(u'[') && t.endsWith(u']')) || (t.startsWith(u'/') && t.endsWith(u'/'))))
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

QString PhoneticSpan(const QString& phoneticHtml)
{
    if (phoneticHtml.trimmed().isEmpty())
        return {};
    // phoneticHtml is placed as markup without escaping; the caller supplies page text.
    return u"<span title=\"Phiên âm\" class=\"phonetic\">/"_s + phoneticHtml.trimmed() +
           u"/</span>"_s;
}

QString LineBreaksToHtml(const QString& body)
{
    QString text = body;
    // Only CR LF pairs are replaced; a lone LF or CR stays as it is.
    return text.replace(u"\r\n"_s, u"<br />"_s);
}

} // namespace mivo
