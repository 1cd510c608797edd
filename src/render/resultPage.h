#pragma once

#include "render/pageContext.h"

#include <QString>

// The body of an entry page as the definition window shows it: headword,
// phonetics, sound controls, dictionary tabs, the right-hand column, the entry
// body and the footer, in that order. The page head goes in front of it when the
// page is loaded (pageLoader). Links carry page commands for external.ShowURL;
// words from outside the dictionaries are escaped where they land, dictionary
// bodies go in unchanged.
namespace mivo {

class TNodesDatabase;

// The headword of entries that are special pages.
inline constexpr QStringView kExhaustiveTitle = u"VÉT CẠN tìm thấy:";
inline constexpr QStringView kNotFoundTitle = u"Rất tiếc";
inline constexpr QStringView kDidYouMeanMarker = u"Có phải bạn muốn tìm?";

// The page body for ctx.entry (everything after the page head, closing
// </body></html> included).
QString ComposeResultPage(TNodesDatabase& db, const PageContext& ctx);

// The information-panel marker of the definition window for a page.
struct InfoPanelMarker
{
    bool visible = false;
    bool on = false; // lime when on, black when off
    QString hint{};
};
InfoPanelMarker InfoMarkerFor(const PageContext& ctx);

// Drill button, learned-state button and (outside the secondary window) the
// vocabulary link; the first two only for an entry of a dictionary.
QString RightColumnButtons(TNodesDatabase& db, const PageContext& ctx);

// The right-hand column of an entry: buttons, exhaustive-search link, word
// family, idioms, synonyms, antonyms and similar words. Empty for the
// exhaustive-search page and for Vietnamese headwords.
QString getMoreInfo(TNodesDatabase& db, const PageContext& ctx, const QString& buttons);

// Comma-separated links that open each word of a "|"-separated list in "AVA";
// words equal to currentHeadword (in lower case) are left out.
QString AddLink(const QString& list, const QString& currentHeadword);

// The original-word line: the word in grey and its sound controls.
QString Process4OriginalWord(const PageContext& ctx);
QString BuildOriginalWordSoundControls(const PageContext& ctx, const QString& word,
                                       const QString& dictionary);

// Play and stop images for the word (none in the secondary window) and the
// vendor's sound frame.
QString BuildSoundControls(const PageContext& ctx, const QString& word, const QString& dictionary);

// One tab per visible dictionary that holds word ("mivo" never), the current
// one marked active.
QString BuildDictionaryTabs(TNodesDatabase& db, const PageContext& ctx, const QString& word,
                            const QString& current);

// Adds the kanji preview scripts to page and wraps every kanji of the kanji
// list found in body, title and phonetic in a preview span. The fields must
// already be page text (an escaped title).
void Process4Japanese(QString& page, TNodeRec& shown, const QString& themeFolder,
                      const VendorService& vendor);

// The characters of the theme's kanji list (jp.chr), read once per file and
// kept; empty when the file is missing.
QString KanjiList(const QString& themeFolder);

} // namespace mivo
