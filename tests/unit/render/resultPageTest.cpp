/*
 * Drives the result-page composer and its parts (dictionary tabs, keyword buttons, sound controls,
 * right column, related-word links) and checks the HTML they return. Each test builds a
 * PageContext with the fixture's contextFor for a word and dictionary, changes one or two fields,
 * and compares the whole page or one fragment against literal markup. The checks cover the order
 * of sections, how apostrophes, quotes and percent signs are written into text, attributes and
 * command strings, which controls the secondary window and the info panel setting remove, and when
 * the service address and the word appear in the page.
 */
#include "pageFixture.h"
#include "renderTestSupport.h"

#include "render/fallbackPages.h"
#include "render/pageHead.h"
#include "render/resultPage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::test;

namespace {

// Adds nothing to PageFixture, so every TEST_F here shares its db(), theme and contextFor.
class ResultPageTest : public PageFixture
{
};

// QString::count with a string argument also counts overlapping matches; none of the strings
// counted here can overlap themselves.
qsizetype count(const QString& text, const QString& part)
{
    return text.count(part);
}

// Each fragment is searched from the end of the previous match, so a fragment that is present but
// out of order fails just as a missing one does.
TEST_F(ResultPageTest, EntryPageSectionsComeInOrder)
{
    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    const QString page = ComposeResultPage(db(), ctx);

    const QStringList sections = {
        u"<span class=\"t\">house </span>"_s,
        u"<span title=\"Phiên âm\" class=\"phonetic\">/haʊs/</span>"_s,
        u"&nbsp;<br /><img id=\"p1\" style=\" cursor: pointer;\" src=\""_s + PlayPicture(theme) +
            u"\" title=\"Phát âm\" onClick='external.ShowURL(\"mivo_play|house\")' />"_s,
        u"<img id=\"p2\" style=\"cursor: pointer; display: none\" src=\""_s + StopPicture(theme) +
            u"\" title=\"Dừng phát âm\" onClick='external.ShowURL(\"mivo_stop\")' /> "_s,
        u"<button type=\"button\" id=\"sound\" data-src=\"https://service.example/addon/sound.php?"
        u"lang=en&sound_loop=1&sound_auto=1&offline=1&s=house&dic=AVA\""_s,
        u"onclick='external.ShowURL(\"house|AVA-\")'"_s,
        u"onclick='external.ShowURL(\"house|Anh Anh-\")'"_s,
        u"<div class=\"right_col\"> <span id=\"hoc_btn\">"_s,
        u"<style> #preview{ \tposition:absolute; \tborder:4px solid #12befc; \tbackground:#12befc; "
        u"\tdisplay:none; \tcolor:#fff; \t}</style><div class=\"b\" >"_s,
        kHouseBody + u"</div>"_s,
        u"<div style=\"font-size: 70%; margin-top: 10px;\"><a "
        u"href=\"https://service.example/addon/mivo.php?type=3c\" title=\"Community Created "
        u"Content\" target=\"_blank\">©3C</a></div><br /></body></html>"_s,
    };
    qsizetype at = 0;
    for (const QString& s : sections) {
        const qsizetype found = page.indexOf(s, at);
        EXPECT_GE(found, 0) << s.toStdString();
        // On a miss the cursor stays where it was, so one absent fragment does not hide failures
        // in the fragments after it.
        if (found >= 0)
            at = found + s.size();
    }
    EXPECT_TRUE(page.endsWith(u"<br /></body></html>"_s));
    // The prefix has no closing quote, so it also matches "dic active" on the current tab and "dic
    // biet" on both buttons.
    EXPECT_EQ(count(page, u"class=\"dic"_s), 2 + 2); // two tabs, drill and learned buttons
}

// One tab is built per dictionary that holds the word, and the dictionary passed in is marked
// active. The apostrophe in don't is written as the tabs' marker inside the single-quoted onclick.
TEST_F(ResultPageTest, TabsListDictionariesHoldingTheWordWithApostropheMarker)
{
    PageContext ctx = contextFor(u"don't"_s, u"Anh Anh"_s);
    const QString tabs = BuildDictionaryTabs(db(), ctx, u"don't"_s, u"Anh Anh"_s);
    // Every tab title ends with this hint, after a \n\r break.
    const QString hintTail =
        u"\n\rMivo là từ điển đa ngôn ngữ, bạn có thể download thêm từ điển khác ở https://site.example/"_s;
    EXPECT_EQ(tabs,
              u"<a  href=\"javascript:void(0);\" onclick='external.ShowURL(\"don11011980t|AVA-\")' "
              u"title=\"Xem từ này ở từ điển Anh Việt Anh"_s +
                  hintTail +
                  u"\" class=\"dic\">AVA</a>"
                  u"<a  href=\"javascript:void(0);\" onclick='external.ShowURL(\"don11011980t|Anh "
                  u"Anh-\")' title=\"Xem từ này ở từ điển Anh Anh"_s +
                  hintTail + u"\" class=\"dic active\">Anh Anh</a>"_s);

    // The input box text wins over the headword; a word nowhere gives no tab.
    ctx.inputText = u"nhà"_s;
    // With inputText set, the tabs are built from "nhà", which the fixture's Việt Anh dictionary
    // holds, so no tab carries the headword's marker.
    const QString page = ComposeResultPage(db(), ctx);
    EXPECT_TRUE(page.contains(u"ShowURL(\"nhà|Việt Anh-\")"_s));
    EXPECT_FALSE(page.contains(u"don11011980t|"_s));
    // When no dictionary holds the word the result is an empty string, not an empty wrapper.
    EXPECT_TRUE(BuildDictionaryTabs(db(), ctx, u"nowhere"_s, u"AVA"_s).isEmpty());
}

// Keyword commands write the apostrophe as a marker that differs from the tabs' marker, and the
// sound address percent-encodes it as %27.
TEST_F(ResultPageTest, KeywordCommandsWriteApostrophesAsMarker)
{
    PageContext ctx = contextFor(u"don't"_s, u"AVA"_s);
    const QString page = ComposeResultPage(db(), ctx);
    EXPECT_TRUE(page.contains(u"onClick='external.ShowURL(\"mivo_play|donxxx-xxxt\")'"_s));
    EXPECT_TRUE(page.contains(
        u" <span id=\"hoc_btn\"><a style=\"margin-bottom: 2px;\" class=\"dic biet\" "
        u"href='javascript:external.ShowURL(\"mivo_pravo|donxxx-xxxt\")' title=\"Học với Pravo\">học</a></span>"_s));
    EXPECT_TRUE(page.contains(
        u" <a id=\"biet_btn\" tyle=\"margin-bottom: 2px;\"  class=\"dic biet\" "
        u"href='javascript:document.getElementById(\"biet_btn\").style.display = \"none\"; "
        u"external.ShowURL(\"mivo_learned|donxxx-xxxt\")' title=\"Đánh dấu đã biết\">biết</a>"_s));
    EXPECT_TRUE(page.contains(u"&s=don%27t&dic=AVA\""_s));

    // A learned word gets the button that takes it back; a word in the drill
    // program the "đang học" button.
    PageContext learned = contextFor(u"learned"_s, u"AVA"_s);
    // inDrillProgram turns the learn button into the "dic pravo" variant. The fixture's learned
    // word turns the learned button into the remove button, followed by the vocabulary count, here
    // 1.
    learned.inDrillProgram = true;
    const QString buttons = RightColumnButtons(db(), learned);
    EXPECT_EQ(
        buttons,
        u" <span id=\"hoc_btn\"><a style=\"margin-bottom: 2px;\" class=\"dic pravo\" "
        u"href='javascript:external.ShowURL(\"mivo_pravo|learned\")' title=\"Từ này đã được "
        u"đưa vào Pravo\">đang học</a></span>"
        u" <a id=\"chuabiet_btn\" tyle=\"margin-bottom: 2px;\"  class=\"dic chuabiet\" "
        u"href='javascript:document.getElementById(\"chuabiet_btn\").style.display = \"none\"; "
        u"external.ShowURL(\"mivo_removelearned|learned\")' title=\"Hủy đánh dấu đã "
        u"biết\">&nbsp; - &nbsp;</a>"
        u" <a   id=\"my_voc\" href='javascript: external.ShowURL(\"mivo_my_voc\")' title=\"Vốn "
        u"từ (từ bạn đã biết)\"><span class=\"voc_count\" id=\"totallearned_count\">1</span></a>"_s);
}

// AddLink splits on '|', drops any item equal to the headword ignoring case ("House" against
// "house"), and joins the rest with ", ". Inside the double-quoted onclick an apostrophe is
// escaped with a backslash; in the title and the text it becomes &#39;.
TEST_F(ResultPageTest, AddLinkEscapesApostrophesWithBackslashAndSkipsTheHeadword)
{
    EXPECT_EQ(AddLink(u"home|o'clock|House"_s, u"house"_s),
              u"<a  href=\"javascript:void(0);\" onclick=\"external.ShowURL('home|AVA-')\" "
              u"title=\"home\"  >home</a>, "
              u"<a  href=\"javascript:void(0);\" onclick=\"external.ShowURL('o\\'clock|AVA-')\" "
              u"title=\"o&#39;clock\"  >o&#39;clock</a>"_s);
    // If the headword is the only item, nothing is left to join and the result is empty.
    EXPECT_EQ(AddLink(u"house"_s, u"house"_s), QString());
}

TEST_F(ResultPageTest, RightColumnHoldsRelatedWordsForAvaOnly)
{
    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    // The buttons argument is placed verbatim at the start of the right_col div. The relations,
    // word family, idiom, synonym, antonym and similar sections follow it.
    const QString info = getMoreInfo(db(), ctx, u"[buttons]"_s);
    EXPECT_TRUE(info.startsWith(
        u"<div class=\"right_col\">[buttons]<div class=\"relations\"><a style=\"text-decoration: "
        u"none; color: #3a8383;\" href=\"javascript: void(0)\" onclick=\"external.HideURL();\" "
        u"title=\"Tìm những từ chứa house dùng Vét Cạn\">Tìm từ chứa <span "
        u"class=\"word\">house</span></a></div><div class=\"word_families\"><b>Phát triển từ: "
        u"</b><div>"_s));
    EXPECT_TRUE(info.contains(u"<div class=\"idioms\"><b>Thành ngữ Mỹ: </b><div>"_s));
    // The idiom only "Anh Anh" holds opens there, not on a list of near matches.
    EXPECT_TRUE(info.contains(u"external.ShowURL('house of cards|Anh Anh-')"_s));
    EXPECT_TRUE(info.contains(u"<div class=\"synonyms\"><b>Từ đồng nghĩa: </b><div><a "_s));
    EXPECT_TRUE(info.contains(u"<div  class=\"antonyms\"><b>Từ trái nghĩa: </b><div><a "_s));
    EXPECT_TRUE(info.contains(u"<div  class=\"similars\"><b>Từ tương tự: </b><div><a "_s));
    EXPECT_TRUE(info.endsWith(u"</div></div></div>"_s));

    // column means right_col appears in the composed page; markerVisible is the InfoMarkerFor
    // result.
    struct Case
    {
        QString title;
        QString dict;
        bool showInfoPanel;
        bool column;
        bool markerVisible;
    };
    // The column appears only for AVA with the panel on. The marker shows for AVA in both panel
    // states, with its hint ending in Bật or Tắt, and stays hidden for the other dictionaries.
    const Case cases[] = {
        {u"house"_s, u"AVA"_s, true, true, true},
        {u"house"_s, u"AVA"_s, false, false, true},
        {u"house"_s, u"Anh Anh"_s, true, false, false},
        {u"nhà"_s, u"Việt Anh"_s, true, false, false},
    };
    for (const Case& c : cases) {
        PageContext p = contextFor(c.title, c.dict);
        p.showInfoPanel = c.showInfoPanel;
        EXPECT_EQ(ComposeResultPage(db(), p).contains(u"class=\"right_col\""_s), c.column)
            << c.dict.toStdString();
        const InfoPanelMarker m = InfoMarkerFor(p);
        EXPECT_EQ(m.visible, c.markerVisible);
        if (m.visible) {
            EXPECT_TRUE(m.hint.endsWith(c.showInfoPanel ? u": Bật"_s : u": Tắt"_s));
        }
    }
    // Vietnamese headwords have no right column even in AVA.
    PageContext viet = contextFor(u"house"_s, u"AVA"_s);
    // Only the headword turns Vietnamese while the dictionary stays AVA, and getMoreInfo returns
    // an empty string.
    viet.entry.title = u"nhà"_s;
    EXPECT_EQ(getMoreInfo(db(), viet, QString()), QString());
}

TEST_F(ResultPageTest, SoundControlsFollowSettingsWindowAndLanguage)
{
    const QString play = u"<img id=\"p1\" "_s;
    struct Case
    {
        bool autoPronounce;
        bool loop;
        qint64 lastLength;
        QString playStyle;
        QString stopStyle;
    };
    // Without auto-pronounce, play shows and stop hides. With auto-pronounce, loop and a last
    // length of 900 the two swap. Turning loop off brings back the first layout. A last length of
    // 0 under auto-pronounce hides both images.
    const Case cases[] = {
        {false, true, 0, u"style=\" cursor: pointer;\""_s,
         u"style=\"cursor: pointer; display: none\""_s},
        {true, true, 900, u"style=\"cursor: pointer; display: none\""_s,
         u"style=\"cursor: pointer;\""_s},
        {true, false, 900, u"style=\" cursor: pointer;\""_s,
         u"style=\"cursor: pointer; display: none\""_s},
        {true, true, 0, u"style=\"display: none\""_s, u"style=\"display: none\""_s},
    };
    for (const Case& c : cases) {
        PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
        ctx.autoPronounce = c.autoPronounce;
        ctx.soundLoop = c.loop;
        ctx.lastPlaybackLength = c.lastLength;
        const QString s = BuildSoundControls(ctx, u"House"_s, u"AVA"_s);
        EXPECT_TRUE(s.startsWith(play + c.playStyle + u" src="_s)) << s.toStdString();
        EXPECT_TRUE(s.contains(u"<img id=\"p2\" "_s + c.stopStyle + u" src="_s)) << s.toStdString();
    }

    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    // Vietnamese: both hidden; French dictionary: lang=fr; "fiancée" is English.
    EXPECT_EQ(count(BuildSoundControls(ctx, u"nhà"_s, u"AVA"_s), u"style=\"display: none\""_s), 2);
    // The accented word still gets a visible play image.
    EXPECT_TRUE(
        BuildSoundControls(ctx, u"fiancée"_s, u"AVA"_s).startsWith(play + u"style=\" cursor"_s));
    // Unlike fiancée, entrée produces no controls at all.
    EXPECT_EQ(BuildSoundControls(ctx, u"entrée"_s, u"AVA"_s), QString());
    // A word made only of spaces and quotes produces nothing.
    EXPECT_EQ(BuildSoundControls(ctx, u"  \"\" "_s, u"AVA"_s), QString());
    // A null word in the "Cá nhân" dictionary still produces controls.
    EXPECT_NE(BuildSoundControls(ctx, QString(), u"Cá nhân"_s), QString());
    ctx.entry.dic_name = u"Pháp Việt"_s;
    // The dictionary name picks the language of the sound address.
    EXPECT_TRUE(BuildSoundControls(ctx, u"maison"_s, u"Pháp Việt"_s).contains(u"?lang=fr&"_s));
    // A not-found title suppresses the controls even for a playable word.
    ctx.entry.title = kNotFoundTitle.toString();
    EXPECT_EQ(BuildSoundControls(ctx, u"maison"_s, u"AVA"_s), QString());
}

TEST_F(ResultPageTest, SecondaryWindowHasNoSoundImagesAndNoVocabularyLink)
{
    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    // The same context is composed twice, with only secondaryWindow flipped between the two calls.
    const QString main = ComposeResultPage(db(), ctx);
    ctx.secondaryWindow = true;
    const QString secondary = ComposeResultPage(db(), ctx);

    EXPECT_TRUE(main.contains(u"<img id=\"p1\""_s));
    EXPECT_TRUE(main.contains(u"id=\"my_voc\""_s));
    EXPECT_FALSE(secondary.contains(u"<img id=\"p1\""_s));
    EXPECT_FALSE(secondary.contains(u"<img id=\"p2\""_s));
    EXPECT_FALSE(secondary.contains(u"my_voc"_s));
    // With both images removed, the sound button follows the &nbsp;<br /> directly.
    EXPECT_TRUE(secondary.contains(u"&nbsp;<br /> <button type=\"button\" id=\"sound\""_s));
    // The learned button is kept in the secondary window; only the vocabulary link is dropped.
    EXPECT_TRUE(secondary.contains(u"id=\"biet_btn\""_s));
}

// With the default service address (or none) a page holds no frame and no
// address carrying the word; another address gets the word only from the
// reader's click, so no frame either.
TEST_F(ResultPageTest, ServiceFrameOnlyOnRequestAndOnlyWhenConfigured)
{
    struct Case
    {
        QString serviceBase;
        bool configured;
    };
    // An empty address and three spellings of the default address that differ only in trailing
    // slashes count as not configured. Another host, or a path on the default host, counts as
    // configured.
    const Case cases[] = {
        {QString(), false},
        {u"https://www.mivo.example/"_s, false},
        {u"https://www.mivo.example"_s, false},
        {u"https://www.mivo.example//"_s, false},
        {u"https://service.example"_s, true},
        {u"https://www.mivo.example/other"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serviceBase.toStdString());
        PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
        // The first argument is the site address and the second the service address under test.
        ctx.vendor = VendorService(u"https://site.example/"_s, c.serviceBase);
        EXPECT_EQ(ctx.vendor.serviceConfigured(), c.configured);
        // Both windows are checked, because the secondary window lays out the sound button
        // differently.
        for (const bool secondary : {false, true}) {
            ctx.secondaryWindow = secondary;
            const QString page = ComposeResultPage(db(), ctx);
            EXPECT_FALSE(page.contains(u"<iframe"_s, Qt::CaseInsensitive));
            // The sound address and the word parameter appear together, and only for a configured
            // service.
            EXPECT_EQ(page.contains(u"/addon/sound.php"_s), c.configured);
            EXPECT_EQ(page.contains(u"s=house"_s), c.configured);
        }
    }
}

TEST_F(ResultPageTest, CategoriesSongsAndOriginalWord)
{
    // The fixture's AVA entry for run gets a core-vocabulary link, with a mivo_3000 command,
    // placed before its body.
    PageContext core = contextFor(u"run"_s, u"AVA"_s);
    EXPECT_TRUE(ComposeResultPage(db(), core)
                    .contains(u"<div class=\"b\" ><a href=\"javascript:void(0);\" title=\"Danh "
                              u"sách từ vựng cốt lõi\" "
                              u"onclick='external.ShowURL(\"mivo_3000|run\")' class=\"cat\" "
                              u"style=\"color: blue;\">Từ vựng "
                              u"cốt lõi</a><p>chạy</p></div>"_s));

    PageContext bible = contextFor(u"house"_s, u"AVA"_s);
    // In the Bible dictionary, the entry's dict is shown as a "Sách:" label above the body.
    bible.entry.dic_name = u"Bible"_s;
    bible.entry.dict = u"Giăng"_s;
    EXPECT_TRUE(ComposeResultPage(db(), bible)
                    .contains(u"<div class=\"b\" ><div class=\"cat\">Sách: Giăng</div>"_s));

    PageContext song = contextFor(u"house"_s, u"AVA"_s);
    song.entry.dic_name = u"karaoke"_s;
    song.entry.nid = 42;
    song.entry.composer = u"Trịnh Công Sơn"_s;
    song.entry.body = u"dòng một\r\ndòng hai"_s;
    // Without a dict, a karaoke body keeps its \r\n and has no code or composer block.
    const QString noCategory = ComposeResultPage(db(), song);
    EXPECT_TRUE(noCategory.contains(u"dòng một\r\ndòng hai</div>"_s));
    EXPECT_FALSE(noCategory.contains(u"Mã số"_s));
    // Setting dict adds the category, the number from nid and the composer, and turns each \r\n
    // into <br />.
    song.entry.dict = u"Nhạc Việt"_s;
    EXPECT_TRUE(
        ComposeResultPage(db(), song)
            .contains(
                u"<div class=\"cat\">Nhạc Việt</div><div><b>Mã số: </b><b style=\"font-size: "
                u"2.0em;\">42</b></div>"
                u"<div style=\"margin-bottom: 10px;\"><b>Tác giả: </b>Trịnh Công Sơn</div>dòng một<br />dòng hai</div>"_s));

    PageContext ctx = contextFor(u"house"_s, u"AVA"_s);
    // An original word equal to the title ignoring case adds no block. A different form gets its
    // own play and stop images, with _original ids and commands.
    ctx.originalWord = u"House"_s;
    EXPECT_FALSE(ComposeResultPage(db(), ctx).contains(u"p1_original"_s));
    ctx.originalWord = u"houses"_s;
    EXPECT_TRUE(ComposeResultPage(db(), ctx).contains(
        u"<div><i style=\"color: #666\"><bdi>houses</bdi></i> <img id=\"p1_original\" style=\" cursor: pointer;\" src=\""_s +
        PlayPicture(theme) +
        u"\" title=\"Phát âm\" onClick='external.ShowURL(\"mivo_originalword_play|houses\")' />"
        u"<img id=\"p2_original\" style=\"cursor: pointer; display: none\" src=\""_s +
        StopPicture(theme) +
        u"\" title=\"Dừng phát âm\" onClick='external.ShowURL(\"mivo_originalword_stop\")' /> </div>"_s));
}

TEST_F(ResultPageTest, JapanesePagesGetPreviewScriptsAndKanjiSpans)
{
    PageContext ctx = contextFor(u"日本"_s, u"Nhật Việt Nhật"_s);
    const QString page = ComposeResultPage(db(), ctx);
    // Japanese pages open with the preview scripts before any other markup.
    EXPECT_TRUE(page.startsWith(u"<script>/* jquery stand-in */</script><script>"_s));
    EXPECT_TRUE(page.contains(u"imagePreview"_s));
    const QString span =
        u"<span class=\"preview\" href=\"https://service.example/addon/kanji/mivo.php?t=日\">日</span>"_s;
    // Headword, phonetic (no kanji) and body.
    EXPECT_TRUE(page.contains(u"<span class=\"t\">"_s + span));
    EXPECT_TRUE(page.contains(u"/にほん/"_s));
    // The 日 span occurs exactly twice, once in the headword and once in the body.
    EXPECT_EQ(count(page, span), 2);
    // Commands keep the plain word.
    EXPECT_TRUE(page.contains(u"ShowURL(\"日本|Nhật Việt Nhật-\")"_s));

    // The pictures come from the service: without one, no preview asks for them.
    ctx.vendor = VendorService(u"https://site.example/"_s, QString());
    const QString offline = ComposeResultPage(db(), ctx);
    EXPECT_FALSE(offline.contains(u"kanji/mivo.php"_s));
    // Without a service the headword stays plain text, with no preview spans.
    EXPECT_TRUE(offline.contains(u"<span class=\"t\">日本"_s));
}

TEST_F(ResultPageTest, OutsideTextCannotAddMarkupOrScript)
{
    // Headwords and typed words land in text, attributes and command strings.
    for (const QString& word : {kTagWord, kQuoteWord}) {
        // The same word goes into the headword, the input box and the original word, so every path
        // that writes outside text is checked.
        PageContext ctx = contextFor(word, u"AVA"_s);
        ctx.inputText = word;
        ctx.originalWord = word + u"s"_s;
        const QString page = ComposeResultPage(db(), ctx);
        EXPECT_FALSE(page.contains(u"<img src=x"_s));
        EXPECT_FALSE(page.contains(u"';alert"_s));
        // A double quote before ;alert passes only when the page also holds its backslash-escaped
        // form.
        EXPECT_FALSE(page.contains(u"\";alert"_s) && !page.contains(u"\\\";alert"_s));
        if (word == kTagWord) {
            EXPECT_TRUE(
                page.contains(u"<span class=\"t\">&lt;img src=x onerror=alert(1)&gt; </span>"_s));
            EXPECT_TRUE(page.contains(
                u"onclick='external.ShowURL(\"\\u003cimg src=x onerror=alert(1)\\u003e|AVA-\")'"_s));
        } else {
            // In the heading text, the quote and the apostrophe become &quot; and &#39;.
            EXPECT_TRUE(page.contains(u"<span class=\"t\">&quot;&#39;;alert(1)// </span>"_s));
            // Tabs: the apostrophe becomes the marker, the quote a JavaScript escape.
            EXPECT_TRUE(page.contains(
                u"onclick='external.ShowURL(\"\\\"11011980;alert(1)//|Anh Anh-\")'"_s));
            // Learned command: marker for the apostrophe, escape for the quote.
            EXPECT_TRUE(
                page.contains(u"external.ShowURL(\"mivo_learned|\\\"xxx-xxx;alert(1)//\")'"_s));
            EXPECT_TRUE(page.contains(
                u"<i style=\"color: #666\"><bdi>&quot;&#39;;alert(1)//s</bdi></i>"_s));
            EXPECT_TRUE(
                page.contains(u"ShowURL(\"mivo_originalword_play|xxx-xxx;alert(1)//s\")'"_s));
        }
    }
    // Right-column links: a word with both quotes stays inside its string.
    EXPECT_EQ(
        AddLink(u"a\"b'c"_s, QString()),
        u"<a  href=\"javascript:void(0);\" onclick=\"external.ShowURL('a\\&quot;b\\'c|AVA-')\" "
        u"title=\"a&quot;b&#39;c\"  >a&quot;b&#39;c</a>"_s);
    // A percent sign cannot turn into a quote in a javascript: address.
    PageContext pct = contextFor(u"house"_s, u"AVA"_s);
    pct.entry.title = u"a%22b"_s;
    EXPECT_TRUE(RightColumnButtons(db(), pct).contains(u"mivo_learned|a\\u002522b"_s));
}

} // namespace
