/*
 * Checks the markup BuildBody gives each part-of-speech group. Each group becomes a collapsible
 * block with an id of pos_ plus a two-digit index from 00. A meaning shows its hint in italic
 * parentheses. An example is HTML-escaped, with an empty span where there is no translation.
 */
#include "bodyMarkup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo::english;

TEST(BodyMarkup, GroupsAreNumberedFromZeroWithMeaningsAndExamples)
{
    const QList<PosGroup> groups = {
        {u"danh từ"_s, {{u"nước"_s, u"clear liquid"_s, {}}}},
        {u"động từ"_s, {{u"tưới"_s, QString(), {{u"water the <plants>"_s, QString()}}}}},
    };
    const QString expected =
        u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
        u"onClick=\"svover('pos_00');\">danh từ</a></div><div class=\"info\"><div class=\"sml\">"
        u"<p>nước <i>(clear liquid)</i></p></div></div></div>"
        u"<div class=\"svover\" id=\"pos_01\"><div class=\"pos\"><a href=\"#pos_01\" "
        u"onClick=\"svover('pos_01');\">động từ</a></div><div class=\"info\"><div class=\"sml\">"
        u"<p>tưới</p><div class=\"ex\"><b>water the &lt;plants&gt;</b> <span></span></div>"
        u"</div></div></div>"_s;
    EXPECT_EQ(BuildBody(groups), expected);
}

// A group without meanings is left out entirely and the next group takes pos_00.
TEST(BodyMarkup, EmptyGroupsTakeNoNumber)
{
    const QString body = BuildBody({{u"danh từ"_s, {}}, {u"tính từ"_s, {{u"vui"_s, {}, {}}}}});
    EXPECT_TRUE(body.startsWith(u"<div class=\"svover\" id=\"pos_00\">"_s));
    EXPECT_TRUE(body.contains(u"tính từ"_s));
    EXPECT_FALSE(body.contains(u"danh từ"_s));
}
