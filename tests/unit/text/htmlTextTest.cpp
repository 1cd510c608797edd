/*
 * Table-driven checks of the two HTML helpers. Each case pairs markup with the exact text
 * expected, and the two are compared as std::u16string so that a failure shows both strings in
 * full.
 */
#include "text/htmlText.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char16_t* html;
    const char16_t* text;
};

TEST(HtmlToPlainText, BreaksLinesWhereTheMarkupDoes)
{
    // These rows show the rules: a block end or a br tag in any case gives a newline, runs of
    // whitespace shrink to one space and are trimmed, style and script bodies vanish, nbsp becomes
    // a plain space, and blocks that are empty or hold only spaces give an empty result.
    const Case cases[] = {
        {u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\">danh "
         u"từ</a></div>"
         u"<div class=\"info\"><div class=\"sml\"><p>ngôi nhà</p><div class=\"ex\"><b>a big "
         u"house</b> "
         u"<span>một ngôi nhà lớn</span></div></div></div></div>",
         u"danh từ\nngôi nhà\na big house một ngôi nhà lớn"},
        {u"one<br />two<BR>three<br/>", u"one\ntwo\nthree"},
        {u"  spaced \r\n  out\n text ", u"spaced out text"},
        {u"<style>sup {color: blue;}</style><sup>16</sup>For God", u"16For God"},
        {u"<script>alert(1)</script>safe", u"safe"},
        {u"<p></p><p>  </p>", u""},
        {u"a&nbsp;b", u"a b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlToPlainText(QString::fromUtf16(c.html)).toStdU16String(),
                  std::u16string(c.text))
            << QString::fromUtf16(c.html).toStdString();
    }
}

TEST(DecodeHtmlEntities, DecodesKnownReferencesOnly)
{
    // The last two rows pass through unchanged: unknown names, a lone ampersand, a surrogate code
    // point, code point zero, and an ampersand with a far-off semicolon are all kept as written.
    const Case cases[] = {
        {u"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&apos;", u"a & b <c> \"d\" 'e'"},
        {u"&#x1EA1;&#7841;", u"ạạ"},
        {u"&unknown; & alone; &#xD800; &#0;", u"&unknown; & alone; &#xD800; &#0;"},
        {u"fish & chips and a far ; away", u"fish & chips and a far ; away"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeHtmlEntities(QString::fromUtf16(c.html)).toStdU16String(),
                  std::u16string(c.text));
    }
}

} // namespace
