/*
 * Copies HTML unchanged, except that start and end tags of elements that would open past maxDepth
 * kept levels are left out, while their content stays. Capper walks the text from '<' to '<',
 * keeping a stack of open elements. The stack applies HTML's implied closes (p, li, table cells
 * and the like), so the depth follows how a browser nests the markup. Comments, declarations, void
 * elements, raw-text elements and end tags of nothing open are copied through and never add depth.
 * An element dropped at its start has its end tag dropped as well.
 */
#include "import/nestingCap.h"

#include <QHash>

#include <vector>

namespace mivo {

namespace {

// The tokenizer's ASCII whitespace. Bytes of 0x80 and above, such as UTF-8, are never spaces or
// letters here.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool oneOf(const QByteArray& name, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (name == n)
            return true;
    }
    return false;
}

// Elements without an end tag, which never open a level.
bool isVoid(const QByteArray& name)
{
    return oneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
                        "image", "img", "input", "keygen", "link", "meta", "param", "source",
                        "track", "wbr"});
}

// Elements whose content is text up to their own end tag.
bool isRawText(const QByteArray& name)
{
    return oneOf(name,
                 {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

// Start tags before which an open p ends.
bool closesParagraph(const QByteArray& name)
{
    return oneOf(name,
                 {"address", "article", "aside", "blockquote", "center",     "details", "dialog",
                  "dir",     "div",     "dl",    "fieldset",   "figcaption", "figure",  "footer",
                  "header",  "hgroup",  "main",  "menu",       "nav",        "ol",      "p",
                  "section", "summary", "ul",    "h1",         "h2",         "h3",      "h4",
                  "h5",      "h6",      "pre",   "listing",    "form",       "table",   "hr",
                  "xmp",     "li",      "dd",    "dt"});
}

// One stack entry. dropped means its start tag was left out of the output, so its end tag must be
// left out too.
struct Open
{
    QByteArray name;
    bool dropped;
};

class Capper
{
public:
    // m_lower has the same byte positions as m_in, so raw-text end tags are found in any case.
    Capper(const QByteArray& html, int maxDepth)
        : m_in(html), m_lower(html.toLower()), m_max(maxDepth)
    {
        m_out.reserve(html.size());
    }

    // Text between tags is copied as it is. markup returns the position where plain text resumes.
    QByteArray run()
    {
        const qsizetype n = m_in.size();
        qsizetype at = 0;
        while (at < n) {
            const qsizetype lt = m_in.indexOf('<', at);
            if (lt < 0) {
                m_out.append(m_in.constData() + at, n - at);
                break;
            }
            m_out.append(m_in.constData() + at, lt - at);
            at = markup(lt);
        }
        return m_out;
    }

private:
    // Handles what starts at the '<' at lt; returns where the text goes on.
    qsizetype markup(qsizetype lt)
    {
        const qsizetype n = m_in.size();
        const char next = lt + 1 < n ? m_in.at(lt + 1) : '\0';
        if (next == '!')
            return copyTo(lt, declarationEnd(lt));
        if (next == '?')
            return copyTo(lt, pastChar(lt, '>'));
        if (next == '/') {
            if (lt + 2 < n && isAlpha(m_in.at(lt + 2)))
                return endTag(lt);
            // "</" not followed by a letter, as in "</>" or "</ 3", is copied through the next '>'
            // and opens or closes nothing.
            return copyTo(lt, pastChar(lt, '>'));
        }
        if (isAlpha(next))
            return startTag(lt);
        // A '<' followed by anything else is plain text. Only that byte is copied, and the scan
        // resumes just after it.
        m_out.append('<');
        return lt + 1;
    }

    qsizetype copyTo(qsizetype from, qsizetype to)
    {
        m_out.append(m_in.constData() + from, to - from);
        return to;
    }

    // Returns the position just after the next c, or the end of the text when there is none.
    qsizetype pastChar(qsizetype from, char c) const
    {
        const qsizetype at = m_in.indexOf(c, from);
        return at < 0 ? m_in.size() : at + 1;
    }

    // "<!--" comments end at "-->" or "--!>" (or at once: "<!-->", "<!--->");
    // other declarations at the first '>'.
    qsizetype declarationEnd(qsizetype lt) const
    {
        if (!m_in.mid(lt, 4).startsWith("<!--"))
            return pastChar(lt, '>');
        const qsizetype body = lt + 4;
        if (m_in.mid(body, 1) == ">")
            return body + 1;
        if (m_in.mid(body, 2) == "->")
            return body + 2;
        const qsizetype close = m_in.indexOf("-->", body);
        const qsizetype bang = m_in.indexOf("--!>", body);
        if (close < 0 && bang < 0)
            return m_in.size();
        // When both closings occur, the earlier one wins. "<!-- a --!> b -->" ends after "--!>".
        if (bang >= 0 && (close < 0 || bang < close))
            return bang + 4;
        return close + 3;
    }

    // The tag's name (lower case) and the position after its '>' (the end of
    // the text when it has none: the tokenizer then drops it).
    qsizetype scanTag(qsizetype nameStart, QByteArray* name) const
    {
        const qsizetype n = m_in.size();
        qsizetype p = nameStart;
        // The name ends at whitespace, '/' or '>'.
        while (p < n && !isSpace(m_in.at(p)) && m_in.at(p) != '/' && m_in.at(p) != '>')
            ++p;
        *name = m_in.mid(nameStart, p - nameStart).toLower();
        // Attributes are skipped together with their quoted values, so a '>' inside quotes, as in
        // title="a>b", does not end the tag. An unclosed quote runs to the end of the text.
        while (p < n) {
            const char c = m_in.at(p);
            if (c == '>')
                return p + 1;
            if (isSpace(c) || c == '/') {
                ++p;
                continue;
            }
            // An attribute name (its first character may be '='), then maybe a value.
            ++p;
            while (p < n && !isSpace(m_in.at(p)) && m_in.at(p) != '/' && m_in.at(p) != '>' &&
                   m_in.at(p) != '=')
                ++p;
            while (p < n && isSpace(m_in.at(p)))
                ++p;
            if (p >= n || m_in.at(p) != '=')
                continue;
            ++p;
            while (p < n && isSpace(m_in.at(p)))
                ++p;
            if (p < n && (m_in.at(p) == '"' || m_in.at(p) == '\'')) {
                const qsizetype close = m_in.indexOf(m_in.at(p), p + 1);
                p = close < 0 ? n : close + 1;
            } else {
                while (p < n && !isSpace(m_in.at(p)) && m_in.at(p) != '>')
                    ++p;
            }
        }
        return n;
    }

    // Where the text of a raw-text element ends: at "</name" followed by a
    // space, '/' or '>'.
    qsizetype rawTextEnd(qsizetype from, const QByteArray& name) const
    {
        // "</style>" and "</STYLE " end a style element, but "</styles" does not, and the search
        // goes on past it. A match with nothing after it counts as the end of the text.
        const QByteArray closing = "</" + name;
        qsizetype at = from;
        while (true) {
            at = m_lower.indexOf(closing, at);
            if (at < 0)
                return m_in.size();
            const qsizetype after = at + closing.size();
            if (after >= m_in.size())
                return m_in.size();
            const char c = m_in.at(after);
            if (isSpace(c) || c == '/' || c == '>')
                return at;
            at = after;
        }
    }

    bool inForeignContent() const { return m_foreign > 0; }

    // m_openByName lets endTag test in one lookup whether a name is open. m_kept counts only kept
    // elements; it is the depth compared with m_max. m_foreign counts open svg and math elements,
    // inside which the raw-text and plaintext rules are off.
    void push(const QByteArray& name, bool dropped)
    {
        m_stack.push_back({name, dropped});
        ++m_openByName[name];
        if (!dropped)
            ++m_kept;
        if (name == "svg" || name == "math")
            ++m_foreign;
    }

    Open pop()
    {
        Open top = std::move(m_stack.back());
        m_stack.pop_back();
        if (--m_openByName[top.name] == 0)
            m_openByName.remove(top.name);
        if (!top.dropped)
            --m_kept;
        if (top.name == "svg" || top.name == "math")
            --m_foreign;
        return top;
    }

    bool topIs(std::initializer_list<const char*> names) const
    {
        return !m_stack.empty() && oneOf(m_stack.back().name, names);
    }

    // The ends a start tag implies for what is open (li after li, a cell
    // after a cell ...), as far as they keep the depth honest.
    void closeImplied(const QByteArray& name)
    {
        if (closesParagraph(name) && topIs({"p"}))
            pop();
        if (name == "li" && topIs({"li"}))
            pop();
        else if ((name == "dd" || name == "dt") && topIs({"dd", "dt"}))
            pop();
        else if ((name == "td" || name == "th" || name == "tr") && topIs({"td", "th"}))
            pop();
        if (name == "tr" && topIs({"tr"}))
            pop();
        else if ((name == "option" || name == "optgroup") && topIs({"option"}))
            pop();
        else if ((name == "rt" || name == "rp" || name == "rb") && topIs({"rt", "rp", "rb"}))
            pop();
        else if ((name == "a" || name == "nobr") && topIs({name.constData()}))
            pop();
    }

    qsizetype startTag(qsizetype lt)
    {
        QByteArray name;
        const qsizetype end = scanTag(lt + 1, &name);
        // The tag has no '>' before the end of the text. It is copied as it is and not pushed.
        if (end >= m_in.size() && m_in.at(end - 1) != '>')
            return copyTo(lt, end); // cut off: the tokenizer drops it
        // The end tag of a raw-text element is then met as the end tag of nothing open, and
        // copied.
        if (!inForeignContent() && isRawText(name)) {
            // One element of text only: it never adds to the depth.
            const qsizetype textEnd = rawTextEnd(end, name);
            return copyTo(lt, textEnd);
        }
        if (!inForeignContent() && name == "plaintext")
            return copyTo(lt, m_in.size());
        if (isVoid(name))
            return copyTo(lt, end);
        closeImplied(name);
        // The cap is checked after the implied closes, so an li after an li at the cap replaces it
        // rather than being dropped. With maxDepth 2, "<div><ul><li>" drops the li tag but keeps
        // its text. Dropped elements are still pushed so their end tags pair with them.
        const bool drop = m_kept >= m_max;
        push(name, drop);
        if (drop)
            return end;
        return copyTo(lt, end);
    }

    // The end tag pops every element above the nearest open one of its name. "<b><i>x</b>" closes
    // both i and b. The end tag is left out only when that nearest element was dropped.
    qsizetype endTag(qsizetype lt)
    {
        QByteArray name;
        const qsizetype end = scanTag(lt + 2, &name);
        if (!m_openByName.contains(name))
            return copyTo(lt, end); // nothing of that name is open
        Open closed;
        do {
            closed = pop();
        } while (closed.name != name);
        if (closed.dropped)
            return end;
        return copyTo(lt, end);
    }

    const QByteArray& m_in;
    const QByteArray m_lower; // for the searches that ignore case
    const int m_max;
    QByteArray m_out;
    std::vector<Open> m_stack;
    QHash<QByteArray, int> m_openByName;
    int m_kept = 0;
    int m_foreign = 0;
};

} // namespace

// A new Capper is built for each call, so no state carries over between calls.
QByteArray CapNestingDepth(const QByteArray& html, int maxDepth)
{
    return Capper(html, maxDepth).run();
}

} // namespace mivo
