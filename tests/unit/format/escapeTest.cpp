/*
 * Checks HtmlEscape and JsStringEscape against a table of inputs with both expected forms, then
 * sweeps every ASCII character to confirm that no character able to end an attribute, a string or
 * an element survives.
 */
#include "qStringPrinter.h"

#include "format/escape.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// One input with its expected HTML and script forms, kept as UTF-16 literals so Vietnamese letters
// and U+2028 need no conversion.
struct EscapeCase
{
    const char16_t* input;
    const char16_t* html;
    const char16_t* script;
};

// Ordinary words (also Vietnamese ones) pass unchanged; every character that
// could end text, an attribute, a string or a script element is rewritten.
const EscapeCase kCases[] = {
    {u"house", u"house", u"house"},
    {u"người ta", u"người ta", u"người ta"},
    {u"", u"", u""},
    {u"rock'n'roll", u"rock&#39;n&#39;roll", u"rock\\'n\\'roll"},
    {u"a \"b\"", u"a &quot;b&quot;", u"a \\\"b\\\""},
    {u"<b>&amp;</b>", u"&lt;b&gt;&amp;amp;&lt;/b&gt;",
     u"\\u003cb\\u003e\\u0026amp;\\u003c/b\\u003e"},
    {u"back\\slash", u"back\\slash", u"back\\\\slash"},
    {u"line\r\nbreak\ttab", u"line\r\nbreak\ttab", u"line\\r\\nbreak\\u0009tab"},
    {u"x\u2028y\u2029z", u"x\u2028y\u2029z", u"x\\u2028y\\u2029z"},
    {u"</script><script>alert(1)</script>", u"&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;",
     u"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e"},
};

TEST(Escape, HtmlAndScriptForms)
{
    for (const EscapeCase& c : kCases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(HtmlEscape(input), QString::fromUtf16(c.html)) << input.toStdString();
        EXPECT_EQ(JsStringEscape(input), QString::fromUtf16(c.script)) << input.toStdString();
    }
}

TEST(Escape, ScriptFormLeavesNoCharacterThatEndsAStringOrElement)
{
    QString all;
    // Builds all 128 code points from 0 to 0x7F into one string.
    for (char16_t u = 0; u < 0x80; ++u)
        all += QChar(u);
    const QString escaped = JsStringEscape(all);
    // No break, < > & left; every quote is preceded by a backslash.
    for (const QChar c : {u'\n', u'\r', u'<', u'>', u'&'})
        EXPECT_FALSE(escaped.contains(c)) << int(c.unicode());
    // A quote at index 0 could have no backslash before it, so ASSERT_GT stops the test before
    // escaped[i - 1] is read.
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == u'\'' || escaped[i] == u'"') {
            ASSERT_GT(i, 0);
            EXPECT_EQ(escaped[i - 1], u'\\') << i;
        }
    }
    const QString html = HtmlEscape(all);
    // '&' is not checked here, because the escaped form of '&' itself contains '&'.
    for (const QChar c : {u'\'', u'"', u'<', u'>'})
        EXPECT_FALSE(html.contains(c)) << int(c.unicode());
}

} // namespace
