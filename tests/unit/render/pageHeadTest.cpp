/*
 * Tests the page head. StyleSheetRules turns a PageStyle into one CSS rule per string,
 * PageHeadLines frames those rules with html, head, meta, style, script and body lines, and
 * PageHead joins the lines with CRLF. Rule order and selectors are pinned exactly, and setting
 * values are checked where they are substituted. Image URLs must come from the theme folder with
 * forward slashes and an escaped quote. PageStyleFromSettings is checked to copy the held display
 * settings and to resolve the Theme preference.
 */
#include "renderTestSupport.h"

#include "config/colors.h"
#include "config/dataDirectory.h"
#include "config/preferences.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "render/pageHead.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Only themeFolder is set; every other field keeps its default, which
// DefaultsGiveTheBuiltInColours relies on.
PageStyle sampleStyle()
{
    PageStyle style;
    style.themeFolder = u"/opt/mivo/themes/classic"_s;
    return style;
}

// Matches the selector followed by " {", so ".sml p" does not also match rules such as ".sml pa".
// Returns an empty string when nothing matches, which makes the caller's checks fail.
QString ruleFor(const QStringList& rules, const QString& selector)
{
    for (const QString& rule : rules) {
        if (rule.startsWith(selector + u" {"_s))
            return rule;
    }
    return QString();
}

// Order is pinned because, in CSS, later rules override earlier ones of equal weight.
TEST(PageHead, RulesComeInTheirFixedOrder)
{
    // body appears twice: the first rule holds only the font size, and the second holds other body
    // styles, including a 1.3em font size.
    const QStringList expected = {
        u"body"_s,
        u"body"_s,
        u"p"_s,
        u".sml p"_s,
        u".exp u"_s,
        u".exp p"_s,
        u".sml a"_s,
        u".sml .ex"_s,
        u".sml b"_s,
        u".sml span"_s,
        u".svout .info"_s,
        u".svover .info"_s,
        u".svover .pos a"_s,
        u".yapos"_s,
        u".svout .pos a"_s,
        u"ul.sr"_s,
        u".sr li"_s,
        u".sr a"_s,
        u".sr a:hover"_s,
        u".phonetic"_s,
        u".sumup b"_s,
        u".dics"_s,
        u".exa"_s,
        u".pos"_s,
        u"a.dic:hover"_s,
        u"a.dic"_s,
        u".div_padding"_s,
        u"a.bible"_s,
        u"a.bible:hover"_s,
        u"a.grammar"_s,
        u"a.grammar:hover"_s,
        u"#my_voc, #my_voc span"_s,
        u"#my_voc:hover, #my_voc span:hover"_s,
        u"a.active"_s,
        u"a.button"_s,
        u".diclikely"_s,
        u".ex2 li, .ex2 b"_s,
        u".ex2 b"_s,
        u".b"_s,
        u".t"_s,
        u".grammartitle"_s,
        u".grammarinuse"_s,
        u".ex"_s,
        u"#iammivo"_s,
        u".cat"_s,
        u".base_form"_s,
        u"a.fuzzy_link"_s,
        u"a.fuzzy_link:hover"_s,
        u".right_col"_s,
        u".right_col a"_s,
        u".synonyms a"_s,
        u".antonyms a"_s,
        u".similars a"_s,
        u".synonyms"_s,
        u".antonyms"_s,
        u".similars"_s,
        u".idioms"_s,
        u".word_families"_s,
        u".synonyms a:hover, .antonyms a:hover, .similars a:hover, .idioms a:hover, "
        u".relations a:hover"_s,
        u".idioms a"_s,
        u".relations"_s,
        u".word"_s,
        u".back_result"_s,
        u"a.back_result:hover"_s,
        u".help_benefit"_s,
        u".vien, .vien_title"_s,
        u".bible_highlight"_s,
        u".reflection"_s,
        u".reflection_source"_s,
        u"#rem"_s,
        u"a.biet"_s,
        u"a.chuabiet"_s,
        u".voc_count"_s,
        u".voc_count:hover"_s,
        u".voc_help"_s,
        u".voc_help:hover"_s,
        u".voc_help:visited"_s,
        u"a.all"_s,
        u"a.excel"_s,
        u"a.pravo"_s,
        u"a.myvoc"_s,
        u"a.pravoing"_s,
        u"a.m"_s,
        u"a.m:hover"_s,
    };
    QStringList selectors;
    const QStringList rules = StyleSheetRules(sampleStyle());
    for (const QString& rule : rules) {
        // Each rule must be one selector, a space, a single brace block and a closing brace. The
        // selector is everything before the first " {".
        const qsizetype brace = rule.indexOf(u" {"_s);
        ASSERT_GT(brace, 0) << rule.toStdString();
        EXPECT_TRUE(rule.endsWith(u'}')) << rule.toStdString();
        EXPECT_EQ(rule.count(u'{'), 1) << rule.toStdString();
        selectors << rule.left(brace);
    }
    EXPECT_EQ(selectors, expected);
}

TEST(PageHead, SettingsAreSubstituted)
{
    struct Case
    {
        int fontSize;
        bool bold;
        QString weight;
    };
    // The two cases cover both bold states and two font sizes; all three bold flags take the same
    // value.
    for (const Case& c : {Case{120, true, u"bold;"_s}, Case{85, false, u"normal;"_s}}) {
        PageStyle style = sampleStyle();
        style.fontSize = c.fontSize;
        // HexToColor takes six hex digits without #, and the rules print each colour as # followed
        // by those digits.
        style.meaningColor = HexToColor(u"12AB3C"_s);
        style.exampleColor = HexToColor(u"0000FF"_s);
        style.meaningExampleColor = HexToColor(u"A0B0C0"_s);
        style.meaningBold = c.bold;
        style.exampleBold = c.bold;
        style.meaningExampleBold = c.bold;
        const QStringList rules = StyleSheetRules(style);

        // rules[0] is the font size as a percentage with !important: 120 gives "body { font-size:
        // 120% !important; }".
        EXPECT_EQ(rules[0],
                  u"body { font-size: "_s + QString::number(c.fontSize) + u"% !important; }"_s);
        EXPECT_TRUE(rules[1].contains(u"font-size: 1.3em;"_s));
        EXPECT_TRUE(ruleFor(rules, u".sml p"_s)
                        .startsWith(u".sml p { color: #12AB3C; font-weight: "_s + c.weight))
            << ruleFor(rules, u".sml p"_s).toStdString();
        // .sml b sets font-weight twice, first a fixed normal and then the example bold setting.
        // The later declaration in the same rule wins.
        EXPECT_EQ(ruleFor(rules, u".sml b"_s),
                  u".sml b { font-weight: normal; color: #0000FF; font-weight: "_s + c.weight +
                      u" }"_s);
        EXPECT_EQ(ruleFor(rules, u".sml span"_s),
                  u".sml span { color: #A0B0C0; font-weight: "_s + c.weight + u" }"_s);
    }
}

TEST(PageHead, DefaultsGiveTheBuiltInColours)
{
    const QStringList rules = StyleSheetRules(sampleStyle());
    // By default the font size is 100 and the meaning is not bold. The meaning, example and
    // meaning-example colours are #3366FF, #111111 and #666666.
    EXPECT_EQ(rules[0], u"body { font-size: 100% !important; }"_s);
    EXPECT_TRUE(ruleFor(rules, u".sml p"_s).contains(u"color: #3366FF; font-weight: normal;"_s));
    EXPECT_TRUE(ruleFor(rules, u".sml b"_s).contains(u"color: #111111;"_s));
    EXPECT_TRUE(ruleFor(rules, u".sml span"_s).contains(u"color: #666666;"_s));
}

TEST(PageHead, ImagesComeFromTheThemeFolder)
{
    PageStyle style;
    style.themeFolder = u"C:\\Mivo\\themes\\classic"_s;
    // Backslashes become forward slashes, and images/ with a trailing slash is appended.
    EXPECT_EQ(ThemeImagesUrl(style.themeFolder), u"C:/Mivo/themes/classic/images/"_s);
    const QStringList rules = StyleSheetRules(style);
    // Each selector is paired with the image its url() must name.
    const struct
    {
        QString selector;
        QString image;
    } uses[] = {
        {u".sml p"_s, u"sa.gif"_s},
        {u".exp u"_s, u"exp.gif"_s},
        {u".exp p"_s, u"sa.gif"_s},
        {u".sml .ex"_s, u"exam.gif"_s},
        {u".svover .pos a"_s, u"lminus.gif"_s},
        {u".svout .pos a"_s, u"lplus.gif"_s},
        {u".ex2 li, .ex2 b"_s, u"exam.gif"_s},
        {u".ex"_s, u"exam.gif"_s},
    };
    for (const auto& use : uses) {
        EXPECT_TRUE(ruleFor(rules, use.selector)
                        .contains(u"url(\"C:/Mivo/themes/classic/images/"_s + use.image + u"\")"_s))
            << use.selector.toStdString();
    }

    // A quote in the folder cannot end the style sheet's string.
    style.themeFolder = u"/x\"y"_s;
    // rules[3] is .sml p, the first rule with an image. The quote in the folder is
    // backslash-escaped inside url("...").
    EXPECT_TRUE(StyleSheetRules(style)[3].contains(u"url(\"/x\\\"y/images/sa.gif\")"_s));

    // The play and stop pictures are plain paths: the theme folder joined with images/ and the
    // file name, with no url() wrapper.
    EXPECT_EQ(PlayPicture(u"/p/themes/classic"_s), u"/p/themes/classic/images/mivoplay.png"_s);
    EXPECT_EQ(StopPicture(u"/p/themes/classic"_s), u"/p/themes/classic/images/mivostop.png"_s);
}

TEST(PageHead, HeadLinesFrameTheStyleAndScripts)
{
    const PageStyle style = sampleStyle();
    const QStringList lines = PageHeadLines(style);
    const QStringList rules = StyleSheetRules(style);
    // Nine framing lines: four before the rules and five after them.
    ASSERT_EQ(lines.size(), rules.size() + 9);
    EXPECT_EQ(lines[0], u"<html xmlns=\"http://www.w3.org/1999/xhtml\">"_s);
    EXPECT_EQ(lines[1], u"<head> "_s);
    EXPECT_EQ(lines[2],
              u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"_s);
    EXPECT_EQ(lines[3], u"<style>"_s);
    EXPECT_EQ(lines.mid(4, rules.size()), rules);
    const qsizetype after = 4 + rules.size();
    EXPECT_EQ(lines[after], u"</style>"_s);
    EXPECT_TRUE(lines[after + 1].contains(u"function svover(x)"_s));
    EXPECT_TRUE(lines[after + 2].contains(u"function showHide(cl)"_s));
    EXPECT_TRUE(lines[after + 2].contains(u"function getSelection()"_s));
    // The selection script sends the selected text, with |Auto- appended, through
    // external.ShowURL, the same command form the word links use.
    EXPECT_TRUE(lines[after + 2].contains(u"external.ShowURL(t + \"|Auto-\")"_s));
    EXPECT_EQ(lines[after + 3], u"</head>"_s);
    EXPECT_EQ(lines[after + 4], u"<body   onDblClick=\"clickme()\">"_s);

    const QString head = PageHead(style);
    // PageHead also ends with CRLF after the last line.
    EXPECT_EQ(head, lines.join(u"\r\n"_s) + u"\r\n"_s);
}

// Changes the program folder, the held display settings and the Theme preference, and at the end
// restores the settings and an empty program folder.
TEST(PageHead, StyleFromSettingsUsesHeldCopyAndTheme)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetProgramFolder(dir.path());
    // saved is a copy, while held below is a reference to the settings object that
    // PageStyleFromSettings reads.
    const settings::DisplaySettings saved = settings::Display();

    settings::DisplaySettings& held = settings::Display();
    held.fontSize = 140;
    held.meaningColor = HexToColor(u"010203"_s);
    held.exampleColor = HexToColor(u"040506"_s);
    held.meaningExampleColor = HexToColor(u"070809"_s);
    held.meaningBold = true;
    held.exampleBold = false;
    held.meaningExampleBold = true;
    // The Theme preference "dark" selects themes/dark under the program folder.
    WritePreference(u"Theme"_s, u"dark"_s);

    const PageStyle style = PageStyleFromSettings();
    EXPECT_EQ(style.fontSize, 140);
    EXPECT_EQ(ColorToHex(style.meaningColor), u"010203"_s);
    EXPECT_EQ(ColorToHex(style.exampleColor), u"040506"_s);
    EXPECT_EQ(ColorToHex(style.meaningExampleColor), u"070809"_s);
    EXPECT_TRUE(style.meaningBold);
    EXPECT_FALSE(style.exampleBold);
    EXPECT_TRUE(style.meaningExampleBold);
    EXPECT_EQ(style.themeFolder, ProgramFolder() + u"themes/dark"_s);
    // ThemeFolder joins the folder, themes/ and the name: /p/ and classic give /p/themes/classic.
    EXPECT_EQ(ThemeFolder(u"/p/"_s, u"classic"_s), u"/p/themes/classic"_s);

    settings::Display() = saved;
    SetProgramFolder(QString());
}

} // namespace
