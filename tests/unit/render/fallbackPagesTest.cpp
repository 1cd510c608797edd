/*
 * Tests the pages shown when a lookup fails. These are the not-found body with its search links
 * and a suggestion link under the VendorService site address, and the did-you-mean and
 * exhaustive-search entries drawn from the PageFixture database. It also checks how
 * ComposeResultPage and RightColumnButtons render those entries. The typed word and the dictionary
 * name are checked for HTML escaping, percent-encoding inside addresses and removal of
 * bidirectional controls.
 */
#include "pageFixture.h"
#include "renderTestSupport.h"

#include "render/fallbackPages.h"
#include "render/resultPage.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::test;

namespace {

class FallbackPagesTest : public PageFixture
{
protected:
    // Of the two addresses, only the site one appears in the checked output, as the base of the
    // Mivo and suggestion links.
    const VendorService vendor{u"https://site.example/"_s, u"https://service.example"_s};
};

TEST_F(FallbackPagesTest, NotFoundPageOffersSearchesAndSuggestion)
{
    // The fixed prefix pins the exact heading and first list markup; later checks pin the Google,
    // Wikipedia and suggestion links, with exactly four list items in all.
    const QString body = BuildNotFoundBody(u"xyzzy"_s, u"Auto"_s, vendor);
    EXPECT_TRUE(body.startsWith(
        u"&nbsp;Mivo không tìm thấy <i>\"<bdi>xyzzy</bdi>\"</i> trong từ điển <b "
        u"style=\"font-size: "
        u"120%\"><bdi>Auto</bdi></b>.<br /> "
        u"&nbsp;Bạn có thể thử đổi từ điển khác (bấm phím phải chuột để chọn), hoặc:<ul><li>Tìm "
        u"<i><bdi>xyzzy</bdi></i> "
        u"dùng <a href=\"javascript: void(0)\" onclick=\"external.HideURL();\"  title='Tính năng "
        u"\"VÉT CẠN\" "
        u"hữu ích trong trường hợp bạn muốn tìm những cụm từ hay thành ngữ nằm trong phần dịch "
        u"nghĩa.'  <b "
        u"style=\"text-decoration: none; color: #FF6600; font-weight: bold;\" >VÉT CẠN</a> (<small>"_s));
    EXPECT_TRUE(body.contains(u"href=\"https://www.google.com/search?hl=vi&q=xyzzy&fp=1&cad=b\" "
                              u"title=\"Tìm với Google\" target=\"_blank\">Google</a>"_s));
    EXPECT_TRUE(body.contains(
        u"href=\"https://en.wikipedia.org/wiki/xyzzy\" title=\"Tìm với Wikipedia\""_s));
    EXPECT_TRUE(
        body.contains(u"<li>Đề nghị <a href=\"https://site.example/\" target=\"_blank\"><b "
                      u"style=\"color: #FF6600; font-weight: bold;\">Mivo</b></a> <a "
                      u"href=\"https://site.example/addon/suggest.php?w=xyzzy&d=Auto\" "
                      u"title=\"Tôi muốn Mivo tìm nghĩa của từ xyzzy\" target=\"_blank\"> thêm từ "
                      u"này </a></li></ul>"_s));
    EXPECT_EQ(body.count(u"<li>"_s), 4);
    // A word with Vietnamese letters sends the Wikipedia link to vi.wikipedia.org, while "xyzzy"
    // went to en.wikipedia.org.
    EXPECT_TRUE(BuildNotFoundBody(u"ngôi nhà"_s, u"AVA"_s, vendor)
                    .contains(u"https://vi.wikipedia.org/wiki/ngôi nhà"_s));

    // NotFoundEntry puts the same body under a fixed title.
    const TNodeRec entry = NotFoundEntry(u"xyzzy"_s, u"AVA"_s, vendor);
    EXPECT_EQ(entry.title, u"Rất tiếc"_s);
    EXPECT_EQ(entry.body, BuildNotFoundBody(u"xyzzy"_s, u"AVA"_s, vendor));
}

TEST_F(FallbackPagesTest, NotFoundPageEscapesTheTypedWord)
{
    const QString body = BuildNotFoundBody(kTagWord + kQuoteWord, u"<b>"_s, vendor);
    EXPECT_FALSE(body.contains(u"<img"_s));
    EXPECT_FALSE(body.contains(u"\"';"_s));
    // In page text the tag and both quotes become entities, so the img element never forms.
    EXPECT_TRUE(body.contains(
        u"<i>\"<bdi>&lt;img src=x onerror=alert(1)&gt;&quot;&#39;;alert(1)//</bdi>\"</i>"_s));
    EXPECT_TRUE(body.contains(u"<b style=\"font-size: 120%\"><bdi>&lt;b&gt;</bdi></b>"_s));
    // In addresses the word is percent-encoded; nothing ends the attribute.
    EXPECT_TRUE(
        body.contains(u"q=%3Cimg src%3Dx onerror%3Dalert(1)%3E%22%27;alert(1)%2F%2F&fp=1"_s))
        << body.toStdString();
}

// A bidirectional control typed or captured with the word would reverse the
// sentence around it: the page shows the word without them, isolated.
TEST_F(FallbackPagesTest, NotFoundPageShowsTheWordWithoutBidiControls)
{
    // Embedding, override, isolate and mark characters: U+202A to U+202E, U+2066 to U+2069, U+200E
    // and U+200F.
    const QString controls[] = {u"\u202A"_s, u"\u202B"_s, u"\u202C"_s, u"\u202D"_s,
                                u"\u202E"_s, u"\u2066"_s, u"\u2067"_s, u"\u2068"_s,
                                u"\u2069"_s, u"\u200E"_s, u"\u200F"_s};
    for (const QString& c : controls) {
        // Each control is placed at the start, in the middle, at the end, and repeated; stripped,
        // every variant reads "house".
        const QString texts[] = {c + u"house"_s, u"ho"_s + c + u"use"_s, u"house"_s + c,
                                 c + c + u"house"_s + c};
        for (const QString& typed : texts) {
            SCOPED_TRACE(QString::number(c.at(0).unicode(), 16).toStdString());
            const QString body = BuildNotFoundBody(typed, c + u"AVA"_s, vendor);
            // The search addresses carry the word as it was typed; nothing else does.
            QString shown = body;
            // Dropping the href attributes leaves only what the page shows, and no control may
            // remain there.
            shown.remove(QRegularExpression(u"href=\"[^\"]*\""_s));
            for (const QString& any : controls)
                EXPECT_FALSE(shown.contains(any));
            // The bare word is isolated twice, as in the heading sentence and the search item of
            // the untouched page.
            EXPECT_EQ(body.count(u"<bdi>house</bdi>"_s), 2);
            EXPECT_TRUE(body.contains(u"<bdi>AVA</bdi>"_s));
            EXPECT_TRUE(body.contains(u"tìm nghĩa của từ house\""_s));
        }
    }
}

TEST_F(FallbackPagesTest, DidYouMeanCollectsProposalBlocksOfTheSelection)
{
    TNodeRec entry;
    // "hous" yields one block per dictionary holding a near match; Auto searches all dictionaries,
    // a named one only itself, and no match returns false with the title left empty.
    EXPECT_TRUE(AddDidYouMean(db(), u"hous"_s, u"Auto"_s, entry));
    EXPECT_EQ(entry.title, DidYouMeanTitle(u"Auto"_s));
    EXPECT_TRUE(entry.title.startsWith(
        u"Có phải bạn muốn tìm? <span style=\"font-size: 80%; color: brown;\" "
        u"title=\"Dưới đây là danh sách từ gần giống với từ bạn muốn tìm "
        u"trong từ điển bạn chọn\"><br />(Từ điển đang chọn: Auto)</span>"_s));
    // One block from each dictionary holding a match, in catalogue order.
    EXPECT_TRUE(entry.body.contains(u"house|AVA"_s));
    EXPECT_TRUE(entry.body.contains(u"house|Anh Anh"_s));
    EXPECT_LT(entry.body.indexOf(u"house|AVA"_s), entry.body.indexOf(u"house|Anh Anh"_s));

    TNodeRec only;
    EXPECT_TRUE(AddDidYouMean(db(), u"hous"_s, u"Anh Anh"_s, only));
    EXPECT_FALSE(only.body.contains(u"|AVA"_s));
    EXPECT_TRUE(only.title.contains(u"(Từ điển đang chọn: Anh Anh)"_s));

    TNodeRec none;
    EXPECT_FALSE(AddDidYouMean(db(), u"qqqq"_s, u"Auto"_s, none));
    EXPECT_TRUE(none.title.isEmpty());

    // The did-you-mean heading is shown as markup; sound controls stay away.
    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    ctx.entry = entry;
    // With dic_name cleared, the page opens with the title as raw markup and has no sound control.
    ctx.entry.dic_name.clear();
    const QString page = ComposeResultPage(db(), ctx);
    EXPECT_TRUE(page.startsWith(u"<span class=\"t\">"_s + entry.title + u" </span>"_s));
    EXPECT_FALSE(page.contains(u"id=\"sound\""_s));
    EXPECT_TRUE(page.contains(entry.body));
    // The dictionary name in the title is escaped, so "<x>" never appears raw.
    EXPECT_EQ(DidYouMeanTitle(u"<x>"_s).count(u"<x>"_s), 0);
}

TEST_F(FallbackPagesTest, ExhaustiveSearchListsBodiesAndHighlightsTheText)
{
    TNodeRec entry;
    // "chuột" is found inside the AVA body of "mouse", and highlight carries the text so the page
    // can mark it.
    EXPECT_TRUE(BuildExhaustiveSearchEntry(db(), u"chuột"_s, u"Auto"_s, entry));
    EXPECT_EQ(entry.title, u"VÉT CẠN tìm thấy:"_s);
    EXPECT_EQ(entry.highlight, u"chuột"_s);
    EXPECT_TRUE(entry.body.contains(u"mouse|AVA"_s));

    TNodeRec none;
    EXPECT_FALSE(BuildExhaustiveSearchEntry(db(), u"zzzz"_s, u"Auto"_s, none));
    EXPECT_TRUE(none.body.isEmpty());

    // The page of a result list has no buttons and no right column.
    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    ctx.entry = entry;
    ctx.entry.dic_name = u"AVA"_s;
    const QString page = ComposeResultPage(db(), ctx);
    EXPECT_FALSE(page.contains(u"right_col"_s));
    // The page leaves out the right column, yet RightColumnButtons still gives the vocabulary link
    // with the fixture's count of 1.
    EXPECT_EQ(
        RightColumnButtons(db(), ctx),
        u" <a   id=\"my_voc\" href='javascript: external.ShowURL(\"mivo_my_voc\")' title=\"Vốn từ "
        u"(từ bạn đã biết)\"><span class=\"voc_count\" id=\"totallearned_count\">1</span></a>"_s);
}

} // namespace
