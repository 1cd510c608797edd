/*
 * Tests the multi-word page. CollectUnknownWords splits a passage into dictionary words that are
 * not yet learned, and BuildMultiWordPage turns such a word list into HTML with a count, play and
 * stop icons, command links and numbered meanings. Every case runs against the shared PageFixture
 * database, where only "learned" is marked learned. The cases compare exact markup, so any change
 * to spacing, attribute order or escaping in the page builder shows up here. The options() helper
 * fixes the theme folder, the vendor addresses and a learned total of 1.
 */
#include "pageFixture.h"
#include "renderTestSupport.h"

#include "render/multiWordPage.h"
#include "render/pageHead.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::test;

namespace {

// Adds options(), which fills MultiWordPageOptions with the fixture theme and the same vendor
// addresses and learned total that PageFixture::contextFor uses, so image paths in the page match
// PlayPicture and StopPicture on the fixture theme.
class MultiWordPageTest : public PageFixture
{
protected:
    MultiWordPageOptions options() const
    {
        MultiWordPageOptions o;
        // A learned total of 1 matches the one word the fixture marks learned. The header shows it
        // both in the voc_count span and in the "Bạn đã biết 1 từ!" title.
        o.learnedTotal = 1;
        o.themeFolder = theme;
        o.vendor = VendorService(u"https://site.example/"_s, u"https://service.example"_s);
        return o;
    }
};

TEST_F(MultiWordPageTest, CollectsUnknownWordsOnceInOrder)
{
    // Each row holds a passage, the unknown words expected in sorted order, and the accepted
    // passage: the quoted, comma-separated list of kept words, which, unlike words, also includes
    // learned ones.
    struct Case
    {
        QString passage;
        QStringList words;
        QString accepted;
    };
    const Case cases[] = {
        // Sorted, each once; one-letter words, numbers and learned words left
        // out; "angels" becomes "angel", "mice" and "zz" have no entry, so the
        // accepted words end with a separator.
        {u"mouse house a 42 angels house learned mice zz"_s,
         {u"angel"_s, u"house"_s, u"mouse"_s},
         u"\"angel\", \"house\", \"learned\", \"mouse\", "_s},
        // Commas, tabs and line breaks separate; quotes hold a phrase together.
        {u"house,mouse\t\"big house\"\r\nrun"_s,
         {u"big house"_s, u"house"_s, u"mouse"_s, u"run"_s},
         u"\"big house\", \"house\", \"mouse\", \"run\""_s},
        // Plurals missing from the dictionary become their base form.
        {u"houses mouse"_s, {u"house"_s, u"mouse"_s}, u"\"house\", \"mouse\""_s},
        {u"learned don't"_s, {u"don't"_s}, u"\"don't\", \"learned\""_s},
    };
    // In the last row "learned" stays in the accepted list but is left out of words, and the
    // accepted list is sorted too, so "don't" comes before "learned".
    for (const Case& c : cases) {
        // The third argument is the selection; every case here uses Auto.
        const UnknownWords u = CollectUnknownWords(db(), c.passage, u"Auto"_s);
        // ran is true for every table row; the two checks after the loop show it false for a lone
        // quote and for an empty passage.
        EXPECT_TRUE(u.ran);
        // The passage is streamed on failure so the failing row can be identified.
        EXPECT_EQ(u.words, c.words) << c.passage.toStdString();
        EXPECT_EQ(u.passage, c.accepted) << c.passage.toStdString();
    }
    EXPECT_FALSE(CollectUnknownWords(db(), u"\""_s, u"Auto"_s).ran);
    EXPECT_FALSE(CollectUnknownWords(db(), QString(), u"Auto"_s).ran);
    // A long passage is a list: its spaces separate like commas.
    const UnknownWords longList =
        CollectUnknownWords(db(), u"house "_s.repeated(4000) + u"mouse"_s, u"Auto"_s);
    // 4000 copies of "house" plus one "mouse" still give each word once, in sorted order.
    EXPECT_EQ(longList.words, (QStringList{u"house"_s, u"mouse"_s}));
    // Case differences count as the same word: one of them is kept.
    EXPECT_LE(CollectUnknownWords(db(), u"mouse Mouse MOUSE"_s, u"Auto"_s).passage.count(u'"'), 2);
}

// Checks the page for two unknown words: the whole header, the full block for "don't", and the
// tail of the block for "mouse".
TEST_F(MultiWordPageTest, PageListsWordsWithIdsCommandsAndSummaries)
{
    // Words keep the order given, which is why "don't" is numbered 1.
    const QString page = BuildMultiWordPage(db(), {u"don't"_s, u"mouse"_s}, options());
    // unlearned_count shows 2, the length of the word list. The icon sources are computed with
    // PlayPicture and StopPicture on the same theme, so the page and the test agree on paths.
    EXPECT_TRUE(
        page.startsWith(u"<style> .multi_body {margin-bottom: 10px;}   </style><div "
                        u"style=\"margin-bottom: 10px;\"><span "
                        u"style=\"font-weight: bold; font-size: 16px; margin-bottom: 5px;\"> "
                        u"&nbsp;&nbsp;&nbsp;&nbsp;Từ chưa "
                        u"biết (<span id=\"unlearned_count\" style=\"color: "
                        u"#f3562d\">2</span>):</span><img id=\"p1\" "
                        u"style=\"cursor: pointer;\" src=\""_s +
                        PlayPicture(theme) +
                        u"\" title=\"Đọc Tất (phím nóng: Space). Khi nghe phát âm, bạn có thể gõ "
                        u"Enter để đánh dấu biết!\" "
                        u"onClick='external.ShowURL(\"mivo_play_all\");' /><img id=\"p2\" "
                        u"style=\"cursor: pointer; display: "
                        u"none;\" src=\""_s +
                        StopPicture(theme) +
                        u"\" title=\"Dừng đọc\" onClick='external.ShowURL(\"mivo_stop_all\")' /> "
                        u"<a class=\"dic all\" "
                        u"href='javascript: external.ShowURL(\"mivo_all_learned\")' title=\"Đánh "
                        u"dấu đã biết tất cả\"> Biết "
                        u"tất cả  </a> <a  id=\"my_voc\" href='javascript: "
                        u"external.ShowURL(\"mivo_my_voc\")' title=\"Bạn đã "
                        u"biết 1 từ!\"><span class=\"voc_count\">1</span></a> <a "
                        u"class=\"voc_help\" target=\"_blank\" "
                        u"href=\"https://service.example/addon/mivo.php?type=free_reading\" "
                        u"title=\"Phương pháp hiệu quả để "
                        u"tăng nhanh vốn từ của bạn\"><span> Xây dựng vốn từ</span></a></div>"_s));

    // The element id "dont" drops the apostrophe. In text and in the title the apostrophe is
    // written as &#39;, inside the onclick string it is backslash-escaped, and the meaning and
    // phonetic come from the fixture's AVA entry.
    const QString dont =
        u"<div id=\"dont\"  ><div><span style=\"font-size:80%\">1</span>. <a class=\"t m\" "
        u"href=\"javascript:void(0)\"   onclick=\"external.ShowURL('don\\'t|Auto-')\" "
        u"title=\"don&#39;t\"  "
        u"><bdi>don&#39;t</bdi></a><span title=\"Phiên âm\" class=\"phonetic\">/dəʊnt/</span>  "
        u"<img "
        u"id=\"p1dont\" "
        u"style=\" cursor: pointer;\" src=\""_s +
        PlayPicture(theme) +
        u"\" title=\"Phát âm\" onClick='external.ShowURL(\"mivo_play|donxxx-xxxt\")' /> <a "
        u"class=\"dic biet\" "
        u"href='javascript:document.getElementById(\"dont\").style.display=\"none\";external."
        u"ShowURL(\"mivo_"
        u"pravo|donxxx-xxxt\")' title=\"Học với Pravo\">học</a>  <a class=\"dic biet\" "
        u"href='javascript:document.getElementById(\"dont\").style.display=\"none\";external."
        u"ShowURL(\"mivo_"
        u"learned|donxxx-xxxt\")' title=\"Đánh dấu đã biết\">biết</a></div><span style=\"display: "
        u"none\">don&#39;taaaa</span><div class=\"multi_body\"><sup style=\"font-size:80%; "
        u"color:#008000\">1</sup>đừng</div></div>"_s;
    // The page is printed on failure because the expected block is long.
    EXPECT_TRUE(page.contains(dont)) << page.toStdString();
    // The two paragraphs of the mouse body become two numbered meanings separated by a 20px
    // spacer, and the last word's block is followed by two line breaks.
    EXPECT_TRUE(page.contains(u"<div class=\"multi_body\"><sup style=\"font-size:80%; "
                              u"color:#008000\">1</sup>con chuột<span "
                              u"style=\"width: 20px;\"> </span><sup style=\"font-size:80%; "
                              u"color:#008000\">2</sup>chuột máy "
                              u"tính</div></div><br /><br />"_s));
    EXPECT_TRUE(page.endsWith(u"</div></div><br /><br />"_s));
    // Element ids drop both the space and the apostrophe, so "big don't" becomes "bigdont".
    EXPECT_EQ(MultiWordElementId(u"big don't"_s), u"bigdont"_s);
}

// Covers vocabulary mode, the page for an empty word list, and a lookup in a dictionary other than
// Auto.
TEST_F(MultiWordPageTest, VocabularyAndEmptyPages)
{
    MultiWordPageOptions o = options();
    // vocabularyPage switches the header to known words and removes the mark-all-learned link.
    // readAllRunning swaps which icon is hidden. inDrillProgram reports "learned" as already in
    // Pravo.
    o.vocabularyPage = true;
    o.readAllRunning = true;
    o.inDrillProgram = [](const QString& w) { return w == u"learned"_s; };
    const QString page = BuildMultiWordPage(db(), {u"learned"_s}, o);
    EXPECT_TRUE(page.contains(u"&nbsp;&nbsp;&nbsp;&nbsp;Từ bạn đã biết ("_s));
    EXPECT_FALSE(page.contains(u"mivo_all_learned"_s));
    // With readAllRunning set, the play icon p1 gets display: none and the stop icon p2 loses it,
    // the reverse of the default header.
    EXPECT_TRUE(page.contains(u"<img id=\"p1\" style=\"cursor: pointer;display: none;\""_s));
    EXPECT_TRUE(page.contains(u"<img id=\"p2\" style=\"cursor: pointer;\""_s));
    // A word the predicate accepts gets the "đang học" link with class dic pravo, which hides the
    // word's block and then sends the pravo command.
    EXPECT_TRUE(page.contains(
        u" <a class=\"dic pravo\" href='javascript:document.getElementById(\"learned\")"
        u".style.display=\"none\";external.ShowURL(\"mivo_pravo|learned\")' title=\"Từ "
        u"này đã được đưa vào Pravo\">đang học</a> "_s));
    // In vocabulary mode the word gets a mivo_removelearned link that also hides its block.
    EXPECT_TRUE(page.contains(
        u" <a class=\"dic chuabiet\" href='javascript:document.getElementById(\"learned\")"
        u".style.display=\"none\";external.ShowURL(\"mivo_removelearned|learned\")' "
        u"title=\"Hủy đánh dấu đã biết\">&nbsp; - &nbsp;</a>"_s));

    // o still has vocabularyPage set. With no words the page is only the all-known message
    // followed by the passage, escaped: quotes become &quot; and the tag becomes &lt;b&gt;.
    o.passage = u"\"house\", \"<b>\""_s;
    EXPECT_EQ(
        BuildMultiWordPage(db(), {}, o),
        u"<div style=\"font-weight: bold; font-size: 16px; margin-bottom: 5px; margin-left: "
        u"15px;\"> "
        u"Bạn đã biết tất cả từ vừa chọn!:</div><div>&quot;house&quot;, &quot;&lt;b&gt;&quot;</div>"_s);

    // A Vietnamese word has no play icon; a selection other than Auto is looked
    // up and named as it is.
    MultiWordPageOptions vi = options();
    // The selection names the dictionary: the lookup uses Việt Anh, and the show command carries
    // it in place of Auto.
    vi.selection = u"Việt Anh"_s;
    const QString viPage = BuildMultiWordPage(db(), {u"nhà"_s}, vi);
    // No play image with the word's id appears for the Vietnamese word.
    EXPECT_FALSE(viPage.contains(u"id=\"p1nhà\""_s));
    EXPECT_TRUE(viPage.contains(u"ShowURL('nhà|Việt Anh-')"_s));
    // The meaning is the body of nhà in the Việt Anh dictionary.
    EXPECT_TRUE(viPage.contains(u"color:#008000\">1</sup>house</div>"_s));
}

// Both titles exist as AVA entries in the fixture. The page must show the tag title as escaped
// text and keep the quote title inside its onclick string.
TEST_F(MultiWordPageTest, OutsideWordsStayText)
{
    const QString page = BuildMultiWordPage(db(), {kTagWord, kQuoteWord}, options());
    EXPECT_FALSE(page.contains(u"<img src=x"_s));
    EXPECT_FALSE(page.contains(u"\"';alert"_s));
    EXPECT_TRUE(page.contains(u"&lt;img src=x onerror=alert(1)&gt;aaaa</span>"_s));
    // Inside onclick the double quote appears as &quot; with a backslash before it, and the
    // apostrophe is backslash-escaped, so neither the attribute nor the script string ends early.
    EXPECT_TRUE(page.contains(u"onclick=\"external.ShowURL('\\&quot;\\';alert(1)//|Auto-')\""_s));
}

} // namespace
