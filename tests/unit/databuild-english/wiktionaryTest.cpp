/*
 * Checks the parser for lines of an English–Vietnamese Wiktionary list and the part-of-speech
 * labels. ParseWiktionaryLine fills a WiktionaryGloss from a line shaped as headword, a tag in
 * braces, an optional sense in parentheses, two colons, then comma-separated translations, and
 * returns false for lines it skips. The same gloss object is reused across calls in the rejection
 * test. PartOfSpeechLabel maps a short tag to a Vietnamese name, with a single fallback name for
 * tags it does not know.
 */
#include "wiktionary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo::english;

TEST(WiktionaryLine, ParsesHeadwordTagSenseAndTranslations)
{
    struct Case
    {
        QString line;
        QString headword, pos, sense, translations;
    };
    // Each case shows one cleanup of the translation text. The sense keeps its inner parentheses.
    // Gender marks in braces and bracketed references are dropped, and spaces before commas close
    // up. Slash-enclosed notes are dropped, except a lone Vietnamese word between slashes, which
    // comes out in parentheses.
    const Case cases[] = {
        {u"abandon {v} (to give up) :: bỏ, từ bỏ"_s, u"abandon"_s, u"v"_s, u"to give up"_s,
         u"bỏ, từ bỏ"_s},
        {u"abate {v} :: làm cùn"_s, u"abate"_s, u"v"_s, QString(), u"làm cùn"_s},
        {u"abaft {adv} ((nautical) on the aft side) :: ở phía sau bánh lái , gần phía bánh lái"_s,
         u"abaft"_s, u"adv"_s, u"(nautical) on the aft side"_s,
         u"ở phía sau bánh lái, gần phía bánh lái"_s},
        {u"kiss me {phrase} (kiss me) :: hôn tôi, hôn em {f}, hôn anh {m}"_s, u"kiss me"_s,
         u"phrase"_s, u"kiss me"_s, u"hôn tôi, hôn em, hôn anh"_s},
        {u"kelvin {n} (SI temperature unit) :: kenvin [http:gkws0.example/td?word=kelvin&db=ev]"_s,
         u"kelvin"_s, u"n"_s, u"SI temperature unit"_s, u"kenvin"_s},
        // Han characters go; editors' notes go, a Vietnamese optional word stays.
        {u"ability {n} (quality of being able) :: năng lực (能力)"_s, u"ability"_s, u"n"_s,
         u"quality of being able"_s, u"năng lực"_s},
        {u"Africa {prop} (continent) :: Châu Phi (洲非), Phi Châu (非洲)"_s, u"Africa"_s, u"prop"_s,
         u"continent"_s, u"Châu Phi, Phi Châu"_s},
        {u"off {adv} :: đi, ra /see individual verb for which translation to use/"_s, u"off"_s,
         u"adv"_s, QString(), u"đi, ra"_s},
        {u"abate {v} (to reduce) :: làm dịu đi, /làm/ giảm bớt"_s, u"abate"_s, u"v"_s,
         u"to reduce"_s, u"làm dịu đi, (làm) giảm bớt"_s},
        {u"April {prop} (month) :: tháng tư /月四, 月4/"_s, u"April"_s, u"prop"_s, u"month"_s,
         u"tháng tư"_s},
        {u"about to {phrase} (imminence) :: sắp sửa /\U00022BDB\U00022BE2/"_s, u"about to"_s,
         u"phrase"_s, u"imminence"_s, u"sắp sửa"_s},
    };
    for (const Case& c : cases) {
        WiktionaryGloss g;
        // ASSERT ends the test at the first rejected line, so the field checks below never read a
        // gloss left over from a failed parse.
        ASSERT_TRUE(ParseWiktionaryLine(c.line, g)) << c.line.toStdString();
        EXPECT_EQ(g.headword, c.headword);
        EXPECT_EQ(g.pos, c.pos);
        EXPECT_EQ(g.sense, c.sense);
        EXPECT_EQ(g.translations, c.translations);
    }
}

TEST(WiktionaryLine, SkipsCommentsAndMalformedLines)
{
    WiktionaryGloss g;
    // Rejected inputs: a hash comment, an empty line, no double-colon separator, no brace tag
    // before the separator, and nothing after the separator.
    for (const QString& line : {u"# License :: CC BY-SA"_s, u""_s, u"no separator {n} here"_s,
                                u"missing tag :: text"_s, u"empty {n} (gloss) :: "_s})
        EXPECT_FALSE(ParseWiktionaryLine(line, g)) << line.toStdString();
}

TEST(WiktionaryLabels, MapsTagsToVietnameseNames)
{
    EXPECT_EQ(PartOfSpeechLabel(u"n"_s), u"danh từ"_s);
    EXPECT_EQ(PartOfSpeechLabel(u"v"_s), u"động từ"_s);
    EXPECT_EQ(PartOfSpeechLabel(u"adj"_s), u"tính từ"_s);
    EXPECT_EQ(PartOfSpeechLabel(u"adv"_s), u"phó từ"_s);
    // Only the first two characters are pinned for the proper-noun tag, so its label may carry
    // more text after them.
    EXPECT_EQ(PartOfSpeechLabel(u"prop"_s).left(2), u"da"_s);
    EXPECT_EQ(PartOfSpeechLabel(u"unknown-tag"_s), u"khác"_s);
}
