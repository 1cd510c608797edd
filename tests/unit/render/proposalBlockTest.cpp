/*
 * Tests the block of suggested titles for one dictionary. BuildProposalBlock makes a collapsible
 * svover section whose items are fuzzy_link anchors, and ProposalLines gives the same titles as
 * plain title|dictionary lines. Both stop at the first empty title. The escaping test decodes the
 * onclick attribute first as HTML and then as a JavaScript string, and parses the result with
 * ParsePageCommand to check that each difficult title arrives as the word command it started from.
 */
#include "renderTestSupport.h"

#include "format/pageCommand.h"
#include "render/proposalBlock.h"
#include "text/htmlText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Builds a record with only nid and title set; nid defaults to 0.
TNodeRec entry(const QString& title, qint32 nid = 0)
{
    TNodeRec rec;
    rec.nid = nid;
    rec.title = title;
    return rec;
}

TEST(ProposalBlock, Markup)
{
    const TFuzzyTotal list{entry(u"cat"_s, 1), entry(u"o'clock"_s, 8)};
    // The section id is pos_0 followed by the dictionary name, and anchor names join the title and
    // dictionary with no separator. The apostrophe is &#39; in text and attributes and takes a
    // different form inside the ShowURL argument.
    EXPECT_EQ(BuildProposalBlock(list, u"AVA"_s),
              u"<div class=\"svover\" id=\"pos_0AVA\"><div class=\"pos\"><a href=\"#pos_0AVA\" "
              u"onClick=\"svover('pos_0AVA');\"><span class=\"diclikely\">AVA</span></a></div>"
              u"<div class=\"info\"><div class=\"sml\">"
              u" <li><a class=\"fuzzy_link\" name=\"catAVA\" href=\"javascript:void(0);\" "
              u"onclick='external.ShowURL(\"cat|AVA\")' title=\"cat|AVA\">cat|AVA</a></li>"
              u" <li><a class=\"fuzzy_link\" name=\"o&#39;clockAVA\" href=\"javascript:void(0);\" "
              u"onclick='external.ShowURL(\"o11011980clock|AVA\")' title=\"o&#39;clock|AVA\">"
              u"o&#39;clock|AVA</a></li>"
              u"</div></div></div>"_s);

    // Spaces leave the anchor only.
    const QString personal = BuildProposalBlock({entry(u"ice cream"_s)}, u"Cá nhân"_s);
    EXPECT_TRUE(personal.contains(u"id=\"pos_0Cá nhân\""_s));
    EXPECT_TRUE(personal.contains(u"svover('pos_0Cá nhân')"_s));
    // Spaces are removed from the anchor name only, in both the title and the dictionary name; the
    // id, command and text keep them.
    EXPECT_TRUE(personal.contains(u"name=\"icecreamCánhân\""_s));
    EXPECT_TRUE(personal.contains(u"ShowURL(\"ice cream|Cá nhân\")"_s));
    EXPECT_TRUE(personal.contains(u">ice cream|Cá nhân</a>"_s));
}

TEST(ProposalBlock, StopsAtTheFirstEmptyTitle)
{
    EXPECT_EQ(BuildProposalBlock({}, u"AVA"_s), QString());
    // An empty first title gives an empty string, not an empty section.
    EXPECT_EQ(BuildProposalBlock({entry(QString()), entry(u"cat"_s)}, u"AVA"_s), QString());
    const TFuzzyTotal list{entry(u"cat"_s), entry(QString()), entry(u"cot"_s)};
    // Titles after the empty one are dropped even when they are not empty.
    EXPECT_EQ(BuildProposalBlock(list, u"AVA"_s).count(u"fuzzy_link"_s), 1);
    EXPECT_EQ(ProposalLines(list, u"AVA"_s), QStringList{u"cat|AVA"_s});
    EXPECT_EQ(ProposalLines({entry(QString()), entry(u"cat"_s)}, u"AVA"_s), QStringList());
}

// The inside of a JavaScript string literal as the script sees it.
QString jsDecode(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) != u'\\' || i + 1 >= s.size()) {
            out += s.at(i);
            continue;
        }
        const QChar next = s.at(++i);
        if (next == u'u') {
            out += QChar(s.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else if (next == u'n') {
            out += u'\n';
        } else if (next == u'r') {
            out += u'\r';
        } else {
            out += next;
        }
    }
    return out;
}

TEST(ProposalBlock, TitlesCannotLeaveTheirAttributesOrScript)
{
    // Each title holds characters that need escaping somewhere: a double quote, an ampersand,
    // angle brackets, a backslash, an apostrophe, an existing entity and a line break.
    const QStringList titles{u"say \"hi\""_s, u"R&B"_s,    u"a<b>c"_s,     u"back\\"_s,
                             u"it's"_s,       u"&quot;"_s, u"two\nlines"_s};
    // No raw apostrophe inside onclick='', no raw double quote inside title="".
    static const QRegularExpression onclick(u"onclick='([^']*)'"_s);
    // The decoded onclick must be exactly one ShowURL call with one double-quoted string in which
    // every quote and backslash is escaped.
    static const QRegularExpression script(
        u"^external\\.ShowURL\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)$"_s);
    static const QRegularExpression shownAttr(u" title=\"([^\"]*)\">([^<]*)</a>"_s);
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        const QString html = BuildProposalBlock({entry(title)}, u"AVA"_s);
        const QRegularExpressionMatch attribute = onclick.match(html);
        ASSERT_TRUE(attribute.hasMatch()) << html.toStdString();
        // Entities are decoded first, as the browser does for attribute values, and the string
        // literal is decoded after that.
        const QRegularExpressionMatch call =
            script.match(DecodeHtmlEntities(attribute.captured(1)));
        ASSERT_TRUE(call.hasMatch()) << html.toStdString();
        // jsDecode gives the text the script would pass to ShowURL, and ParsePageCommand reads it
        // back.
        const PageCommand sent = ParsePageCommand(jsDecode(call.captured(1)));
        const QRegularExpressionMatch shown = shownAttr.match(html);
        ASSERT_TRUE(shown.hasMatch()) << html.toStdString();
        EXPECT_EQ(DecodeHtmlEntities(shown.captured(1)), title + u"|AVA"_s);
        EXPECT_EQ(DecodeHtmlEntities(shown.captured(2)), title + u"|AVA"_s);
        EXPECT_EQ(ProposalLines({entry(title)}, u"AVA"_s), QStringList{title + u"|AVA"_s});
        // The parsed command must equal the through-file word command for the original title and
        // AVA, so the escaping loses nothing.
        EXPECT_EQ(sent, WordCommand(title, u"AVA"_s, WordLoad::ThroughFile));
    }
}

} // namespace
