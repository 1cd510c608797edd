/*
 * Exercises how dictionary bodies are written and read. WriteBody turns groups of labelled
 * meanings (text, hint, examples) into HTML blocks numbered pos_00, pos_01…, and ReadBody parses
 * that same shape back, returning nothing for other markup. BodyPlainText flattens any body to
 * lines of text, and VietnamesePartOfSpeech renames English word classes. The PrintTo overload
 * lets gtest show group lists in failure messages.
 */
#include "qStringPrinter.h"

#include "format/bodyWriter.h"
#include "format/partOfSpeech.h"
#include "render/bodyMarkup.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace mivo {

// Prints groups as [label {text (hint) <sentence / translation>}]. It sits in namespace mivo so
// gtest finds it by argument-dependent lookup.
void PrintTo(const QList<BodyGroup>& groups, std::ostream* os)
{
    for (const BodyGroup& g : groups) {
        *os << "[" << g.label.toStdString();
        for (const BodyMeaning& m : g.meanings) {
            *os << " {" << m.text.toStdString() << " (" << m.hint.toStdString() << ")";
            for (const BodyExample& e : m.examples)
                *os << " <" << e.sentence.toStdString() << " / " << e.translation.toStdString()
                    << ">";
            *os << "}";
        }
        *os << "]";
    }
}

} // namespace mivo

using namespace mivo;

namespace {

// Each group becomes a block whose id, anchor and onClick all use a two-digit index. A hint is
// appended as <i>(hint)</i>, and an example puts the escaped sentence in <b> and its translation
// in a <span> that stays even when empty.
TEST(BodyWriter, GroupsAreNumberedFromZeroWithMeaningsAndExamples)
{
    const QList<BodyGroup> groups = {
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
    EXPECT_EQ(WriteBody(groups), expected);
}

// A meaningless group placed before another is left out entirely and takes no index, so the
// following group is pos_00.
TEST(BodyWriter, EmptyGroupsTakeNoNumber)
{
    const QString body = WriteBody({{u"danh từ"_s, {}}, {u"tính từ"_s, {{u"vui"_s, {}, {}}}}});
    EXPECT_TRUE(body.startsWith(u"<div class=\"svover\" id=\"pos_00\">"_s));
    EXPECT_TRUE(body.contains(u"tính từ"_s));
    EXPECT_FALSE(body.contains(u"danh từ"_s));
}

// All meanings of a group share its one block, examples after their meaning; a
// meaning without text adds its examples only.
TEST(BodyWriter, OneBlockPerGroup)
{
    const QList<BodyGroup> groups = {
        {u"danh từ"_s,
         {{u"ngôi nhà"_s, QString(), {{u"a big house"_s, u"một ngôi nhà lớn"_s}}},
          {u"chỗ ở"_s, QString(), {}},
          {QString(), QString(), {{u"at home"_s, QString()}}}}},
    };
    const QString body = WriteBody(groups);
    // Three meanings still share one "sml" block; the third has no text, so only its example
    // follows "chỗ ở".
    EXPECT_EQ(body.count(u"<div class=\"sml\">"_s), 1);
    EXPECT_TRUE(body.contains(u"<div class=\"info\"><div class=\"sml\"><p>ngôi nhà</p>"
                              u"<div class=\"ex\"><b>a big house</b> <span>một ngôi nhà lớn</span>"
                              u"</div><p>chỗ ở</p><div class=\"ex\"><b>at home</b> <span></span>"
                              u"</div></div></div></div>"_s))
        << body.toStdString();
}

// The same rule applies to label, text, hint, sentence and translation: surrounding spaces are
// trimmed and <, &, " and ' become entities.
TEST(BodyWriter, OneEscapingRuleForEveryText)
{
    const QString nasty = u" a < b & \"c\" 'd' "_s;
    const QString escaped = u"a &lt; b &amp; &quot;c&quot; &#39;d&#39;"_s;
    const QString body = WriteBody({{nasty, {{nasty, nasty, {{nasty, nasty}}}}}});
    EXPECT_TRUE(body.contains(u"');\">"_s + escaped + u"</a>"_s)) << body.toStdString();
    EXPECT_TRUE(body.contains(u"<p>"_s + escaped + u" <i>("_s + escaped + u")</i></p>"_s));
    EXPECT_TRUE(body.contains(u"<b>"_s + escaped + u"</b> <span>"_s + escaped + u"</span>"_s));
    EXPECT_EQ(MeaningParagraph(nasty), u"<p>"_s + escaped + u"</p>"_s);
    // PlainTextBody trims each line, drops blank ones, wraps each remaining line in <p>, joins
    // them with newlines and puts them in one "sml" block.
    EXPECT_EQ(PlainTextBody(u"x<y\n\n z \n"_s),
              u"<div class=\"sml\"><p>x&lt;y</p>\n<p>z</p></div>"_s);
    // Whitespace-only input gives an empty string rather than an empty block.
    EXPECT_EQ(PlainTextBody(u" \n "_s), QString());
}

// For each shape, ReadBody(WriteBody(g)) must give g back; that includes an unlabelled block, a
// heading alone, examples without a paragraph, and the empty list, which reads as a present but
// empty result.
TEST(BodyReader, ReadsBackWhatTheWriterWrote)
{
    const QList<QList<BodyGroup>> cases = {
        {{u"danh từ"_s,
          {{u"nước"_s, u"clear liquid"_s, {}},
           {u"nước ngọt"_s, QString(), {{u"fresh <water>"_s, u"nước & ngọt"_s}}}}},
         {u"động từ"_s, {{u"tưới"_s, QString(), {{u"water the plants"_s, QString()}}}}}},
        // A block without a heading, then a group.
        {{QString(), {{u"Sail"_s, {}, {}}}}, {u"verb"_s, {{u"Go \"on\""_s, {}, {}}}}},
        // Headings alone.
        {{u"trạng ngữ by; because of"_s, {}}},
        // Examples before any paragraph.
        {{u"n"_s, {{QString(), QString(), {{u"it's (here)"_s, u"nó ở đây"_s}}}}}},
        {},
    };
    for (const QList<BodyGroup>& groups : cases) {
        const QString body = WriteBody(groups);
        SCOPED_TRACE(body.toStdString());
        const std::optional<QList<BodyGroup>> read = ReadBody(body);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, groups);
    }
}

// Reading moves the examples of a textless meaning onto the meaning before it. Rewriting either
// form produces the same body, so the merge loses nothing.
TEST(BodyReader, MeaningsWithoutTextJoinTheMeaningBefore)
{
    const QList<BodyGroup> written = {
        {u"n"_s,
         {{u"one"_s, {}, {}}, {QString(), QString(), {{u"first"_s, {}}, {u"second"_s, {}}}}}}};
    const std::optional<QList<BodyGroup>> read = ReadBody(WriteBody(written));
    ASSERT_TRUE(read.has_value());
    const QList<BodyGroup> expected = {
        {u"n"_s, {{u"one"_s, {}, {{u"first"_s, {}}, {u"second"_s, {}}}}}}};
    EXPECT_EQ(*read, expected);
    EXPECT_EQ(WriteBody(*read), WriteBody(written));
}

TEST(BodyReader, PlainTextBodiesAndBlocksPerMeaning)
{
    // The lines come back as meanings of one unlabelled group, and the &amp; entity is decoded to
    // '&'.
    const std::optional<QList<BodyGroup>> plain = ReadBody(PlainTextBody(u"one\ntwo & three"_s));
    ASSERT_TRUE(plain.has_value());
    const QList<BodyGroup> lines = {{QString(), {{u"one"_s, {}, {}}, {u"two & three"_s, {}, {}}}}};
    EXPECT_EQ(*plain, lines);

    // Bodies written with one block per meaning read as one group.
    const QString perMeaning =
        u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
        u"onClick=\"svover('pos_00');\">danh từ</a></div><div class=\"info\"><div class=\"sml\">"
        u"<p>ngôi nhà</p><div class=\"ex\"><b>a house</b> <span>một ngôi nhà</span></div></div>"
        u"<div class=\"sml\"><p>chỗ ở</p></div></div></div>"_s;
    const std::optional<QList<BodyGroup>> read = ReadBody(perMeaning);
    ASSERT_TRUE(read.has_value());
    const QList<BodyGroup> expected = {
        {u"danh từ"_s,
         {{u"ngôi nhà"_s, {}, {{u"a house"_s, u"một ngôi nhà"_s}}}, {u"chỗ ở"_s, {}, {}}}}};
    EXPECT_EQ(*read, expected);
}

// Each of these bodies falls outside the writer's form: a bare paragraph, other tags, an unclosed
// block, a foreign tag inside a block, and plain text. Each one reads as no value.
TEST(BodyReader, OtherMarkupIsNotTheVocabulary)
{
    for (const QString& body : {
             u"<p>hộ gia đình</p>"_s,
             u"<sup>16</sup>Vì Đức Chúa Trời"_s,
             u"<div class=\"sml\"><p>open"_s,
             u"<div class=\"sml\"><p>a</p><b>bold</b></div>"_s,
             u"plain words"_s,
         }) {
        EXPECT_FALSE(ReadBody(body).has_value()) << body.toStdString();
    }
}

// BodyPlainText writes one line per label, per meaning (with its hint in parentheses) and per
// example (sentence, a space, then the translation), and collapses runs of spaces: "chỗ   ở"
// becomes "chỗ ở". Other markup has its tags stripped, <br /> turned into a newline and entities
// decoded.
TEST(BodyPlainText, OneLinePerLabelMeaningAndExample)
{
    struct Case
    {
        QString body;
        QString text;
    };
    const Case cases[] = {
        {WriteBody({{u"danh từ"_s,
                     {{u"ngôi nhà"_s, QString(), {{u"a big house"_s, u"một ngôi nhà lớn"_s}}},
                      {u"chỗ   ở"_s, u"nơi  ở"_s, {{u"at home"_s, QString()}}}}},
                    {u"động từ"_s, {{u"cho ở"_s, {}, {}}}}}),
         u"danh từ\nngôi nhà\na big house một ngôi nhà lớn\nchỗ ở (nơi ở)\nat home\nđộng từ\ncho ở"_s},
        {PlainTextBody(u"a & b\nc"_s), u"a & b\nc"_s},
        {WriteBody({{u"trạng ngữ by"_s, {}}}), u"trạng ngữ by"_s},
        // Other markup is read as general HTML.
        {u"<sup>16</sup>Vì Đức<br />Chúa &amp; Trời"_s, u"16Vì Đức\nChúa & Trời"_s},
        {u"<p>hộ gia đình</p>"_s, u"hộ gia đình"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BodyPlainText(c.body), c.text) << c.body.toStdString();
}

// English class names are matched without regard to case, including the abbreviations adj, adv and
// excl, while '&', ',' and trailing words such as "sieve" are kept. Headings already in
// Vietnamese, and "a", pass unchanged.
TEST(PartOfSpeech, EnglishNamesReadInVietnamese)
{
    struct Case
    {
        QString heading;
        QString label;
    };
    const Case cases[] = {
        {u"noun"_s, u"danh từ"_s},
        {u"Verb"_s, u"động từ"_s},
        {u"adjective"_s, u"tính từ"_s},
        {u"verb & adj"_s, u"động từ & tính từ"_s},
        {u"adj, adv"_s, u"tính từ, phó từ"_s},
        {u"excl"_s, u"thán từ"_s},
        {u"verb, noun sieve"_s, u"động từ, danh từ sieve"_s},
        {u"danh từ,  số nhiều houses"_s, u"danh từ,  số nhiều houses"_s},
        {u"trạng ngữ by; because of"_s, u"trạng ngữ by; because of"_s},
        {u"a"_s, u"a"_s},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VietnamesePartOfSpeech(c.heading), c.label) << c.heading.toStdString();
    // VietnameseWordClass handles a single class name: "n" is known, while an ordinary word gives
    // an empty string.
    EXPECT_EQ(VietnameseWordClass(u"n"_s), u"danh từ"_s);
    EXPECT_EQ(VietnameseWordClass(u"sieve"_s), QString());
}

} // namespace
