#include "import/bodyHtml.h"

#include "format/escape.h"
#include "format/pageCommand.h"
#include "import/nestingCap.h"
#include "store/dictionaryResources.h"
#include "store/entryRedirect.h"

#include <gumbo.h>

#include <QRegularExpression>
#include <QUrl>

#include <cstdlib>
#include <new>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace mivo {

QString BodyHtml(const ImportEntry& entry, const QString& dictionary)
{
    if (!entry.redirect.isEmpty())
        return RedirectBody(entry.redirect);
    if (entry.groups.isEmpty()) {
        if (!entry.html.trimmed().isEmpty())
            return SanitizeHtml(entry.html, dictionary);
        return PlainTextBody(entry.plainText);
    }
    // Some sources put the whole definition on the part-of-speech line
    // ("* trạng ngữ by; because of"); the writer keeps such headings.
    QList<BodyGroup> groups;
    groups.reserve(entry.groups.size());
    for (const ImportGroup& g : entry.groups) {
        BodyGroup& group = groups.emplace_back();
        group.label = g.partOfSpeech;
        for (const ImportMeaning& m : g.meanings) {
            BodyMeaning& meaning = group.meanings.emplace_back();
            meaning.text = m.text;
            for (const ImportExample& e : m.examples)
                meaning.examples.append({e.sentence, e.translation});
        }
    }
    return WriteBody(groups);
}

// The allow-list of dictionary HTML: what a body may hold is decided on the
// tree an HTML5 parser builds, so markup that a browser would read as a tag
// is judged as the same tag here, whatever its quoting or spelling.
namespace {

enum class Keep
{
    Element,
    ChildrenOnly,
    Nothing
};

Keep ElementRule(const GumboNode& node)
{
    const GumboElement& e = node.v.element;
    // SVG and MathML carry their own script and link elements.
    if (e.tag_namespace != GUMBO_NAMESPACE_HTML)
        return Keep::Nothing;
    switch (e.tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_ABBR:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DEL:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_I:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INS:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MARK:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_Q:
    case GUMBO_TAG_RP:
    case GUMBO_TAG_RT:
    case GUMBO_TAG_RUBY:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_VAR:
    case GUMBO_TAG_WBR:
        return Keep::Element;
    // Code, embedded documents and text that is never shown as such.
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
        return Keep::Nothing;
    default:
        return Keep::ChildrenOnly;
    }
}

bool IsVoid(GumboTag tag)
{
    return tag == GUMBO_TAG_BR || tag == GUMBO_TAG_HR || tag == GUMBO_TAG_IMG ||
           tag == GUMBO_TAG_WBR;
}

bool AttributeAllowed(GumboTag tag, QStringView name)
{
    if (name == u"class" || name == u"id" || name == u"title" || name == u"dir" || name == u"lang")
        return true;
    switch (tag) {
    case GUMBO_TAG_A:
        return name == u"href" || name == u"name";
    case GUMBO_TAG_IMG:
        return name == u"src" || name == u"alt" || name == u"width" || name == u"height";
    case GUMBO_TAG_FONT:
        return name == u"color" || name == u"face" || name == u"size";
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        return name == u"colspan" || name == u"rowspan" || name == u"align" || name == u"valign" ||
               name == u"width";
    case GUMBO_TAG_TR:
        return name == u"align" || name == u"valign";
    case GUMBO_TAG_TABLE:
        return name == u"border" || name == u"cellpadding" || name == u"cellspacing" ||
               name == u"width" || name == u"align";
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_P:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
        return name == u"align";
    case GUMBO_TAG_OL:
        return name == u"start" || name == u"type";
    case GUMBO_TAG_LI:
        return name == u"value";
    default:
        return false;
    }
}

// The address a browser would follow: it trims C0 controls and spaces at both
// ends and drops tab and line feeds inside, so "java\tscript:" is a scheme.
// Empty when any other control character remains.
QString BrowserUrl(const QString& value)
{
    QString url;
    url.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        url += c;
    }
    qsizetype from = 0;
    qsizetype to = url.size();
    while (from < to && url.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && url.at(to - 1).unicode() <= 0x20)
        --to;
    url = url.mid(from, to - from);
    for (QChar c : std::as_const(url)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    return url;
}

// Scheme of url in lower case; empty for a relative address. A colon before
// any path, query or fragment with no valid scheme in front gives "?", refused.
QString UrlScheme(const QString& url)
{
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.\\-]*):"_s);
    const QRegularExpressionMatch m = scheme.match(url);
    if (m.hasMatch())
        return m.captured(1).toLower();
    const qsizetype colon = url.indexOf(u':');
    if (colon < 0)
        return {};
    for (QChar c : QStringView(url).first(colon)) {
        if (c == u'/' || c == u'?' || c == u'#')
            return {};
    }
    return u"?"_s;
}

bool SafeHref(const QString& url)
{
    const QString scheme = UrlScheme(url);
    if (scheme.isEmpty())
        return url.startsWith(u'#'); // the page's own anchors only
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

bool SafeImageSource(const QString& url)
{
    static const QRegularExpression image(u"^data:image/(png|gif|jpeg|webp)[;,]"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QString scheme = UrlScheme(url);
    // Beside the dictionary; "//host" would leave it, and browsers read a backslash as "/".
    if (scheme.isEmpty())
        return !url.isEmpty() && !url.startsWith(u"//") && !url.contains(u'\\');
    return scheme == u"data" && image.match(url).hasMatch();
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

const GumboAttribute* FindAttribute(const GumboNode& node, const char* name)
{
    return gumbo_get_attribute(&node.v.element.attributes, name);
}

// The label link of a writer's group keeps its fold handler: the sanitiser
// writes that handler itself from a checked group id, never from the source.
bool IsGroupLabelLink(const GumboNode& node, QString* id)
{
    static const QRegularExpression groupHref(u"^#(pos_[0-9]{1,4})$"_s);
    const GumboNode* parent = node.parent;
    if (node.v.element.tag != GUMBO_TAG_A || !parent || parent->type != GUMBO_NODE_ELEMENT ||
        parent->v.element.tag != GUMBO_TAG_DIV)
        return false;
    const GumboAttribute* cls = FindAttribute(*parent, "class");
    const GumboAttribute* href = FindAttribute(node, "href");
    if (!cls || !href || Utf8(cls->value) != u"pos")
        return false;
    const QRegularExpressionMatch m = groupHref.match(Utf8(href->value));
    if (!m.hasMatch())
        return false;
    *id = m.captured(1);
    return true;
}

// An MDict link to another entry ("entry://word", percent-encoded, maybe with
// "#anchor"): the page's own anchor, or the word command for the word in
// dictionary, written by the sanitiser. Empty when it is neither.
QString EntryLinkAttributes(const QString& url, const QString& dictionary)
{
    if (dictionary.isEmpty() || !url.startsWith(u"entry://"_s, Qt::CaseInsensitive))
        return QString();
    const QString rest = url.mid(8);
    if (rest.startsWith(u'#'))
        return u" href=\""_s + HtmlEscape(rest) + u'"';
    const QString word = QUrl::fromPercentEncoding(rest.section(u'#', 0, 0).toUtf8()).trimmed();
    const QString command = FormatPageCommand(WordCommand(word, dictionary, WordLoad::FromMemory));
    if (word.isEmpty() || word.contains(u'|') || ParsePageCommand(command).word != word)
        return QString();
    return u" href=\"javascript:void(0);\" onclick=\""_s + ShowUrlInAttribute(command, u'"') + u'"';
}

// MDict sound links ("sound://path") play the dictionary's own sound.
QString SoundLinkAttributes(const QString& url, const QString& dictionary)
{
    if (dictionary.isEmpty() || !url.startsWith(u"sound://"_s, Qt::CaseInsensitive))
        return QString();
    const QString key = ResourceKey(QUrl::fromPercentEncoding(url.mid(8).toUtf8()));
    if (key.isEmpty())
        return QString();
    const QString command =
        FormatPageCommand(KeywordCommand(PageCommandKind::PlayResource, dictionary + u'/' + key));
    return u" href=\"javascript:void(0);\" onclick=\""_s + ShowUrlInAttribute(command, u'"') + u'"';
}

// A picture or style sheet beside an MDict dictionary: its address in the
// dictionary's resources. MDict writes them relative, maybe as "file://".
QString ResourceAddress(const QString& url, const QString& dictionary)
{
    QString path = url;
    if (path.startsWith(u"file://"_s, Qt::CaseInsensitive))
        path = path.mid(7);
    if (dictionary.isEmpty() || !UrlScheme(path).isEmpty() || path.startsWith(u"//"_s))
        return QString();
    const QString key = ResourceKey(
        QUrl::fromPercentEncoding(path.section(u'#', 0, 0).section(u'?', 0, 0).toUtf8()));
    return key.isEmpty() ? QString() : ResourceUrl(dictionary, key);
}

// An MDict dictionary's own style sheet (<link rel="stylesheet" href="x.css">),
// kept as a link to its resource; empty for every other link.
QString StyleSheetLink(const GumboNode& node, const QString& dictionary)
{
    const GumboAttribute* rel = FindAttribute(node, "rel");
    const GumboAttribute* href = FindAttribute(node, "href");
    if (dictionary.isEmpty() || !rel || !href ||
        Utf8(rel->value).trimmed().compare(u"stylesheet"_s, Qt::CaseInsensitive) != 0)
        return QString();
    const QString address = ResourceAddress(BrowserUrl(Utf8(href->value)), dictionary);
    if (address.isEmpty() || !address.endsWith(u".css"_s))
        return QString();
    return u"<link rel=\"stylesheet\" href=\""_s + HtmlEscape(address) + u"\" />"_s;
}

// The opening of a kept element; false for a void element (nothing inside).
bool WriteOpening(const GumboNode& node, const QString& dictionary, QString& out)
{
    const GumboElement& e = node.v.element;
    QString groupId;
    if (IsGroupLabelLink(node, &groupId)) {
        out += GroupLabelOpening(groupId);
        return true;
    }
    out += u'<' + Utf8(gumbo_normalized_tagname(e.tag));
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        if (a->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE)
            continue;
        const QString attribute = Utf8(a->name);
        if (!AttributeAllowed(e.tag, attribute))
            continue;
        QString value = Utf8(a->value);
        if (attribute == u"href" && e.tag == GUMBO_TAG_A) {
            QString link = EntryLinkAttributes(BrowserUrl(value), dictionary);
            if (link.isEmpty())
                link = SoundLinkAttributes(BrowserUrl(value), dictionary);
            if (!link.isEmpty()) {
                out += link;
                continue;
            }
        }
        const QString scheme = UrlScheme(BrowserUrl(value));
        if (attribute == u"src" && e.tag == GUMBO_TAG_IMG && !dictionary.isEmpty() &&
            (scheme.isEmpty() || scheme == u"file")) {
            // Only the dictionary's own pictures; a path out of them goes.
            const QString address = ResourceAddress(BrowserUrl(value), dictionary);
            if (!address.isEmpty())
                out += u" src=\""_s + HtmlEscape(address) + u'"';
            continue;
        }
        if (attribute == u"href" || (attribute == u"src" && e.tag == GUMBO_TAG_IMG)) {
            value = BrowserUrl(value);
            if (!(attribute == u"href" ? SafeHref(value) : SafeImageSource(value)))
                continue;
        }
        out += u' ' + attribute + u"=\""_s + HtmlEscape(value) + u'"';
    }
    if (IsVoid(e.tag)) {
        out += u" />"_s;
        return false;
    }
    out += u'>';
    return true;
}

// One element under way: its children from next on, and the end tag it
// owes once they are written (none for an element whose children only stay).
struct Frame
{
    const GumboNode* node;
    unsigned next;
    bool closes;
};

// Writes the children of root. The tree is walked with a stack of its own,
// never by recursion: a dictionary's markup may nest as deep as it likes.
void WriteChildren(const GumboNode& root, const QString& dictionary, QString& out)
{
    std::vector<Frame> stack{{&root, 0, false}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const GumboVector& children = top.node->v.element.children;
        if (top.next >= children.length) {
            if (top.closes)
                out += u"</"_s + Utf8(gumbo_normalized_tagname(top.node->v.element.tag)) + u'>';
            stack.pop_back();
            continue;
        }
        const GumboNode& node = *static_cast<const GumboNode*>(children.data[top.next++]);
        switch (node.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            out += HtmlEscape(Utf8(node.v.text.text));
            break;
        case GUMBO_NODE_ELEMENT:
            if (node.v.element.tag == GUMBO_TAG_LINK) {
                out += StyleSheetLink(node, dictionary);
                break;
            }
            switch (ElementRule(node)) {
            case Keep::Element:
                if (WriteOpening(node, dictionary, out))
                    stack.push_back({&node, 0, true}); // top is no longer valid
                break;
            case Keep::ChildrenOnly:
                stack.push_back({&node, 0, false});
                break;
            case Keep::Nothing:
                break;
            }
            break;
        default: // comments, templates, the document
            break;
        }
    }
}

// Gumbo frees its tree recursively, which a deep tree overflows: every
// block it allocates is recorded here and released at once instead.
class ParseMemory
{
public:
    ParseMemory() = default;
    ParseMemory(const ParseMemory&) = delete;
    ParseMemory& operator=(const ParseMemory&) = delete;
    ~ParseMemory()
    {
        for (void* block : m_blocks)
            std::free(block);
    }

    static void* allocate(void* self, size_t size)
    {
        void* block = std::malloc(size ? size : 1);
        if (!block)
            throw std::bad_alloc();
        static_cast<ParseMemory*>(self)->m_blocks.insert(block);
        return block;
    }
    static void release(void* self, void* block)
    {
        if (block && static_cast<ParseMemory*>(self)->m_blocks.erase(block))
            std::free(block);
    }

private:
    std::unordered_set<void*> m_blocks;
};

} // namespace

QString SanitizeHtml(const QString& html, const QString& dictionary)
{
    // Deeper than any dictionary's markup, shallow enough for the parser.
    constexpr int kMaxDepth = 512;
    const QByteArray utf8 = CapNestingDepth(html.toUtf8(), kMaxDepth);
    ParseMemory memory;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &ParseMemory::allocate;
    options.deallocator = &ParseMemory::release;
    options.userdata = &memory;
    // A body lands inside a div of the page, so it is parsed as a div's content.
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    // The tree is never handed to gumbo_destroy_output: memory frees it.
    const GumboOutput* output =
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    QString out;
    out.reserve(html.size());
    if (output && output->root)
        WriteChildren(*output->root, dictionary, out);
    return out;
}

} // namespace mivo

namespace mivo {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// CSS escapes undone: a backslash and up to six hex digits (one white space
// after them belongs to the escape), or the next character as it is.
QString cssUnescape(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        qsizetype j = i + 1;
        char32_t code = 0;
        while (j < text.size() && j < i + 7 && hexDigit(text[j]) >= 0)
            code = code * 16 + char32_t(hexDigit(text[j++]));
        if (j == i + 1) {
            out += text[j];
            i = j;
            continue;
        }
        if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            code = 0xfffd;
        out += QString::fromUcs4(&code, 1);
        if (j < text.size() && text[j].isSpace())
            ++j;
        i = j - 1;
    }
    return out;
}

// An address a dictionary's style sheet may use: relative to it (within the
// dictionary's resources) or an inline picture or font.
bool safeStyleAddress(const QString& address)
{
    static const QRegularExpression inline_(
        u"^data:(image/(png|gif|jpeg|webp)|font/[a-z0-9]+)[;,]"_s,
        QRegularExpression::CaseInsensitiveOption);
    QString a = address.trimmed();
    a.removeIf([](QChar c) { return c.unicode() < 0x20; });
    if (a.startsWith(u"//"_s) || a.startsWith(u"\\"_s))
        return false;
    const QString scheme = UrlScheme(a);
    return scheme.isEmpty() || (scheme == u"data" && inline_.match(a).hasMatch());
}

// A string that a property could take as an address elsewhere: "//host",
// "scheme://...", or a scheme that needs no slashes (text such as "Ví dụ:"
// is none of these).
bool looksLikeAddress(const QString& text)
{
    static const QRegularExpression address(u"^[\\x{0}-\\x{20}]*(//|[A-Za-z][A-Za-z0-9+.\\-]*://"
                                            u"|(javascript|vbscript|data|file|blob|filesystem|"
                                            u"mailto):)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    return address.match(text).hasMatch() && !safeStyleAddress(text);
}

} // namespace

QString SanitizeStyleSheet(const QString& css)
{
    QString out;
    out.reserve(css.size());
    const qsizetype n = css.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = css[i];
        // Comments go.
        if (c == u'/' && i + 1 < n && css[i + 1] == u'*') {
            const qsizetype end = css.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        // Strings stay unless they hold an address that leaves the resources
        // (image-set() takes plain strings as addresses).
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && css[j] != c && css[j] != u'\n') {
                if (css[j] == u'\\')
                    ++j;
                ++j;
            }
            const QString body = css.mid(i + 1, std::min(j, n) - i - 1);
            out += c;
            if (!looksLikeAddress(cssUnescape(body)))
                out += body;
            out += c;
            i = j + 1;
            continue;
        }
        // Outside strings an escape could spell "url" or "@import": they go.
        if (c == u'\\') {
            i += 2;
            continue;
        }
        if (c == u'@' && css.mid(i, 7).compare(u"@import"_s, Qt::CaseInsensitive) == 0) {
            const qsizetype end = css.indexOf(u';', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if ((c == u'u' || c == u'U') &&
            css.mid(i, 4).compare(u"url("_s, Qt::CaseInsensitive) == 0) {
            const qsizetype close = css.indexOf(u')', i + 4);
            const qsizetype end = close < 0 ? n : close;
            QString argument = css.mid(i + 4, end - i - 4).trimmed();
            if (argument.size() >= 2 && (argument.front() == u'"' || argument.front() == u'\'') &&
                argument.back() == argument.front())
                argument = argument.mid(1, argument.size() - 2);
            const QString plain = cssUnescape(argument);
            if (safeStyleAddress(plain) && !plain.contains(u'"') && !plain.contains(u')'))
                out += u"url(\""_s + plain + u"\")"_s;
            else
                out += u"url()"_s;
            i = end + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace mivo
