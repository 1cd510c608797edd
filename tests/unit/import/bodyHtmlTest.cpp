/*
 * Tests for turning import entries into page bodies and for filtering outside HTML and CSS.
 * BodyHtml builds markup from an ImportEntry's groups, plain text or HTML. SanitizeHtml keeps only
 * allowed elements, attributes and addresses, and with a dictionary name it also rewrites links,
 * pictures, sounds and style sheets into that dictionary. Most cases compare exact strings; the
 * script-injection cases instead re-parse the output with gumbo through Read and Inspect and check
 * the tree a browser would build. Two tests run ConvertDictionary into a keyed database and read
 * the stored columns back with SQL.
 */
#include "fixtureBuilder.h"
#include "importTestHelpers.h"
#include "qStringPrinter.h"

#include "format/pageCommand.h"
#include "import/bodyHtml.h"
#include "import/importDictionary.h"
#include "render/bodyMarkup.h"
#include "store/dictionaryResources.h"
#include "store/mivoDatabase.h"

#include <gumbo.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// What a browser makes of sanitised HTML, read back with the same HTML5 parser:
// the problems found in its tree (empty when none) and its text.
struct Reading
{
    // Each entry names what was found: a forbidden element, an "on" or style attribute, or a
    // lowercased address holding a script or text scheme. A case passes only when this list stays
    // empty.
    QStringList problems;
    // Text, whitespace and CDATA nodes are joined in document order, so a kept word is found even
    // when the output splits it across elements.
    QString text;
};

// Recursive depth-first walk that fills r. Its recursion depth equals the tree depth, which stays
// small for these short inputs.
void Inspect(const GumboNode& node, Reading& r)
{
    if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
        node.type == GUMBO_NODE_CDATA) {
        r.text += QString::fromUtf8(node.v.text.text);
        return;
    }
    // Comments, the document node and other non-element nodes add neither text nor problems.
    if (node.type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& e = node.v.element;
    const QString tag = QString::fromUtf8(gumbo_normalized_tagname(e.tag));
    static const QStringList forbidden = {
        u"script"_s, u"style"_s, u"iframe"_s, u"object"_s, u"embed"_s, u"meta"_s, u"base"_s,
        u"link"_s,   u"svg"_s,   u"math"_s,   u"form"_s,   u"frame"_s, u"input"_s};
    // Anything outside the HTML namespace counts, whether or not it is listed, so svg or math
    // content placed in a foreign namespace is reported under any tag name.
    if (forbidden.contains(tag) || e.tag_namespace != GUMBO_NAMESPACE_HTML)
        r.problems << u"element "_s + tag;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
        const QString name = QString::fromUtf8(a->name);
        // gumbo has already decoded character references in the value; lowercasing and removing
        // spaces and control characters then makes forms such as "JaVaScRiPt:" or
        // "jav<tab>ascript:" match the plain schemes below.
        QString value = QString::fromUtf8(a->value).toLower();
        value.removeIf([](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; });
        // Any attribute starting with "on" is reported, including the writer's own onClick, which
        // is why the cross-site test strips that exact handler before reading.
        if (name.startsWith(u"on"_s) || name == u"style"_s)
            r.problems << u"attribute "_s + name;
        // This is a substring test, so a scheme buried in a value, such as after "url=" in a
        // content attribute, is caught too.
        if (value.contains(u"javascript:"_s) || value.contains(u"vbscript:"_s) ||
            value.contains(u"data:text"_s) || value.contains(u"data:image/svg"_s))
            r.problems << u"address "_s + value;
    }
    for (unsigned i = 0; i < e.children.length; ++i)
        Inspect(*static_cast<const GumboNode*>(e.children.data[i]), r);
}

// Parses html the way a browser would receive body content and returns what Inspect found.
Reading Read(const QString& html)
{
    // utf8 must outlive the parse, because gumbo reads from the buffer it is given.
    const QByteArray utf8 = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    // Parsing as a div fragment reads the input as the content of an element, not as a full
    // document with its own head and body.
    options.fragment_context = GUMBO_TAG_DIV;
    GumboOutput* output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    Reading r;
    Inspect(*output->root, r);
    // The gumbo tree is freed before returning; the Reading holds only QString copies of its text.
    gumbo_destroy_output(&options, output);
    return r;
}

} // namespace

// Group labels are numbered by position in two digits (pos_00, pos_01). Each meaning becomes a
// <p>, and each example becomes an ex div with the source in <b> and the translation in <span>.
// "Chime in" has no examples, so no ex div follows it.
TEST(BodyHtmlTest, GroupsAreNumberedFromZeroWithMeaningsAndExamples)
{
    ImportEntry e;
    e.headword = u"a dua"_s;
    // The nesting is group {label, meanings {text, examples {source, translation}}}.
    e.groups = {{u"danh từ"_s, {{u"Ape"_s, {{u"a dua theo"_s, u"to ape"_s}}}, {u"Chime in"_s, {}}}},
                {u"động từ"_s, {{u"To join in"_s, {}}}}};
    EXPECT_EQ(BodyHtml(e),
              u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
              u"onClick=\"svover('pos_00');\">danh từ</a></div><div class=\"info\">"
              u"<div class=\"sml\"><p>Ape</p><div class=\"ex\"><b>a dua theo</b> <span>to ape"
              u"</span></div><p>Chime in</p></div></div></div>"
              u"<div class=\"svover\" id=\"pos_01\"><div class=\"pos\"><a href=\"#pos_01\" "
              u"onClick=\"svover('pos_01');\">động từ</a></div><div class=\"info\">"
              u"<div class=\"sml\"><p>To join in</p></div></div></div>"_s);
}

// The empty "noun" group vanishes and takes no number, so "verb" still gets pos_00. A group with
// an empty label is written as a bare sml block without the svover wrapper.
TEST(BodyHtmlTest, GroupWithoutPartOfSpeechIsABareMeaningBlockAndEmptyGroupsVanish)
{
    ImportEntry e;
    e.groups = {{u"noun"_s, {}}, {QString(), {{u"Sail"_s, {}}}}, {u"verb"_s, {{u"Go"_s, {}}}}};
    EXPECT_EQ(BodyHtml(e),
              u"<div class=\"sml\"><p>Sail</p></div>"
              u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
              u"onClick=\"svover('pos_00');\">verb</a></div><div class=\"info\">"
              u"<div class=\"sml\"><p>Go</p></div></div></div>"_s);
}

// "@do" / "* trạng ngữ by; because of" has no meaning line: the heading is the
// definition and must not vanish with its empty group.
TEST(BodyHtmlTest, AHeadingAloneIsKeptWhenItIsAllThereIs)
{
    // When the only group has a label but no meanings, it is kept with an empty sml div; in the
    // previous test an empty group was dropped because others had content.
    ImportEntry e;
    e.groups = {{u"trạng ngữ by; because of"_s, {}}};
    EXPECT_EQ(BodyHtml(e),
              u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
              u"onClick=\"svover('pos_00');\">trạng ngữ by; because of</a></div>"
              u"<div class=\"info\"><div class=\"sml\"></div></div></div>"_s);
}

// Every outside string passes through escaping: < > & " ' become &lt; &gt; &amp; &quot; &#39;, in
// labels, meanings and both halves of an example.
TEST(BodyHtmlTest, EveryOutsideTextIsEscaped)
{
    ImportEntry e;
    e.groups = {
        {u"<i>n</i>"_s, {{u"a < b & \"c\" 'd'"_s, {{u"<script>x</script>"_s, u"1 > 0"_s}}}}}};
    const QString body = BodyHtml(e);
    EXPECT_TRUE(body.contains(u"&lt;i&gt;n&lt;/i&gt;</a>"_s)) << body.toStdString();
    EXPECT_TRUE(body.contains(u"<p>a &lt; b &amp; &quot;c&quot; &#39;d&#39;</p>"_s));
    EXPECT_TRUE(body.contains(
        u"<div class=\"ex\"><b>&lt;script&gt;x&lt;/script&gt;</b> <span>1 &gt; 0</span></div>"_s));
    // This holds across the whole body, not just at the checked spots.
    EXPECT_FALSE(body.contains(u"<script"_s));
}

TEST(BodyHtmlTest, PlainTextBecomesOneParagraphPerLine)
{
    // Lines are trimmed and blank ones dropped; each kept line becomes an escaped <p>, the
    // paragraphs are joined by "\n", and the whole is wrapped in one sml div. Input holding only
    // whitespace gives an empty string.
    EXPECT_EQ(PlainTextBody(u"quả táo\n\n  <một> loại & trái cây \n"_s),
              u"<div class=\"sml\"><p>quả táo</p>\n<p>&lt;một&gt; loại &amp; trái cây</p></div>"_s);
    EXPECT_EQ(PlainTextBody(u" \n "_s), QString());
    ImportEntry e;
    e.plainText = u"x<y"_s;
    // An entry with only plainText gets the same single-block form through BodyHtml.
    EXPECT_EQ(BodyHtml(e), u"<div class=\"sml\"><p>x&lt;y</p></div>"_s);
}

TEST(BodyHtmlTest, HtmlDefinitionsKeepTheirAllowedMarkupOnly)
{
    // These cases fix the sanitiser's rules. script, style and iframe go with their content, while
    // unknown elements such as marquee are unwrapped and keep their children. Attributes are
    // filtered per element. Addresses keep http(s), mailto, relative and data:image/png forms,
    // trimmed of surrounding whitespace. Values are re-quoted with double quotes, void elements
    // self-close, and entities are normalised. Broken trees are repaired as an HTML5 parser would:
    // tbody is added, mis-nested b/i is split, and li is closed.
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {u"<b>house</b> <i>n</i>"_s, u"<b>house</b> <i>n</i>"_s},
        {u"a<script>alert(1)</script>b"_s, u"ab"_s},
        {u"<SCRIPT src=x.js></SCRIPT>c"_s, u"c"_s},
        {u"<img src=x onerror=\"alert(1)\">"_s, u"<img src=\"x\" />"_s},
        {u"<a href=\"javascript:evil()\">x</a>"_s, u"<a>x</a>"_s},
        {u"<a href=\"bword://house\">house</a>"_s, u"<a>house</a>"_s},
        {u"<A HREF=\"https://vi.wiktionary.org/wiki/nh%C3%A0\" target=_blank>nhà</a>"_s,
         u"<a href=\"https://vi.wiktionary.org/wiki/nh%C3%A0\">nhà</a>"_s},
        {u"<a href=\" mailto:a@b.vn\n\">thư</a>"_s, u"<a href=\"mailto:a@b.vn\">thư</a>"_s},
        {u"someone onclick=x is text"_s, u"someone onclick=x is text"_s},
        {u"<style>p{}</style><iframe src=y></iframe>z"_s, u"z"_s},
        {u"<font color=red face='Times New Roman' size=2 style=\"color:blue\">đỏ</font>"_s,
         u"<font color=\"red\" face=\"Times New Roman\" size=\"2\">đỏ</font>"_s},
        {u"<p style=\"color:red\" class=x dir=ltr lang=vi>đỏ</p>"_s,
         u"<p class=\"x\" dir=\"ltr\" lang=\"vi\">đỏ</p>"_s},
        {u"<marquee>chạy <u>chữ</u></marquee>"_s, u"chạy <u>chữ</u>"_s},
        {u"a &amp; b &lt;c&gt; &quot;d&quot; 'e' &eacute;"_s,
         u"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; é"_s},
        {u"<table><tr><td colspan=2 onclick=x>ô</td></tr></table>"_s,
         u"<table><tbody><tr><td colspan=\"2\">ô</td></tr></tbody></table>"_s},
        {u"<img src=\"data:image/png;base64,iVBORw0K\" alt=\"mèo\" width=20>"_s,
         u"<img src=\"data:image/png;base64,iVBORw0K\" alt=\"mèo\" width=\"20\" />"_s},
        {u"<img src=\"res/cat.png\"><img src=\"//evil.example/x.png\"><img src=\"file:///etc/x\">"_s
         u"<img src=\"/\\\\evil.example/x.png\">"_s,
         u"<img src=\"res/cat.png\" /><img /><img /><img />"_s},
        {u"x<br>y<BR/>z<hr>"_s, u"x<br />y<br />z<hr />"_s},
        {u"<!-- ghi chú -->z<?php x ?>"_s, u"z"_s},
        {u"<b>mở<i>chéo</b>nhau</i>"_s, u"<b>mở<i>chéo</i></b><i>nhau</i>"_s},
        {u"<ul><li>một<li>hai</ul>"_s, u"<ul><li>một</li><li>hai</li></ul>"_s},
    };
    // The same input set as e.html must give the same output through BodyHtml, so the HTML path
    // adds no wrapping of its own.
    for (const auto& c : cases) {
        EXPECT_EQ(SanitizeHtml(c.in), c.out) << c.in.toStdString();
        ImportEntry e;
        e.html = c.in;
        EXPECT_EQ(BodyHtml(e), c.out) << c.in.toStdString();
    }
}

// Filter-evasion vectors (most from the OWASP XSS filter evasion list): none
// may leave code, an event attribute or a script address in what the page
// parses, and the harmless text around them stays.
TEST(BodyHtmlTest, CrossSiteScriptingVectorsLeaveNothingThatRuns)
{
    // kept is text around the vector that must still be readable after sanitising.
    const struct
    {
        QString in;
        QString kept;
    } cases[] = {
        {u"nhà<SCRIPT SRC=http://xss.rocks/xss.js></SCRIPT>"_s, u"nhà"_s},
        {u"nhà<IMG SRC=\"javascript:alert('XSS');\">"_s, u"nhà"_s},
        {u"nhà<IMG SRC=JaVaScRiPt:alert('XSS')>"_s, u"nhà"_s},
        {u"nhà<IMG SRC=`javascript:alert(\"RSnake says, 'XSS'\")`>"_s, u"nhà"_s},
        {u"<a onmouseover=\"alert(document.cookie)\">xxs link</a>"_s, u"xxs link"_s},
        {u"nhà<IMG \"\"\"><SCRIPT>alert(\"XSS\")</SCRIPT>\"\\>"_s, u"nhà"_s},
        {u"nhà<IMG SRC=&#106;&#97;&#118;&#97;&#115;&#99;&#114;&#105;&#112;&#116;&#58;&#97;&#108;"
         u"&#101;&#114;&#116;&#40;&#39;&#88;&#83;&#83;&#39;&#41;>"_s,
         u"nhà"_s},
        {u"nhà<IMG SRC=&#0000106&#0000097&#0000118&#0000097&#0000115&#0000099&#0000114&#0000105"
         u"&#0000112&#0000116&#0000058&#0000097&#0000108&#0000101&#0000114&#0000116>"_s,
         u"nhà"_s},
        {u"nhà<IMG SRC=&#x6A&#x61&#x76&#x61&#x73&#x63&#x72&#x69&#x70&#x74&#x3A&#x61&#x6C&#x65"
         u"&#x72&#x74&#x28&#x27&#x58&#x53&#x53&#x27&#x29>"_s,
         u"nhà"_s},
        {u"nhà<IMG SRC=\"jav\tascript:alert('XSS');\">"_s, u"nhà"_s},
        {u"nhà<IMG SRC=\"jav&#x09;ascript:alert('XSS');\">"_s, u"nhà"_s},
        {u"nhà<IMG SRC=\"jav&#x0A;ascript:alert('XSS');\">"_s, u"nhà"_s},
        {u"nhà<IMG SRC=\" &#14;  javascript:alert('XSS');\">"_s, u"nhà"_s},
        {u"nhà<SCRIPT/XSS SRC=\"http://xss.rocks/xss.js\"></SCRIPT>"_s, u"nhà"_s},
        {u"nhà<BODY onload!#$%&()*~+-_.,:;?@[/|\\]^`=alert(\"XSS\")>"_s, u"nhà"_s},
        {u"nhà<<SCRIPT>alert(\"XSS\");//\\<</SCRIPT>"_s, u"nhà"_s},
        {u"nhà<SCRIPT SRC=http://xss.rocks/xss.js?< B >"_s, u"nhà"_s},
        {u"nhà<iframe src=http://xss.rocks/scriptlet.html <"_s, u"nhà"_s},
        {u"nhà</TITLE><SCRIPT>alert(\"XSS\");</SCRIPT>"_s, u"nhà"_s},
        {u"nhà<INPUT TYPE=\"IMAGE\" SRC=\"javascript:alert('XSS');\">"_s, u"nhà"_s},
        {u"<BODY BACKGROUND=\"javascript:alert('XSS')\">nhà"_s, u"nhà"_s},
        {u"nhà<IMG DYNSRC=\"javascript:alert('XSS')\"><IMG LOWSRC=\"javascript:alert('XSS')\">"_s,
         u"nhà"_s},
        {u"<STYLE>li {list-style-image: url(\"javascript:alert('XSS')\");}</STYLE><UL><LI>XSS</br>"_s,
         u"XSS"_s},
        {u"nhà<svg/onload=alert('XSS')>"_s, u"nhà"_s},
        {u"nhà<LINK REL=\"stylesheet\" HREF=\"http://xss.rocks/xss.css\">"_s, u"nhà"_s},
        {u"nhà<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;url=javascript:alert('XSS');\">"_s,
         u"nhà"_s},
        {u"nhà<META HTTP-EQUIV=\"refresh\" CONTENT=\"0;url=data:text/html base64,"
         u"PHNjcmlwdD5hbGVydCgnWFNTJyk8L3NjcmlwdD4K\">"_s,
         u"nhà"_s},
        {u"nhà<IFRAME SRC=\"javascript:alert('XSS');\"></IFRAME>"_s, u"nhà"_s},
        {u"<TABLE BACKGROUND=\"javascript:alert('XSS')\"><TD>nhà</TD></TABLE>"_s, u"nhà"_s},
        {u"<DIV STYLE=\"background-image: url(javascript:alert('XSS'))\">nhà</DIV>"_s, u"nhà"_s},
        {u"<DIV STYLE=\"width: expression(alert('XSS'));\">nhà</DIV>"_s, u"nhà"_s},
        {u"<p style=\"color:red;\\62 ackground:url(x)\">nhà</p>"_s, u"nhà"_s},
        {u"nhà<BASE HREF=\"javascript:alert('XSS');//\">"_s, u"nhà"_s},
        {u"nhà<OBJECT TYPE=\"text/x-scriptlet\" DATA=\"http://xss.rocks/scriptlet.html\"></OBJECT>"_s,
         u"nhà"_s},
        {u"nhà<EMBED SRC=\"data:image/svg+xml;base64,PHN2Zz4=\" type=\"image/svg+xml\">"_s,
         u"nhà"_s},
        {u"<a href=\"javascript&colon;alert(1)\">nhà</a>"_s, u"nhà"_s},
        {u"<a href=\"&#x6A;avascript:alert(1)\">nhà</a>"_s, u"nhà"_s},
        {u"<a href=\"vbscript:msgbox(1)\">nhà</a>"_s, u"nhà"_s},
        {u"<a href=\"data:text/html,<script>alert(1)</script>\">nhà</a>"_s, u"nhà"_s},
        {u"nhà<img src=\"data:image/svg+xml,<svg onload=alert(1)>\">"_s, u"nhà"_s},
        {u"nhà<img src=\"x\" alt=\"a>b\" onerror=\"alert(1)\">"_s, u"nhà"_s},
        {u"nhà<img/src=\"x\"/onerror=alert(1)>"_s, u"nhà"_s},
        {u"nhà<img src=x onerror=alert(1)"_s, u"nhà"_s},
        {u"<a href=\"http://ok.vn\" title='\">' onclick=alert(1)>nhà</a>"_s, u"nhà"_s},
        {u"nhà<math><mtext><table><mglyph><style><img src=x onerror=alert(1)>"_s, u"nhà"_s},
        {u"nhà<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\">"_s, u"nhà"_s},
        {u"nhà<textarea><img src=x onerror=alert(1)></textarea>"_s, u"nhà"_s},
        {u"<form action=\"javascript:alert(1)\"><button formaction=javascript:alert(1)>nhà</button>"
         u"</form>"_s,
         u"nhà"_s},
        {u"nhà<template><img src=x onerror=alert(1)></template>"_s, u"nhà"_s},
        {u"<div class=pos><a href=\"#pos_00\" onclick=\"alert(1)\">nhà</a></div>"_s, u"nhà"_s},
    };
    // Matches only the exact handler BodyHtml writes for pos_00, with its leading space and
    // case-sensitive onClick. The forged lowercase onclick in the last case is not removed here,
    // so if it survived the sanitiser, Inspect would report it.
    static const QRegularExpression fixedHandler(u" onClick=\"svover\\('pos_00'\\);\""_s);
    for (const auto& c : cases) {
        // The writer's own fold handler is the one event attribute ever written.
        QString out = SanitizeHtml(c.in);
        out.remove(fixedHandler);
        // Judging the re-parsed tree, not the string, catches markup that only turns harmful once
        // parsed, as in the noscript, math and template cases.
        const Reading r = Read(out);
        EXPECT_TRUE(r.problems.isEmpty()) << c.in.toStdString() << "\n -> " << out.toStdString()
                                          << "\n " << r.problems.join(u", "_s).toStdString();
        // The check is on parsed text, so the kept word must survive as visible text, not inside
        // an attribute.
        EXPECT_TRUE(r.text.contains(c.kept)) << c.in.toStdString() << " -> " << out.toStdString();
        // "alert" may appear in the output only as visible text. If it is present in the string
        // but absent from the parsed text, it sits in an attribute or another non-text place.
        EXPECT_FALSE(out.contains(u"alert"_s, Qt::CaseInsensitive) &&
                     !r.text.contains(u"alert"_s, Qt::CaseInsensitive))
            << c.in.toStdString() << " -> " << out.toStdString();
    }
}

// The writer's own bodies are allowed markup through and through, the fold
// handler of the group labels included.
TEST(BodyHtmlTest, BodiesOfTheWriterPassUnchanged)
{
    // Three bodies: one with labelled groups, examples with and without a translation, and text
    // needing escapes; one with an unlabelled group; and one holding only a heading. Each
    // BodyGroup meaning here carries a second string beside its text.
    const QList<QList<BodyGroup>> bodies = {
        {{u"danh từ"_s,
          {{u"Ape"_s, u"thông tục"_s, {{u"a dua theo"_s, u"to ape"_s}, {u"x < y"_s, QString()}}},
           {u"Chime in & \"echo\" 'again'"_s, QString(), {}}}},
         {u"động từ"_s, {{u"To join in"_s, QString(), {}}}}},
        {{QString(), {{u"Sail"_s, QString(), {}}}}, {u"verb"_s, {{u"Go"_s, QString(), {}}}}},
        {{u"trạng ngữ by; because of"_s, {}}},
    };
    for (const QList<BodyGroup>& groups : bodies) {
        const QString body = WriteBody(groups);
        // Sanitising the writer's output must change nothing, its onClick fold handlers included,
        // so the sanitiser must let exactly that handler through.
        EXPECT_EQ(SanitizeHtml(body), body);
        // ReadBody parses a body back into its parts; this checks that the parts also survive
        // sanitising, not only the string.
        EXPECT_EQ(ReadBody(SanitizeHtml(body)), ReadBody(body));
    }
    const QString plain = PlainTextBody(u"quả táo\n<một> loại & trái cây"_s);
    // Plain-text bodies are likewise already within the allowed markup.
    EXPECT_EQ(SanitizeHtml(plain), plain);
}

// A StarDict dictionary of HTML definitions ('h'), imported into a keyed file:
// the stored bodies are the sanitised ones.
TEST(BodyHtmlTest, ImportedStarDictHtmlBodiesAreSanitised)
{
    // sources holds the StarDict files. FixtureBuilder lays out the program folders and supplies
    // the key for the database file.
    QTemporaryDir sources;
    FixtureBuilder fx;
    fx.writeUserFiles();
    // The final "h" marks every definition as HTML, so the import sends it through the sanitiser.
    const QString ifo = WriteStarDict(
        sources.path(), u"html"_s,
        {{"house", "<b>house</b> <font color=\"#0000ff\">ngôi nhà</font><script>alert(1)</script>"
                   "<img src=\"house.png\" onerror=\"alert(1)\">"},
         {"net", "<a href=\"javascript&colon;alert(1)\" onmouseover=alert(1)>mạng</a> "
                 "<a href=\"https://vi.wikipedia.org/\">wiki</a>"},
         {"web", "<meta http-equiv=refresh content=\"0;url=javascript:alert(1)\"><i>mạng nhện</i>"
                 "<img src=x alt=\"a>b\" onerror=alert(1)>"}},
        "h");
    const QString target = fx.dicFolder() + u"html.dic"_s;
    // ConvertDictionary returns the number of entries written; ASSERT stops the test if the import
    // did not write all three.
    ASSERT_EQ(ConvertDictionary(ImportFormat::StarDict, ifo, target, fx.key()), 3);
    TMivoDatabase db;
    db.setFileName(target);
    db.setKey(fx.key());
    const auto body = [&db](const QString& title) {
        return db.QueryValue(u"SELECT body FROM nodes WHERE title = ?"_s, {title});
    };
    // Script and onerror are gone; font with its colour and the relative picture stay, the picture
    // self-closed.
    EXPECT_EQ(body(u"house"_s),
              u"<b>house</b> <font color=\"#0000ff\">ngôi nhà</font><img src=\"house.png\" />"_s);
    // The entity-spelled javascript address and the mouseover handler are dropped, leaving a bare
    // <a>; the https link stays.
    EXPECT_EQ(body(u"net"_s), u"<a>mạng</a> <a href=\"https://vi.wikipedia.org/\">wiki</a>"_s);
    // meta is dropped, and the '>' inside alt is re-escaped as &gt; once attributes are re-quoted.
    EXPECT_EQ(body(u"web"_s), u"<i>mạng nhện</i><img src=\"x\" alt=\"a&gt;b\" />"_s);
}

// The phonetic column holds page text: a transcription from a source is
// stored escaped, as the word editor stores what the user types.
TEST(BodyHtmlTest, ImportedTranscriptionsAreStoredEscaped)
{
    QTemporaryDir sources;
    FixtureBuilder fx;
    fx.writeUserFiles();
    const QString source =
        WriteFile(sources.path() + u"/p.txt"_s, "@house /<img src=x onerror=alert(1)>&/\n- nhà\n\n"
                                                "@tree /tri:/\n- cây\n\n@sky\n- bầu trời\n");
    const QString target = fx.dicFolder() + u"p.dic"_s;
    ASSERT_EQ(ConvertDictionary(ImportFormat::Fvdp, source, target, fx.key()), 3);
    TMivoDatabase db;
    db.setFileName(target);
    db.setKey(fx.key());
    db.Open();
    // The transcription is escaped as text, not sanitised as HTML, so the whole img tag survives
    // as visible characters.
    EXPECT_EQ(db.QueryValue(u"SELECT phonetic FROM nodes WHERE title = 'house'"_s),
              u"&lt;img src=x onerror=alert(1)&gt;&amp;"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT phonetic FROM nodes WHERE title = 'tree'"_s), u"tri:"_s);
    // A missing transcription is stored as NULL, not as an empty string; "IS NULL" reads back as
    // "1".
    EXPECT_EQ(db.QueryValue(u"SELECT phonetic IS NULL FROM nodes WHERE title = 'sky'"_s), u"1"_s);
}

namespace {

TEST(BodyHtmlTest, MdictEntryLinksBecomeWordCommandsOfTheirDictionary)
{
    // Builds the expected attribute pair: a void href plus an onclick holding the word's page
    // command for the named dictionary, loaded from memory, escaped for a double-quoted attribute.
    auto link = [](const QString& word) -> QString {
        return u" href=\"javascript:void(0);\" onclick=\""_s +
               ShowUrlInAttribute(
                   FormatPageCommand(WordCommand(word, u"Từ điển"_s, WordLoad::FromMemory)), u'"') +
               u'"';
    };
    const struct
    {
        QString html;
        QString expected;
    } cases[] = {
        {u"<a href=\"entry://alpha\">a</a>"_s, u"<a"_s + link(u"alpha"_s) + u">a</a>"_s},
        {u"<a href=\"ENTRY://a%20b%C3%A1#sense2\">x</a>"_s,
         u"<a"_s + link(u"a bá"_s) + u">x</a>"_s},
        // Quotes and script in the word stay inside the command's string.
        {u"<a href=\"entry://x&quot;);alert(1);(&quot;\">x</a>"_s,
         u"<a"_s + link(u"x\");alert(1);(\""_s) + u">x</a>"_s},
        {u"<a href=\"entry://#sense2\" class=\"k\">x</a>"_s,
         u"<a href=\"#sense2\" class=\"k\">x</a>"_s},
        // A word that cannot travel in a command, or no word: no address.
        {u"<a href=\"entry://a|b\">x</a>"_s, u"<a>x</a>"_s},
        {u"<a href=\"entry://\">x</a>"_s, u"<a>x</a>"_s},
    };
    for (const auto& c : cases) {
        const QString out = SanitizeHtml(c.html, u"Từ điển"_s);
        EXPECT_EQ(out, c.expected) << c.html.toStdString();
        // The one event attribute is the sanitiser's call with a command
        // that reads back as the word.
        EXPECT_FALSE(out.contains(u"alert(1)\""_s)) << out.toStdString();
    }
    // Without a dictionary an entry link is an address like any other not allowed.
    EXPECT_EQ(SanitizeHtml(u"<a href=\"entry://alpha\">a</a>"_s), u"<a>a</a>"_s);
}

TEST(BodyHtmlTest, MdictPicturesStyleSheetsAndSoundsPointIntoTheDictionary)
{
    const QString dict = u"Từ điển"_s;
    // The expected sound command plays the resource whose key is the dictionary name plus the
    // decoded path, so "a%20b" is read as "a b".
    const QString sound =
        ShowUrlInAttribute(FormatPageCommand(KeywordCommand(PageCommandKind::PlayResource,
                                                            dict + u"/sounds/a b.mp3"_s)),
                           u'"');
    const struct
    {
        QString html;
        QString expected;
    } cases[] = {
        {u"<img src=\"Dot.PNG\" alt=\"d\">"_s,
         u"<img src=\""_s + ResourceUrl(dict, u"dot.png"_s) + u"\" alt=\"d\" />"_s},
        {u"<img src=\"file://img\\x.jpg\">"_s,
         u"<img src=\""_s + ResourceUrl(dict, u"img/x.jpg"_s) + u"\" />"_s},
        // Out of the resources, or somewhere else altogether: no picture.
        {u"<img src=\"../x.png\">"_s, u"<img />"_s},
        {u"<img src=\"http://example.com/x.png\">"_s, u"<img />"_s},
        {u"<img src=\"//example.com/x.png\">"_s, u"<img />"_s},
        {u"<link rel=\"stylesheet\" type=\"text/css\" href=\"oald.css\">"_s,
         u"<link rel=\"stylesheet\" href=\""_s + ResourceUrl(dict, u"oald.css"_s) + u"\" />"_s},
        {u"<link rel=\"stylesheet\" href=\"http://example.com/x.css\">"_s, QString()},
        {u"<link rel=\"import\" href=\"x.css\">"_s, QString()},
        {u"<link rel=\"stylesheet\" href=\"x.js\">"_s, QString()},
        {u"<a href=\"sound://sounds/a%20b.mp3\">♪</a>"_s,
         u"<a href=\"javascript:void(0);\" onclick=\""_s + sound + u"\">♪</a>"_s},
        {u"<a href=\"sound://../x.mp3\">♪</a>"_s, u"<a>♪</a>"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeHtml(c.html, dict), c.expected) << c.html.toStdString();
    // The picture address names the dictionary and the resource.
    QString name;
    QString key;
    // ResourceUrl and ParseResourceUrl must round-trip, giving back the same dictionary name and
    // resource key.
    ASSERT_TRUE(ParseResourceUrl(QUrl(ResourceUrl(dict, u"img/x.jpg"_s)), name, key));
    EXPECT_EQ(name, dict);
    EXPECT_EQ(key, u"img/x.jpg"_s);
    // Without a dictionary none of this is written.
    EXPECT_EQ(SanitizeHtml(u"<link rel=\"stylesheet\" href=\"oald.css\"><a "
                           u"href=\"sound://a.mp3\">♪</a>"_s),
              u"<a>♪</a>"_s);
}

TEST(BodyHtmlTest, DictionaryStyleSheetsStayWithinTheirResources)
{
    // Style-sheet rules: url() is re-quoted with double quotes, and remote, protocol-relative,
    // file or escape-spelled schemes are emptied while data: stays. @import is removed up to its
    // ';', and comments are removed. Escapes stay inside strings, but outside them the backslash
    // and the character after it go, so "u\72l" becomes "u2l".
    const struct
    {
        QString css;
        QString expected;
    } cases[] = {
        {u"p.x { color: red; }"_s, u"p.x { color: red; }"_s},
        {u"b { background: url(img/x.png) }"_s, u"b { background: url(\"img/x.png\") }"_s},
        {u"b { background: URL( 'a b.png' ) }"_s, u"b { background: url(\"a b.png\") }"_s},
        {u"b { background: url(\"data:image/png;base64,AAAA\") }"_s,
         u"b { background: url(\"data:image/png;base64,AAAA\") }"_s},
        {u"b { background: url('http://example.com/x.png') }"_s, u"b { background: url() }"_s},
        {u"b { background: url(//example.com/x.png) }"_s, u"b { background: url() }"_s},
        {u"b { background: url(file:///etc/passwd) }"_s, u"b { background: url() }"_s},
        // An escape inside the address spells a scheme all the same.
        {u"b { background: url(\"\\68ttp://example.com/\") }"_s, u"b { background: url() }"_s},
        {u"@import url(other.css); p {}"_s, u" p {}"_s},
        {u"@IMPORT \"http://example.com/x.css\"; p {}"_s, u" p {}"_s},
        {u"/* url(http://example.com) */p {}"_s, u"p {}"_s},
        // Strings keep their escapes unless they hold another address.
        {u"li:before { content: \"\\2022\" }"_s, u"li:before { content: \"\\2022\" }"_s},
        {u"b { background-image: image-set(\"http://example.com/a.png\" 1x) }"_s,
         u"b { background-image: image-set(\"\" 1x) }"_s},
        // Outside strings an escape could spell url( or @import: escapes go.
        {u"b { background: u\\72l(http://example.com/) }"_s,
         u"b { background: u2l(http://example.com/) }"_s},
        {u"@\\69mport \"x.css\";"_s, u"@9mport \"x.css\";"_s},
        // Text with a colon is no address.
        {u"p:before { content: \"Ví dụ: \" }"_s, u"p:before { content: \"Ví dụ: \" }"_s},
    };
    // Each case gives the whole sheet and compares the whole result, so surrounding text and
    // spacing must also come through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeStyleSheet(c.css), c.expected) << c.css.toStdString();
}

} // namespace
