/*
 * Produces the head shared by the definition pages: a style sheet built from the user's display
 * settings, with image references into the current theme, then two scripts and the opening body
 * tag. PageStyleFromSettings gathers the settings into a PageStyle. StyleSheetRules turns that
 * into CSS rules, PageHeadLines wraps them in the html, head, style and script lines, and PageHead
 * joins the lines with CRLF. The theme folder is worked out from the program folder and the Theme
 * setting each time it is asked for, and the play and stop picture paths derive from it.
 */
#include "render/pageHead.h"

#include "config/dictionaryNames.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "format/escape.h"
#include "format/pageCommand.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

QString Weight(bool bold)
{
    // The semicolon is part of the value, so a rule can append its next declaration right after
    // it.
    return bold ? u"bold;"_s : u"normal;"_s;
}

// An image reference for the style sheet. The folder comes from the program's
// location, so quotes and line breaks in it must not end the CSS string.
QString ImageRef(const QString& imagesUrl, const QString& file)
{
    // Backslashes are escaped first; escaped later, they would double the backslashes the other
    // replacements add. A newline becomes the CSS hex escape \a, followed by a space that ends it.
    // Example: /p/a"b/images/ and sa.gif give url("/p/a\"b/images/sa.gif").
    QString path = imagesUrl + file;
    path.replace(u"\\"_s, u"\\\\"_s)
        .replace(u"\""_s, u"\\\""_s)
        .replace(u"\n"_s, u"\\a "_s)
        .replace(u"\r"_s, u"\\d "_s);
    return u"url(\""_s + path + u"\")"_s;
}

// Double-clicking a word looks it up in all dictionaries. getSelection is a page
// function of its own (it clears the selection), so the browser's selection is
// reached through document.getSelection.
constexpr QStringView kSvoverScript =
    u"<script type=\"text/javascript\">function svover(x) { var e = document.getElementById(x); "
    u"if (!e) return; if (e.className == \"svout\") e.className = \"svover\"; "
    u"else e.className = \"svout\"; }</script>";

// showHide toggles the display of every element whose class list holds cl. Padding both sides with
// spaces makes "dic" match class "dic all" but not "dics".
QString selectionScript()
{
    // getSelection clears the browser selection only when it held text. clickme does nothing for
    // an empty selection; otherwise it passes the text plus the Auto word-command tail, escaped as
    // a JavaScript string, to external.ShowURL.
    return u"<script type=\"text/javascript\">"
           u"function showHide(cl) { var all = document.body.getElementsByTagName(\"*\"); "
           u"for (var i = 0; i < all.length; i++) { var e = all[i]; "
           u"if ((\" \" + e.className + \" \").indexOf(\" \" + cl + \" \") >= 0) "
           u"e.style.display = (e.style.display == \"none\") ? \"\" : \"none\"; } } "
           u"function getSelection() { var s = document.getSelection(); if (!s) return \"\"; "
           u"var t = s.toString(); if (t != \"\") s.removeAllRanges(); return t; } "
           u"function clickme() { var t = getSelection(); "
           u"if (t != \"\") external.ShowURL(t + \""_s +
           JsStringEscape(WordCommandTail(kAuto, WordLoad::FromMemory)) +
           u"\"); }"
           u"</script>"_s;
}

} // namespace

PageStyle PageStyleFromSettings()
{
    // Each call reads the display settings and the theme again, so a page reflects the settings at
    // the time it is built.
    const settings::DisplaySettings& d = settings::Display();
    PageStyle style;
    // fontSize is a percentage and goes into the first, !important body rule.
    style.fontSize = d.fontSize;
    style.meaningColor = d.meaningColor;
    style.exampleColor = d.exampleColor;
    style.meaningExampleColor = d.meaningExampleColor;
    style.meaningBold = d.meaningBold;
    style.exampleBold = d.exampleBold;
    style.meaningExampleBold = d.meaningExampleBold;
    style.themeFolder = CurrentThemeFolder();
    return style;
}

QString ThemeFolder(const QString& programFolder, const QString& theme)
{
    // programFolder must end with a separator: "/opt/p/" and "Blue" give "/opt/p/themes/Blue",
    // with no trailing slash.
    return programFolder + u"themes/"_s + theme;
}

QString CurrentThemeFolder()
{
    return ThemeFolder(ProgramFolder(), settings::Theme());
}

QString ThemeImagesUrl(const QString& themeFolder)
{
    // Works on a copy because replace changes its string in place. Example: C:\p\themes\Blue gives
    // C:/p/themes/Blue/images/.
    QString folder = themeFolder;
    return folder.replace(u'\\', u'/') + u"/images/"_s;
}

QString PlayPicture(const QString& themeFolder)
{
    // Unlike ThemeImagesUrl, this keeps the folder's separators and returns a plain path; its
    // users escape it for their attribute.
    return themeFolder + u"/images/mivoplay.png"_s;
}

QString StopPicture(const QString& themeFolder)
{
    return themeFolder + u"/images/mivostop.png"_s;
}

QStringList StyleSheetRules(const PageStyle& style)
{
    // Every image reference goes through ImageRef, so a quote or line break in the theme path
    // cannot end its CSS string.
    const QString img = ThemeImagesUrl(style.themeFolder);
    const QString sa = ImageRef(img, u"sa.gif"_s);
    const QString exp = ImageRef(img, u"exp.gif"_s);
    const QString exam = ImageRef(img, u"exam.gif"_s);
    const QString lminus = ImageRef(img, u"lminus.gif"_s);
    const QString lplus = ImageRef(img, u"lplus.gif"_s);

    // Rule order matters: a later rule of equal specificity overrides an earlier one unless the
    // earlier one is !important. Colours come from ColorToHex and follow a literal #.
    return {
        // The first rule carries the user's text size and wins over the second.
        u"body { font-size: "_s + QString::number(style.fontSize) + u"% !important; }"_s,
        u"body { font-family: Arial, Verdana, Tahoma, sans-serif; font-size: 1.3em; margin: 0; "
        u"margin-left: 5px; padding-top: 0; }"_s,
        u"p { padding: 7px; margin: 7px; }"_s,
        u".sml p { color: #"_s + ColorToHex(style.meaningColor) + u"; font-weight: "_s +
            Weight(style.meaningBold) + u" background: "_s + sa +
            u" no-repeat 0px 6px; padding: 0 0 0 10px; }"_s,
        u".exp u { background: "_s + exp +
            u" no-repeat 0 5px; font-weight: normal; padding: 0 0 0 10px; color: #FF00BF; "
            u"text-decoration: none; margin-left: 5px; }"_s,
        u".exp p { background: "_s + sa + u" no-repeat 5px 7px; padding: 0 0 0 15px; }"_s,
        u".sml a { text-decoration: underline; }"_s,
        u".sml .ex { background: "_s + exam +
            u" no-repeat 0px 5px; font-size: 0.9em; padding: 0 0 1px 14px; margin-left: 10px; }"_s,
        u".sml b { font-weight: normal; color: #"_s + ColorToHex(style.exampleColor) +
            u"; font-weight: "_s + Weight(style.exampleBold) + u" }"_s,
        u".sml span { color: #"_s + ColorToHex(style.meaningExampleColor) + u"; font-weight: "_s +
            Weight(style.meaningExampleBold) + u" }"_s,
        u".svout .info { display: none; }"_s,
        u".svover .info { margin: 0 0 5px 10px; }"_s,
        u".svover .pos a { text-decoration: none; color: #853904; font-weight: bold; background: "_s +
            lminus + u" no-repeat 2px 4px; padding-left: 15px; }"_s,
        u".yapos { text-decoration: none; font-weight: bold; padding-left: 5px; }"_s,
        u".svout .pos a { color: #773507; font-weight: bold; background: "_s + lplus +
            u" no-repeat 2px 4px; padding-left: 15px; }"_s,
        u"ul.sr { list-style: none; }"_s,
        u".sr li { list-style: none; margin: 2px 2px 10px 5px; }"_s,
        u".sr a { color: blue; }"_s,
        u".sr a:hover { color: red; }"_s,
        u".phonetic { font-family: \"Arial Unicode MS\", Arial; color: #666666; "
        u"margin-bottom: 12px; }"_s,
        u".sumup b { background: #FFFF79; }"_s,
        u".dics { border-bottom: 1px solid #2E2E2E; padding: 1px 0 2px 0; }"_s,
        u".exa { padding-left: 20px; font-size: 0.8em; }"_s,
        u".pos { display: inline; }"_s,
        u"a.dic:hover { background: #1a90fe; border: none; color: white !important; }"_s,
        u"a.dic { background: #CCC; color: white !important; padding: 1px; margin-right: 2px; "
        u"margin-top: 0; margin-bottom: 10px; text-decoration: none; font-size: 0.7em; }"_s,
        u".div_padding { line-height: 2px; }"_s,
        u"a.bible { background: #4d87f2 !important; }"_s,
        u"a.bible:hover { background: #fb9a3e !important; }"_s,
        u"a.grammar { font-size: 0.9em !important; background: #42c0fb !important; }"_s,
        u"a.grammar:hover { background: #fb9a3e !important; }"_s,
        u"#my_voc, #my_voc span { color: blue; }"_s,
        u"#my_voc:hover, #my_voc span:hover { color: #DE6012; text-decoration: underline; }"_s,
        u"a.active { background: #35c634; }"_s,
        u"a.button { background: #49eb48; }"_s,
        u".diclikely { font-weight: bold; margin: 5px; color: black; }"_s,
        u".ex2 li, .ex2 b { background: "_s + exam +
            u" no-repeat 0px 5px; padding: 0 0 3px 3px; margin-left: 10px; list-style: none; }"_s,
        u".ex2 b { font-weight: normal; }"_s,
        u".b { text-indent: 0; margin: 2px 5px 0 0; }"_s,
        u".t { color: #335FAF; text-decoration: none; margin: 0 5px 2px 18px; font-weight: bold; "
        u"font-size: 1.1em; }"_s,
        u".grammartitle { text-align: center; font-size: 1.8em !important; "
        u"margin: 5px 0 2px 0 !important; }"_s,
        u".grammarinuse { font-size: 1.6em; color: #CC0033; text-decoration: underline; }"_s,
        u".ex { color: blue; background: "_s + exam +
            u" no-repeat 0px 5px; padding: 0 0 3px 15px; margin-left: 10px; list-style: none; }"_s,
        u"#iammivo { position: absolute; left: 0; top: 0; width: 35px; height: 35px; "
        u"z-index: 1; }"_s,
        u".cat { font-weight: bold; color: #de6100; }"_s,
        u".base_form { margin: 2px 0 6px 0; color: #3a8383; }"_s,
        u"a.fuzzy_link { text-decoration: none; padding: 2px; color: #00AFFE; "
        u"font-weight: bold; }"_s,
        u"a.fuzzy_link:hover { text-decoration: underline; color: red; }"_s,
        u".right_col { font-size: 0.9em; margin: 0 3px 0 3px; float: right; width: 200px; "
        u"padding: 3px; background: #fff; border: 1px solid #fff; }"_s,
        u".right_col a { text-decoration: none; }"_s,
        u".synonyms a { color: #06a406; }"_s,
        u".antonyms a { color: red; }"_s,
        u".similars a { color: #95369E; }"_s,
        u".synonyms { border-left: 4px solid #3366FF; padding-left: 3px; margin-bottom: 5px; }"_s,
        u".antonyms { border-left: 4px solid red; padding-left: 3px; margin-bottom: 5px; }"_s,
        u".similars { border-left: 4px solid #95369E; padding-left: 3px; margin-bottom: 5px; }"_s,
        u".idioms { border-left: 4px solid #FF00BF; padding-left: 3px; margin-bottom: 5px; }"_s,
        u".word_families { border-left: 4px solid #FFEABF; padding-left: 3px; "
        u"margin-bottom: 5px; }"_s,
        u".synonyms a:hover, .antonyms a:hover, .similars a:hover, .idioms a:hover, "
        u".relations a:hover { text-decoration: underline; }"_s,
        u".idioms a { color: #FF00BF; font-weight: normal; margin-right: 8px; }"_s,
        u".relations { margin-top: 7px; color: #388181; font-weight: normal; }"_s,
        u".word { color: #0110FE; }"_s,
        u".back_result { float: right; margin-top: 30px; margin-right: 5px; "
        u"background: #8A00B8; padding: 3px; color: white; text-decoration: none; }"_s,
        u"a.back_result:hover { background: brown; }"_s,
        u".help_benefit { border: 1px blue solid; font: bold 12px Verdana; padding: 1px 2px; "
        u"text-decoration: none; }"_s,
        u".vien, .vien_title { font-size: 1.4em; font-weight: bold; }"_s,
        u".bible_highlight { font-size: 110%; font-style: italic; }"_s,
        u".reflection { font-size: 2.0em; color: black; }"_s,
        u".reflection_source { font-size: 1.0em; color: blue; }"_s,
        u"#rem { color: brown; text-decoration: none; font-weight: bold; font-size: 1.2em; }"_s,
        u"a.biet { font-size: 80%; background: #42c0fb; }"_s,
        u"a.chuabiet { font-size: 80%; background: #999; }"_s,
        u".voc_count { font-size: 110%; font-weight: bold; color: black; background: white; }"_s,
        u".voc_count:hover { background: #fe5c7a; color: white; }"_s,
        u".voc_help { font-size: 80%; text-decoration: none; }"_s,
        u".voc_help:hover { background: #fe5c7a; color: white; }"_s,
        u".voc_help:visited { display: none; }"_s,
        u"a.all { font-size: 80%; background: #1289ef; margin-right: 10px; }"_s,
        u"a.excel { font-size: 80%; background: #5f9349; }"_s,
        u"a.pravo { font-size: 80%; background: #ff6217; margin-right: 10px; }"_s,
        u"a.myvoc { font-size: 80%; background: #f4c034; margin-right: 10px; }"_s,
        u"a.pravoing { font-size: 80%; background: #666; }"_s,
        u"a.m { margin-left: 0; font-size: 105%; border-bottom: 1px solid #5ECFE2; }"_s,
        u"a.m:hover { border-bottom: 1px solid #fe5c7a; }"_s,
    };
}

QStringList PageHeadLines(const PageStyle& style)
{
    // The style rules go between the style tags, one rule per line.
    QStringList lines{
        u"<html xmlns=\"http://www.w3.org/1999/xhtml\">"_s,
        u"<head> "_s,
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"_s,
        u"<style>"_s,
    };
    lines += StyleSheetRules(style);
    // svover swaps an element's class between svout and svover, which the .svout .info and .svover
    // .info rules turn into hiding and showing its info part. The body's onDblClick calls clickme,
    // which selectionScript defines.
    lines += {
        u"</style>"_s,
        kSvoverScript.toString(),
        selectionScript(),
        u"</head>"_s,
        u"<body   onDblClick=\"clickme()\">"_s,
    };
    return lines;
}

QString PageHead(const PageStyle& style)
{
    // Every line, including the last, ends with CRLF.
    return PageHeadLines(style).join(u"\r\n"_s) + u"\r\n"_s;
}

} // namespace mivo
