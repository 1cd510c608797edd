/*
 * Tests the helpers that shrink a dictionary body's HTML. SummarizeMeanings splits the body at <p>
 * paragraphs: in mode 1 it numbers them with green superscripts joined by spacer spans, and in
 * other modes it returns only the first. FirstExample, PartOfSpeechAbbreviation, BarePhonetic,
 * PhoneticSpan and LineBreaksToHtml each get tables of cases. Expected output is built from
 * kNumberOpen and kSeparator, so these must match the markup the code emits.
 */
#include "renderTestSupport.h"

#include "render/bodyMarkup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

const QString kNumberOpen = u"<sup style=\"font-size:80%; color:#008000\">"_s;
const QString kSeparator = u"<span style=\"width: 20px;\"> </span>"_s;

// numbered(3, "m3") gives kNumberOpen + "3</sup>m3".
QString numbered(int n, const QString& text)
{
    return kNumberOpen + QString::number(n) + u"</sup>"_s + text;
}

// meanings(2) gives <div class="sml"><p>m1</p><p>m2</p></div>.
QString meanings(int count)
{
    QString body = u"<div class=\"sml\">"_s;
    for (int i = 1; i <= count; ++i)
        body += u"<p>m"_s + QString::number(i) + u"</p>"_s;
    return body + u"</div>"_s;
}

// Seven meanings are cut to six followed by "...", with separators only between them; six meanings
// also get the "...", so the ellipsis appears once the count reaches six.
TEST(SummarizeMeanings, ListsAtMostSixMeaningsThenEllipsis)
{
    QString expected;
    for (int i = 1; i <= 6; ++i) {
        expected += numbered(i, u"m"_s + QString::number(i));
        if (i < 6)
            expected += kSeparator;
    }
    EXPECT_EQ(SummarizeMeanings(meanings(7), 1), expected + u"..."_s);
    // Six meanings reach the limit as well.
    EXPECT_EQ(SummarizeMeanings(meanings(6), 1), expected + u"..."_s);
}

TEST(SummarizeMeanings, SeparatorFollowsSplitPositionNotNextMeaning)
{
    // The last piece "<p>x" has no "</p>": it is empty but still a position, so
    // the list ends with a separator.
    const QString body = u"<p>one</p><p><i>two</i> </p><p>x"_s;
    EXPECT_EQ(SummarizeMeanings(body, 1),
              numbered(1, u"one"_s) + kSeparator + numbered(2, u"two"_s) + kSeparator);
    // The last real item gets no separator.
    EXPECT_EQ(SummarizeMeanings(u"<p>a</p><p>b</p>"_s, 1),
              numbered(1, u"a"_s) + kSeparator + numbered(2, u"b"_s));
}

TEST(SummarizeMeanings, OtherModesGiveTheFirstMeaning)
{
    // Mode 2 skips the lead text and the blank paragraph and strips tags, so "<b>first</b>
    // meaning" becomes "first meaning"; mode 0 turns &nbsp; into a space and keeps the outer
    // spaces.
    EXPECT_EQ(SummarizeMeanings(u"lead<p> </p><p><b>first</b> meaning</p><p>second</p>"_s, 2),
              u"first meaning"_s);
    EXPECT_EQ(SummarizeMeanings(u"<p>&nbsp;x&nbsp;</p>"_s, 0), u" x "_s);
}

TEST(SummarizeMeanings, NoMeaningsGiveTheTrimmedBody)
{
    struct Case
    {
        QString body;
        QString expected;
    };
    // When no paragraph has text, the trimmed body comes back with only &nbsp; decoded; an
    // unclosed <p> counts as no meaning, and a null body stays null.
    const Case cases[] = {
        {u"  <div class=\"ex\">a&nbsp;b</div> \n"_s, u"<div class=\"ex\">a b</div>"_s},
        {u" <p></p><p>  </p>"_s, u"<p></p><p>  </p>"_s},
        {u"<p>no close"_s, u"<p>no close"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummarizeMeanings(c.body, 1), c.expected) << c.body.toStdString();
        EXPECT_EQ(SummarizeMeanings(c.body, 2), c.expected) << c.body.toStdString();
    }
}

TEST(SummarizeMeanings, NbspMeaningCountsAndShowsAsSpace)
{
    // A paragraph holding only &nbsp; counts as a meaning, though whitespace-only paragraphs above
    // do not.
    EXPECT_EQ(SummarizeMeanings(u"<p>&nbsp;</p><p>b</p>"_s, 1),
              numbered(1, u" "_s) + kSeparator + numbered(2, u"b"_s));
}

TEST(FirstExample, TakesTheFirstDictionaryExample)
{
    struct Case
    {
        QString body;
        QString expected;
    };
    // The first div.ex gives the text of its b element and its span, with tags removed, whitespace
    // collapsed and the ends trimmed; later examples are ignored. A missing b element or a missing
    // closing div gives null.
    const Case cases[] = {
        {u"<div class=\"sml\"><p>nhà</p><div class=\"ex\"><b>a big house</b> "
         u"<span>một ngôi nhà lớn</span></div><div class=\"ex\"><b>2</b> <span>3</span></div></div>"_s,
         u"a big house một ngôi nhà lớn"_s},
        {u"<div class=\"ex\"><b> x <i>y</i></b>-<span>z </span></div>"_s, u"x y-z"_s},
        // Spreadsheet examples have no b element.
        {u"<div class=\"ex\">plain example line</div>"_s, QString()},
        {u"<div class=\"ex\"><b>never closed</b><span>t</span>"_s, QString()},
        {u"nothing here"_s, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstExample(c.body), c.expected) << c.body.toStdString();
}

TEST(PartOfSpeechAbbreviation, ReadsTheFirstGroupLabel)
{
    const auto group = [](const QString& number, const QString& label) -> QString {
        return u"<div class=\"svover\" id=\"pos_"_s + number +
               u"\"><div class=\"pos\"><a href=\"#pos_"_s + number +
               u"\" onClick=\"svover('pos_"_s + number + u"');\">"_s + label +
               u"</a></div><div class=\"info\"></div></div>"_s;
    };
    struct Case
    {
        QString body;
        QString expected;
    };
    // Only the pos_00 group counts. Its label is trimmed and must match exactly, so "Tính từ" and
    // "giới từ" give nothing, while all three verb labels give "v.". A bare anchor without the
    // group div gives nothing.
    const Case cases[] = {
        {group(u"00"_s, u"tính từ"_s), u"adj."_s},
        {group(u"00"_s, u" danh từ "_s), u"n."_s},
        {group(u"00"_s, u"phó từ"_s), u"adv."_s},
        {group(u"00"_s, u"ngoại động từ"_s), u"v."_s},
        {group(u"00"_s, u"động từ"_s), u"v."_s},
        {group(u"00"_s, u"nội động từ"_s), u"v."_s},
        {group(u"00"_s, u"trạng từ"_s), u"adv."_s},
        {group(u"00"_s, u"Tính từ"_s), QString()},
        {group(u"00"_s, u"giới từ"_s), QString()},
        {group(u"01"_s, u"tính từ"_s), QString()},
        {group(u"00"_s, u"danh từ"_s) + group(u"01"_s, u"tính từ"_s), u"n."_s},
        {u"<a href=\"#pos_00\" onClick=\"svover('pos_00');\">tính từ</a>"_s, QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartOfSpeechAbbreviation(c.body), c.expected) << c.body.toStdString();
}

TEST(PhoneticSpan, OneSlashStyleForEverySource)
{
    struct Case
    {
        QString stored;
        QString bare;
    };
    // Surrounding spaces, brackets and slashes are peeled off even when nested, as in "[
    // /tə'meitou/ ]"; a lone "/" stays as it is, and whitespace alone gives null.
    const Case cases[] = {
        {u" haʊs"_s, u"haʊs"_s},
        {u"[haʊs]"_s, u"haʊs"_s},
        {u"/ˈbjuːtɪfəl/"_s, u"ˈbjuːtɪfəl"_s},
        {u"[ /tə'meitou/ ]"_s, u"tə'meitou"_s},
        {u"/"_s, u"/"_s},
        {u"   "_s, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarePhonetic(c.stored), c.bare) << c.stored.toStdString();
    EXPECT_EQ(PhoneticSpan(u"haʊs"_s),
              u"<span title=\"Phiên âm\" class=\"phonetic\">/haʊs/</span>"_s);
    EXPECT_EQ(PhoneticSpan(u"   "_s), QString());
    EXPECT_EQ(PhoneticSpan(QString()), QString());
}

TEST(LineBreaksToHtml, TurnsEveryCrLfPair)
{
    // Only a CR LF pair becomes <br />; a lone \n or \r is left untouched.
    EXPECT_EQ(LineBreaksToHtml(u"la la\r\nlá\r\n\r\nend\nkeep\rkeep"_s),
              u"la la<br />lá<br /><br />end\nkeep\rkeep"_s);
}

} // namespace
