/*
 * Checks that WordFamilyLines writes one bold-labelled line per non-empty form, in n, adj, v, adv
 * order.
 */
#include "render/wordFamilyLines.h"
#include "renderTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

TEST(WordFamilyLinesTest, OneBoldLabelPerFormTheFamilyHas)
{
    const struct
    {
        WordFamilyRow family;
        QString lines;
    } cases[] = {
        {{.n = u"growth"_s, .adj = u"growing"_s, .v = u"grow"_s, .adv = u"growingly"_s},
         u"<b>n: </b>growth<br /><b>adj: </b>growing<br /><b>v: </b>grow"
         u"<br /><b>adv: </b>growingly"_s},
        {{.v = u"act"_s, .adv = u"actively"_s}, u"<br /><b>v: </b>act<br /><b>adv: </b>actively"_s},
        {{.n = u"kindness"_s}, u"<b>n: </b>kindness"_s},
        {{}, QString()},
    };
    // Every label after n is prefixed with <br />, so a family without n starts with a break, and
    // an empty family gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(WordFamilyLines(c.family), c.lines);
}

} // namespace
} // namespace mivo
