/*
 * Checks, in a real offscreen browser, the head that PreparePageLoad puts in front of a dictionary
 * entry body: the style rules it builds from PageStyle, the theme pictures, the group toggle
 * script, the double-click lookup through the bridge, the search highlight and the load through a
 * written file. Every test works on the one shared PageHarness, so the slow browser start-up is
 * paid once and each load simply replaces the previous page. Before each load the fixture clears
 * the recorded bridge calls, so a test sees only the commands its own page sent. Results are read
 * back as computed styles, script values or recorded ShowURL commands.
 */
#include "pageHarness.h"

#include "config/colors.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::PageHarness;

// Found by argument-dependent lookup, so a failing expectation on QString prints the text in
// quotes instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// One group of one entry, as the dictionaries store it.
const QString kEntryBody =
    u"<span class=\"t\">house </span><span title=\"Phiên âm\" class=\"phonetic\">/haʊs/</span>"
    u"<div class=\"b\" >"
    u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
    u"onClick=\"svover('pos_00');\">danh từ</a></div><div class=\"info\">"
    u"<div class=\"sml\"><p id=\"m1\">ngôi nhà, căn nhà</p>"
    u"<div class=\"ex\"><b id=\"ex1\">a house in the country</b> "
    u"<span id=\"tr1\">một ngôi nhà ở nông thôn</span></div></div>"
    u"<div class=\"sml\"><p id=\"m2\">chỗ ở, nơi ở</p></div></div></div>"
    u"</div><br /></body></html>"_s;

// Gives a hex setting in the form getComputedStyle reports: "12AB3C" becomes the QColor #12AB3C
// and then "rgb(18, 171, 60)".
QString cssColor(const QString& hex)
{
    const QColor c(u"#"_s + hex);
    return u"rgb(%1, %2, %3)"_s.arg(c.red()).arg(c.green()).arg(c.blue());
}

// Reads a computed length such as "16px" as 16.0; any other unit, or the empty string
// computedStyle returns when nothing matches, gives -1, which the ASSERT_GT on the root size then
// rejects.
double pixels(const QString& cssLength)
{
    return cssLength.endsWith(u"px"_s) ? cssLength.chopped(2).toDouble() : -1.0;
}

class PageHeadUiTest : public ::testing::Test
{
protected:
    PageHarness& harness = PageHarness::shared();

    // A default PageStyle pointed at the theme folder of the source tree, so the pictures and
    // style sheets the head names can be found.
    static PageStyle themeStyle()
    {
        PageStyle style;
        style.themeFolder = QStringLiteral(MIVO_THEME_DIR);
        return style;
    }

    // Only the in-memory path is tested here, so a load that PreparePageLoad sends through a file
    // counts as a failure; loadHtml also waits until the bridge is connected.
    bool loadFromMemory(const PageStyle& style, const QString& body)
    {
        const PageLoad load = PreparePageLoad(style, body, false, false);
        harness.bridge().clear();
        return !load.viaFile && harness.loadHtml(load.html, load.baseUrl);
    }
};

TEST_F(PageHeadUiTest, StyleSheetFollowsTheSettings)
{
    struct Case
    {
        int fontSize;
        QString meaning;
        QString example;
        QString translation;
        bool bold;
    };
    const Case cases[] = {
        {100, u"3366FF"_s, u"111111"_s, u"666666"_s, false},
        {120, u"12AB3C"_s, u"8000FF"_s, u"C05000"_s, true},
        {75, u"000000"_s, u"FF0000"_s, u"00FF00"_s, false},
    };
    // SCOPED_TRACE labels any failure with the case's font size, since all three cases run in one
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        PageStyle style = themeStyle();
        style.fontSize = c.fontSize;
        style.meaningColor = HexToColor(c.meaning);
        style.exampleColor = HexToColor(c.example);
        style.meaningExampleColor = HexToColor(c.translation);
        style.meaningBold = c.bold;
        ASSERT_TRUE(loadFromMemory(style, kEntryBody));

        EXPECT_EQ(harness.computedStyle(u"#m1"_s, u"color"_s), cssColor(c.meaning));
        // The browser reports font-weight as a number: bold computes to "700", normal to "400".
        EXPECT_EQ(harness.computedStyle(u"#m1"_s, u"font-weight"_s), c.bold ? u"700"_s : u"400"_s);
        EXPECT_EQ(harness.computedStyle(u"#ex1"_s, u"color"_s), cssColor(c.example));
        EXPECT_EQ(harness.computedStyle(u"#tr1"_s, u"color"_s), cssColor(c.translation));

        // The first body rule (FontSize percent, !important) wins over 1.3em.
        const double root = pixels(harness.computedStyle(u"html"_s, u"font-size"_s));
        const double body = pixels(harness.computedStyle(u"body"_s, u"font-size"_s));
        ASSERT_GT(root, 0.0);
        // With a root of 16px and FontSize 120, the body must compute to 19.2px, within 0.01.
        EXPECT_NEAR(body, root * c.fontSize / 100.0, 0.01);
        // The left margin is fixed by the head and must not change with any of the settings.
        EXPECT_EQ(harness.computedStyle(u"body"_s, u"margin-left"_s), u"5px"_s);
    }
}

TEST_F(PageHeadUiTest, ThemePicturesLoadFromAMemoryPage)
{
    const PageStyle style = themeStyle();
    const QString body = u"<img id=\"play\" src=\""_s + PlayPicture(style.themeFolder) +
                         u"\" /><img id=\"stop\" src=\""_s + StopPicture(style.themeFolder) +
                         u"\" />"_s + kEntryBody;
    ASSERT_TRUE(loadFromMemory(style, body));
    // Each image must have finished loading and have a natural width of 16; a broken image also
    // reports complete, but with a natural width of 0, so the width check is what proves the file
    // was found.
    for (const QString& id : {u"play"_s, u"stop"_s}) {
        ASSERT_TRUE(harness
                        .runJavaScript(u"(function(){var i=document.getElementById('"_s + id +
                                       u"'); return i.complete;})()"_s)
                        .toBool());
        EXPECT_EQ(harness.runJavaScript(u"document.getElementById('"_s + id + u"').naturalWidth"_s)
                      .toInt(),
                  16)
            << id.toStdString();
    }
    // The meaning paragraph's background picture comes from the theme style sheet, resolved
    // against the base URL of the in-memory page.
    EXPECT_TRUE(
        harness.computedStyle(u"#m1"_s, u"background-image"_s).contains(u"/images/sa.gif"_s));
    // Only checks that the picture was written; the file is left for a person to look at.
    EXPECT_FALSE(harness.saveScreenshot(u"page_head_entry"_s).isEmpty());
}

// The group heading link runs svover('pos_00'), which flips the group's class between svover and
// svout; the class decides whether .info is shown and which of lplus.gif and lminus.gif the link
// shows.
TEST_F(PageHeadUiTest, SvoverTogglesTheGroup)
{
    ASSERT_TRUE(loadFromMemory(themeStyle(), kEntryBody));
    const auto groupClass = [this] {
        return harness.runJavaScript(u"document.getElementById('pos_00').className"_s).toString();
    };
    EXPECT_EQ(harness.computedStyle(u".info"_s, u"display"_s), u"block"_s);

    ASSERT_TRUE(harness.click(u"#pos_00 .pos a"_s));
    EXPECT_EQ(groupClass(), u"svout"_s);
    EXPECT_EQ(harness.computedStyle(u".info"_s, u"display"_s), u"none"_s);
    EXPECT_TRUE(
        harness.computedStyle(u"#pos_00 .pos a"_s, u"background-image"_s).contains(u"lplus.gif"_s));

    ASSERT_TRUE(harness.click(u"#pos_00 .pos a"_s));
    EXPECT_EQ(groupClass(), u"svover"_s);
    EXPECT_EQ(harness.computedStyle(u".info"_s, u"display"_s), u"block"_s);
    EXPECT_TRUE(harness.computedStyle(u"#pos_00 .pos a"_s, u"background-image"_s)
                    .contains(u"lminus.gif"_s));
    // Folding and unfolding a group must not send any command through the bridge.
    EXPECT_TRUE(harness.takeShownUrls().isEmpty());
}

TEST_F(PageHeadUiTest, DoubleClickOnASelectedWordLooksItUpEverywhere)
{
    ASSERT_TRUE(loadFromMemory(themeStyle(), kEntryBody));

    // The selection is made by script and the dblclick is dispatched separately; the page reads
    // the selection and sends "word|Auto-".
    ASSERT_TRUE(harness.selectWord(u"#ex1"_s, u"country"_s));
    ASSERT_EQ(harness.selectedText(), u"country"_s);
    ASSERT_TRUE(harness.doubleClick(u"#ex1"_s));
    EXPECT_EQ(harness.takeShownUrls(), QStringList{u"country|Auto-"_s});
    // The page script clears the selection it used.
    EXPECT_EQ(harness.selectedText(), QString());

    // A Vietnamese phrase with a space and tone marks is sent unchanged.
    ASSERT_TRUE(harness.selectWord(u"#m2"_s, u"nơi ở"_s));
    ASSERT_TRUE(harness.doubleClick(u"#m2"_s));
    EXPECT_EQ(harness.takeShownUrls(), QStringList{u"nơi ở|Auto-"_s});

    // With the mouse: the browser selects the word under the pointer.
    ASSERT_TRUE(harness.mouseDoubleClickWord(u"#ex1"_s, u"house"_s));
    EXPECT_EQ(harness.takeShownUrls(), QStringList{u"house|Auto-"_s});

    // Nothing selected: nothing is sent.
    ASSERT_TRUE(harness.doubleClick(u"#m1"_s));
    // takeShownUrls forgot every earlier call, so an empty list means this click sent nothing at
    // all; doubleClick flushes first, so no late call can still be on its way.
    EXPECT_TRUE(harness.bridge().calls().isEmpty());
}

TEST_F(PageHeadUiTest, HighlightMarksTheSearchedText)
{
    ASSERT_TRUE(loadFromMemory(themeStyle(), kEntryBody));
    // For this input the leading "<sup>" is dropped and the rest is kept, including "</sup>".
    const QString text = HighlightSearchText(u"<sup>2</sup>NGÔI NHÀ"_s);
    ASSERT_EQ(text, u"2</sup>NGÔI NHÀ"_s);
    // The tag part is not in the text of the page, so nothing is marked ...
    EXPECT_EQ(harness.runJavaScript(HighlightScript(text)).toInt(), 0);
    // ... while the text itself is found in any case, once per occurrence.
    EXPECT_EQ(harness.runJavaScript(HighlightScript(u"NGÔI NHÀ"_s)).toInt(), 2);
    // The entry body has no other span with a style attribute, so this list holds exactly the
    // highlight spans, in document order.
    EXPECT_EQ(
        harness
            .runJavaScript(u"Array.from(document.querySelectorAll('span[style]')).map(function(s){"
                           u"return s.textContent + '/' + s.getAttribute('style');}).join('|')"_s)
            .toString(),
        u"ngôi nhà/background-color: #FFFF79; margin-left: 3px;|"
        u"ngôi nhà/background-color: #FFFF79; margin-left: 3px;"_s);
    // A text with quotes and markup stays a text.
    EXPECT_EQ(
        harness.runJavaScript(HighlightScript(u"'); document.body.innerHTML=''; ('"_s)).toInt(), 0);
    // The quoted text was searched for, not run: the page body, and #m1 with it, is still there.
    EXPECT_EQ(harness.runJavaScript(u"document.querySelectorAll('#m1').length"_s).toInt(), 1);
}

TEST_F(PageHeadUiTest, PageLoadedThroughTheFileHasTheBridge)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PageStyle style = themeStyle();
    style.themeFolder = dir.path() + u"/themes/classic"_s;
    ASSERT_TRUE(QDir().mkpath(style.themeFolder));

    // A real theme folder is replaced by an empty temporary one; with the third argument true
    // PreparePageLoad chooses a file load, and WritePageFiles must run before the page can be
    // opened.
    const PageLoad load = PreparePageLoad(style, kEntryBody, true, false);
    ASSERT_TRUE(load.viaFile);
    WritePageFiles(load);
    harness.bridge().clear();
    ASSERT_TRUE(harness.loadUrl(load.url));
    // The view stays on the written file's address, without a redirect.
    EXPECT_EQ(harness.view().url(), load.url);
    EXPECT_EQ(harness.runJavaScript(u"document.getElementById('m2').textContent"_s).toString(),
              u"chỗ ở, nơi ở"_s);

    // A page opened from a file also has the bridge: the double-clicked word still reaches
    // ShowURL.
    ASSERT_TRUE(harness.selectWord(u"#m2"_s, u"chỗ"_s));
    ASSERT_TRUE(harness.doubleClick(u"#m2"_s));
    EXPECT_EQ(harness.takeShownUrls(), QStringList{u"chỗ|Auto-"_s});
}

} // namespace
