#pragma once

#include "config/colors.h"

#include <QString>
#include <QStringList>

// The fixed head of every page the definition window shows: the style sheet
// that gives the stored body vocabulary its look, and the page scripts
// (`svover`, `showHide`, `getSelection`, `clickme`). Pure text: no browser here.
namespace mivo {

// The settings the style sheet reads. PageStyleFromSettings fills it from the
// held display settings; tests set the fields directly.
struct PageStyle
{
    int fontSize = 100;                   // percent of the page text
    Color meaningColor = 0xFF6633;        // shown as "3366FF"
    Color exampleColor = 0x111111;        // "111111"
    Color meaningExampleColor = 0x666666; // "666666"
    bool meaningBold = false;
    bool exampleBold = false;
    bool meaningExampleBold = false;
    QString themeFolder; // see ThemeFolder()
};

// The held display settings (settings::Display()) and the theme folder of the
// current program folder and Theme setting.
PageStyle PageStyleFromSettings();

// programFolder (ending with '/') + "themes/" + theme, without a trailing '/'.
QString ThemeFolder(const QString& programFolder, const QString& theme);
// ThemeFolder of ProgramFolder() and settings::Theme().
QString CurrentThemeFolder();

// The images address the style sheet uses: the theme folder with every
// backslash turned into '/', then "/images/".
QString ThemeImagesUrl(const QString& themeFolder);
// The sound button pictures: theme folder + "/images/mivoplay.png" and
// "/images/mivostop.png".
QString PlayPicture(const QString& themeFolder);
QString StopPicture(const QString& themeFolder);

// The style sheet rules, one rule per element, in their fixed order.
QStringList StyleSheetRules(const PageStyle& style);

// The head as lines: html and head openings, meta, the style element, the two
// script elements, "</head>" and the body opening with its double-click
// handler.
QStringList PageHeadLines(const PageStyle& style);

// PageHeadLines joined, each line followed by a line break: the text a page
// body is appended to.
QString PageHead(const PageStyle& style);

} // namespace mivo
