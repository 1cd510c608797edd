#include "import/bodyHtml.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace Qt::StringLiterals;

TEST(BodyHtmlTest, GroupsAreNumberedFromZeroWithMeaningsAndExamples)
{
    ImportEntry e;
    e.headword = u"a dua"_s;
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
    ImportEntry e;
    e.groups = {{u"trạng ngữ by; because of"_s, {}}};
    EXPECT_EQ(BodyHtml(e),
              u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
              u"onClick=\"svover('pos_00');\">trạng ngữ by; because of</a></div>"
              u"<div class=\"info\"><div class=\"sml\"></div></div></div>"_s);
}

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
    EXPECT_FALSE(body.contains(u"<script"_s));
}

TEST(BodyHtmlTest, PlainTextBecomesOneParagraphPerLine)
{
    EXPECT_EQ(PlainTextBody(u"quả táo\n\n  <một> loại & trái cây \n"_s),
              u"<div class=\"sml\"><p>quả táo</p>\n<p>&lt;một&gt; loại &amp; trái cây</p></div>"_s);
    EXPECT_EQ(PlainTextBody(u" \n "_s), QString());
    ImportEntry e;
    e.plainText = u"x<y"_s;
    EXPECT_EQ(BodyHtml(e), u"<div class=\"sml\"><p>x&lt;y</p></div>"_s);
}

TEST(BodyHtmlTest, HtmlDefinitionsLoseOnlyWhatRunsCode)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {u"<b>house</b> <i>n</i>"_s, u"<b>house</b> <i>n</i>"_s},
        {u"a<script>alert(1)</script>b"_s, u"ab"_s},
        {u"<SCRIPT src=x.js></SCRIPT>c"_s, u"c"_s},
        {u"<img src=x onerror=\"alert(1)\">"_s, u"<img src=x>"_s},
        {u"<a href=\"javascript:evil()\">x</a>"_s, u"<a href=\"#evil()\">x</a>"_s},
        {u"someone onclick=x is text"_s, u"someone onclick=x is text"_s},
        {u"<style>p{}</style><iframe src=y></iframe>z"_s, u"z"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SanitizeHtml(c.in), c.out) << c.in.toStdString();
        ImportEntry e;
        e.html = c.in;
        EXPECT_EQ(BodyHtml(e), c.out);
    }
}
