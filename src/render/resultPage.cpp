/*
 * Assembles the body of a dictionary result page for one entry. ComposeResultPage writes the
 * headword, phonetic, sound controls, dictionary tabs, the optional side column, the category
 * lines and the stored body, then closes body and html. Each helper returns a markup fragment
 * built from PageContext, passing commands through FormatPageCommand and the attribute escapes.
 * Japanese dictionaries also get jQuery and a preview script, with each listed kanji wrapped in a
 * hover span pointing at the service's picture. KanjiList caches the theme's jp.chr per path
 * behind a mutex.
 */
#include "render/resultPage.h"

#include "config/dictionaryNames.h"
#include "format/escape.h"
#include "format/pageCommand.h"
#include "format/pageText.h"
#include "net/vendorService.h"
#include "render/bodyMarkup.h"
#include "render/fallbackPages.h"
#include "render/idiomLinks.h"
#include "render/inflectionLine.h"
#include "render/pageHead.h"
#include "render/wordFamilyLines.h"
#include "store/catalogue.h"
#include "store/learnedWords.h"
#include "store/lookup.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"
#include "store/wordForms.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

#include <QFile>
#include <QHash>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Entries of this dictionary ask the online sound player for "fr"; all others ask for "en".
const QString kFrench = u"Pháp Việt"_s;

// Style attributes for the play and stop pictures: shown with a pointer, hidden but still
// pointer-styled when shown again, pointer only, and simply hidden.
const QString kShownPointer = u"style=\" cursor: pointer;\""_s;
const QString kHiddenPointer = u"style=\"cursor: pointer; display: none\""_s;
const QString kPointer = u"style=\"cursor: pointer;\""_s;
const QString kHidden = u"style=\"display: none\""_s;

// The word as the sound controls use it: trimmed, without double quotes, lower
// case.
QString soundWord(const QString& word)
{
    QString w = word.trimmed();
    w.remove(u'"');
    // For example, ' "Run" ' becomes "run".
    return w.toLower();
}

// A missing or unreadable file gives an empty string, not an error, so callers get an empty script
// or an empty kanji list.
QString readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Moves the pointer-following kanji picture aside near the window edges; built
// with DOM calls so that no attribute text becomes markup.
const QString kPreviewScript = uR"js(
this.imagePreview = function () {
    var xOffset = 10, yOffset = 10, tip = 160;
    function place(e) {
        var left = e.pageX + xOffset, top = e.pageY + yOffset;
        if ($(window).scrollLeft() + $(window).width() - left - tip < 10)
            left = e.pageX - tip - 30;
        if ($(window).scrollTop() + $(window).height() - top - tip < 10)
            top = e.pageY - tip - 30;
        $("#preview").css("top", top + "px").css("left", left + "px");
    }
    $("span.preview").hover(function (e) {
        this.t = this.title;
        this.title = "";
        var p = $("<p id='preview'></p>");
        p.append($("<img alt='Image preview' />").attr("src", $(this).attr("href")));
        if (this.t) {
            p.append("<br />");
            p.append(document.createTextNode(this.t));
        }
        $("body").append(p);
        place(e);
        $("#preview").fadeIn("fast");
    }, function () {
        this.title = this.t;
        $("#preview").remove();
    });
    $("span.preview").mousemove(place);
    $("a.preview").mousemove(place);
};
$(document).ready(function () { imagePreview(); });
)js"_s;

// Wraps each kanji of the list found in text, in order of first appearance.
QString decorateKanji(const QString& text, const QString& kanji, const VendorService& vendor)
{
    // The preview picture comes from the service: none without one.
    if (text.isEmpty() || kanji.isEmpty() || !vendor.serviceConfigured())
        return text;
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, so kanji outside the basic plane match
        // whole; a high surrogate in the last position is taken alone.
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString c = text.mid(i, len);
        // Steps past the low surrogate; the loop's ++i then reaches the next character.
        i += len - 1;
        // found keeps the first-appearance order without duplicates, so each kanji goes through
        // replace once.
        if (!found.contains(c) && kanji.contains(c))
            found.append(c);
    }
    QString out = text;
    for (const QString& c : std::as_const(found)) {
        const QString span = u"<span class=\"preview\" href=\""_s +
                             AddressInAttribute(vendor.kanjiPictureUrl(c)) + u"\">"_s + c +
                             u"</span>"_s;
        // replace hits every occurrence; a kanji seen twice in the text gets two spans.
        out.replace(c, span);
    }
    return out;
}

// The headword as page text: escaped, except the did-you-mean heading, which is
// markup the lookup flow builds itself.
QString headwordHtml(const QString& title, const QString& selection)
{
    // Only the exact did-you-mean heading for this selection passes unescaped; any other title,
    // including user text, is escaped.
    if (title == DidYouMeanTitle(selection))
        return title;
    return HtmlEscape(title);
}

} // namespace

// Entries live for the whole run, so each theme's jp.chr is read at most once; a missing file is
// cached as empty and never retried.
QString KanjiList(const QString& themeFolder)
{
    static QMutex mutex;
    static QHash<QString, QString> lists;
    // Lookup and insert happen under one lock, so concurrent callers cannot both read and insert
    // the same path.
    const QMutexLocker lock(&mutex);
    const QString path = themeFolder + u"/jp.chr"_s;
    auto it = lists.constFind(path);
    if (it == lists.constEnd())
        it = lists.insert(path, readTextFile(path));
    return *it;
}

void Process4Japanese(QString& page, TNodeRec& shown, const QString& themeFolder,
                      const VendorService& vendor)
{
    // jquery.js must come before the preview script, which calls $ as soon as it runs.
    page += u"<script>"_s + readTextFile(themeFolder + u"/jquery.js"_s) + u"</script>"_s;
    page += u"<script>"_s + kPreviewScript + u"</script>"_s;
    const QString kanji = KanjiList(themeFolder);
    // Only the shown copy is decorated; the entry keeps its plain fields for commands.
    shown.body = decorateKanji(shown.body, kanji, vendor);
    shown.title = decorateKanji(shown.title, kanji, vendor);
    shown.phonetic = decorateKanji(shown.phonetic, kanji, vendor);
}

InfoPanelMarker InfoMarkerFor(const PageContext& ctx)
{
    InfoPanelMarker m;
    // Only kAva entries get a visible marker; any other entry gets the default-constructed one.
    if (ctx.entry.dic_name != kAva)
        return m;
    m.visible = true;
    m.on = ctx.showInfoPanel;
    m.hint = u"Hiển thị từ đồng nghĩa, từ trái nghĩa, từ tương tự và thành ngữ (nếu có): "_s +
             (ctx.showInfoPanel ? u"Bật"_s : u"Tắt"_s);
    return m;
}

QString RightColumnButtons(TNodesDatabase& db, const PageContext& ctx)
{
    const TNodeRec& e = ctx.entry;
    QString drill;
    QString learned;
    // Entries without a dictionary and the exhaustive-search page get neither the drill button nor
    // the learned button.
    if (!e.dic_name.isEmpty() && e.title != kExhaustiveTitle) {
        // Each command is a keyword command on the raw title, escaped for a single-quoted
        // javascript: href.
        const auto call = [&e](PageCommandKind kind) -> QString {
            return ShowUrlInHref(FormatPageCommand(KeywordCommand(kind, e.title)), u'\'');
        };
        // The learned state picks one of the two buttons; either one hides itself by id before
        // running its command.
        if (IsLearned(db, e.title, e.dic_name)) {
            learned =
                u" <a id=\"chuabiet_btn\" tyle=\"margin-bottom: 2px;\"  class=\"dic chuabiet\" "
                u"href='javascript:document.getElementById(\"chuabiet_btn\").style.display = "
                u"\"none\"; "_s +
                call(PageCommandKind::RemoveLearned) +
                u"' title=\"Hủy đánh dấu đã biết\">&nbsp;"_s + u" - "_s + u"&nbsp;</a>"_s;
        } else {
            learned = u" <a id=\"biet_btn\" tyle=\"margin-bottom: 2px;\"  class=\"dic biet\" "
                      u"href='javascript:document.getElementById(\"biet_btn\").style.display = "
                      u"\"none\"; "_s +
                      call(PageCommandKind::Learned) + u"' title=\"Đánh dấu đã biết\">"_s +
                      u"biết"_s + u"</a>"_s;
        }
        // inDrillProgram switches class, hint and label together.
        const QString cls = ctx.inDrillProgram ? u"dic pravo"_s : u"dic biet"_s;
        const QString hint =
            ctx.inDrillProgram ? u"Từ này đã được đưa vào Pravo"_s : u"Học với Pravo"_s;
        const QString label = ctx.inDrillProgram ? u"đang học"_s : u"học"_s;
        drill = u" <span id=\"hoc_btn\"><a style=\"margin-bottom: 2px;\" class=\""_s + cls +
                u"\" href='javascript:"_s + call(PageCommandKind::Pravo) + u"' title=\""_s + hint +
                u"\">"_s + label + u"</a></span>"_s;
    }
    QString buttons = drill + learned;
    // Secondary windows leave out the vocabulary link showing learnedTotal.
    if (!ctx.secondaryWindow) {
        buttons +=
            u" <a   id=\"my_voc\" href='javascript: "_s +
            ShowUrlInHref(FormatPageCommand(KeywordCommand(PageCommandKind::MyVocabulary)), u'\'') +
            u"' title=\"Vốn từ (từ bạn đã biết)\"><span class=\"voc_count\" "
            u"id=\"totallearned_count\">"_s +
            QString::number(ctx.learnedTotal) + u"</span>"_s + u"</a>"_s;
    }
    return buttons;
}

// list is split on '|'; each item becomes a link that loads it from kAva in memory. For example,
// "big|Large|huge" with currentHeadword "large" links big and huge, because "Large" lower-cased
// matches.
QString AddLink(const QString& list, const QString& currentHeadword)
{
    QString out;
    const QStringList items = list.split(u'|');
    for (const QString& item : items) {
        if (item.toLower() == currentHeadword)
            continue;
        const QString text = HtmlEscape(item);
        const QString command = FormatPageCommand(WordCommand(item, kAva, WordLoad::FromMemory));
        // This onclick is double-quoted, so the command is escaped for '"'.
        out += u"<a  href=\"javascript:void(0);\" onclick=\""_s +
               ShowUrlInAttribute(command, u'"') + u"\" title=\""_s + text + u"\"  >"_s + text +
               u"</a>, "_s;
    }
    // Drops the ", " after the last link; an empty result stays empty.
    out.chop(2);
    return out;
}

QString getMoreInfo(TNodesDatabase& db, const PageContext& ctx, const QString& buttons)
{
    const TNodeRec& e = ctx.entry;
    // Vietnamese headwords and the exhaustive-search page get no side column, and with it no
    // buttons.
    if (e.title == kExhaustiveTitle || IsVietnameseText(e.title, e.dic_name))
        return QString();
    // The title is escaped once and used in both the hint and the visible text of the link.
    const QString title = HtmlEscape(e.title);
    QString out = u"<div class=\"right_col\">"_s + buttons;
    out +=
        u"<div class=\"relations\"><a style=\"text-decoration: none; color: #3a8383;\" "
        u"href=\"javascript: void(0)\" onclick=\"external.HideURL();\" title=\"Tìm những từ chứa "_s +
        title + u" dùng Vét Cạn\">Tìm từ chứa <span class=\"word\">"_s + title +
        u"</span></a></div>"_s;
    const QString family = WordFamilyLines(WordFamily(db, e.link_id));
    if (!family.isEmpty())
        out += u"<div class=\"word_families\"><b>Phát triển từ: </b><div>"_s + family +
               u"</div></div>"_s;
    const QString idioms = IdiomLinks(db, e.title, 10);
    if (!idioms.isEmpty())
        out += u"<div class=\"idioms\"><b>Thành ngữ Mỹ: </b><div>"_s + idioms + u"</div></div>"_s;
    // Each relation section appears only when its list is non-empty.
    if (!e.synonyms.isEmpty())
        out += u"<div class=\"synonyms\"><b>Từ đồng nghĩa: </b><div>"_s +
               AddLink(e.synonyms, e.title) + u"</div></div>"_s;
    if (!e.antonyms.isEmpty())
        out += u"<div  class=\"antonyms\"><b>Từ trái nghĩa: </b><div>"_s +
               AddLink(e.antonyms, e.title) + u"</div></div>"_s;
    if (!e.related.isEmpty())
        out += u"<div  class=\"similars\"><b>Từ tương tự: </b><div>"_s +
               AddLink(e.related, e.title) + u"</div></div>"_s;
    out += u"</div>"_s;
    return out;
}

QString BuildSoundControls(const PageContext& ctx, const QString& word, const QString& dictionary)
{
    const QString current = ctx.entry.dic_name;
    const QString lang = current == kFrench ? u"fr"_s : u"en"_s;
    const QString w = soundWord(word);
    // An empty word ends here, unless the dictionary is kPersonal.
    if (w.isEmpty() && dictionary != kPersonal)
        return QString();
    // Did-you-mean and not-found pages, and the word "entrée", get no controls.
    if (ctx.entry.title.contains(kDidYouMeanMarker) || ctx.entry.title == kNotFoundTitle ||
        w == u"entrée"_s)
        return QString();

    QString playStyle = kShownPointer;
    QString stopStyle = kHiddenPointer;
    // With auto-pronounce and loop on, the page opens with stop shown and play hidden.
    if (ctx.autoPronounce && ctx.soundLoop) {
        playStyle = kHiddenPointer;
        stopStyle = kPointer;
    }
    // Auto-pronounce with a last playback length of 0 hides both pictures. A Vietnamese word,
    // judged against the entry's dictionary, hides them as well.
    if (ctx.autoPronounce && ctx.lastPlaybackLength == 0)
        playStyle = stopStyle = kHidden;
    if (IsVietnameseText(w, current))
        playStyle = stopStyle = kHidden;

    QString out;
    // A secondary window gets a space instead of the pictures but can still get the online button
    // below.
    if (ctx.secondaryWindow) {
        out = u" "_s;
    } else {
        out =
            u"<img id=\"p1\" "_s + playStyle + u" src=\""_s +
            AddressInAttribute(PlayPicture(ctx.themeFolder)) + u"\" title=\"Phát âm\" "_s +
            u"onClick='"_s +
            ShowUrlInAttribute(FormatPageCommand(KeywordCommand(PageCommandKind::Play, w)), u'\'') +
            u"'"_s + u" />"_s;
        out += u"<img id=\"p2\" "_s + stopStyle + u" src=\""_s +
               AddressInAttribute(StopPicture(ctx.themeFolder)) + u"\" title=\"Dừng phát âm\" "_s +
               u"onClick='"_s +
               ShowUrlInAttribute(FormatPageCommand(KeywordCommand(PageCommandKind::Stop)), u'\'') +
               u"'"_s + u" /> "_s;
    }
    // The service hears the word only when the reader asks for its player.
    if (ctx.vendor.serviceConfigured())
        out += u"<button type=\"button\" id=\"sound\" data-src=\""_s +
               AddressInAttribute(ctx.vendor.soundFrameUrl(lang, w, dictionary)) +
               u"\" title=\"Nghe phát âm từ dịch vụ trực tuyến (từ này sẽ được gửi đến dịch "
               u"vụ)\" onClick=\"var f = document.createElement('iframe'); f.id = 'sound'; "
               u"f.src = this.getAttribute('data-src'); f.width = 75; f.height = 16; "
               u"f.style.border = '0'; this.replaceWith(f);\">Nghe trực tuyến</button>"_s;
    return out;
}

// Same rules without the page-state checks: no title, window or auto-pronounce tests. The
// _original ids let this pair sit on one page beside p1 and p2.
QString BuildOriginalWordSoundControls(const PageContext& ctx, const QString& word,
                                       const QString& dictionary)
{
    const QString w = soundWord(word);
    if (w.isEmpty() && dictionary != kPersonal)
        return QString();
    if (w == u"entrée"_s)
        return QString();
    QString playStyle = kShownPointer;
    QString stopStyle = kHiddenPointer;
    if (IsVietnameseText(w, dictionary))
        playStyle = stopStyle = kHidden;
    return u"<img id=\"p1_original\" "_s + playStyle + u" src=\""_s +
           AddressInAttribute(PlayPicture(ctx.themeFolder)) + u"\" title=\"Phát âm\" onClick='"_s +
           ShowUrlInAttribute(
               FormatPageCommand(KeywordCommand(PageCommandKind::OriginalWordPlay, w)), u'\'') +
           u"' />"_s + u"<img id=\"p2_original\" "_s + stopStyle + u" src=\""_s +
           AddressInAttribute(StopPicture(ctx.themeFolder)) +
           u"\" title=\"Dừng phát âm\" onClick='"_s +
           ShowUrlInAttribute(FormatPageCommand(KeywordCommand(PageCommandKind::OriginalWordStop)),
                              u'\'') +
           u"' /> "_s;
}

QString Process4OriginalWord(const PageContext& ctx)
{
    // The original word is inserted as isolated user text in italics, followed by its own play and
    // stop pictures.
    return u"<div><i style=\"color: #666\">"_s + IsolatedUserText(ctx.originalWord) + u"</i> "_s +
           BuildOriginalWordSoundControls(ctx, ctx.originalWord, ctx.entry.dic_name) + u"</div>"_s;
}

QString BuildDictionaryTabs(TNodesDatabase& db, const PageContext& ctx, const QString& word,
                            const QString& current)
{
    QString out;
    const QString vendor = ctx.vendor.siteAddress();
    // One tab per dictionary that has word as a headword; the tab for current gets the extra class
    // "active".
    for (const TDictRec& d : DictionaryList()) {
        if (d.name == u"mivo"_s)
            continue;
        try {
            // Runs one headword query per listed dictionary.
            if (!HasHeadword(db, word, d.name))
                continue;
        } catch (const StoreError& error) {
            // One dictionary that cannot be read loses its tab, not the page.
            ReportError(error);
            continue;
        }
        // The marker form is escaped for the single-quoted onclick.
        const QString command = FormatPageCommand(WordCommand(word, d.name, WordLoad::FromMemory),
                                                  WordApostrophes::Marker);
        // kAva is shown under a longer name, and the whole hint, vendor address included, is
        // escaped for the title.
        const QString hint =
            u"Xem từ này ở từ điển "_s + (d.name == kAva ? u"Anh Việt Anh"_s : d.name) + u"\n\r"_s +
            u"Mivo là từ điển đa ngôn ngữ, bạn có thể download thêm từ điển khác ở "_s + vendor;
        out += u"<a  href=\"javascript:void(0);\" onclick='"_s +
               ShowUrlInAttribute(command, u'\'') + u"' title=\""_s + HtmlEscape(hint) +
               u"\" class=\"dic"_s + (d.name == current ? u" active"_s : QString()) + u"\">"_s +
               HtmlEscape(d.name) + u"</a>"_s;
    }
    return out;
}

QString ComposeResultPage(TNodesDatabase& db, const PageContext& ctx)
{
    const TNodeRec& e = ctx.entry;
    // Built up front but used only inside the side column.
    const QString buttons = RightColumnButtons(db, ctx);

    // What the page shows of the entry; commands keep using the entry itself.
    TNodeRec shown = e;
    // shown carries the escaped or did-you-mean title and the bare phonetic; e stays raw for
    // commands and lookups.
    shown.title = headwordHtml(e.title, ctx.selection);
    shown.phonetic = BarePhonetic(e.phonetic);

    QString page;
    // Names containing either word count as Japanese. This runs while page is still empty, so the
    // scripts come first and shown is decorated before it is written out.
    if (e.dic_name.contains(u"Nhật"_s) || e.dic_name.contains(u"Japanese"_s))
        Process4Japanese(page, shown, ctx.themeFolder, ctx.vendor);

    page += u"<span class=\"t\">"_s + shown.title + u" </span>"_s;
    page += PhoneticSpan(shown.phonetic);
    page += u"&nbsp;<br />"_s + BuildSoundControls(ctx, e.title, e.dic_name);
    // Tabs look up the typed input when there is one, else the entry title.
    page +=
        BuildDictionaryTabs(db, ctx, ctx.inputText.isEmpty() ? e.title : ctx.inputText, e.dic_name);
    // The side column needs both a kAva entry and the info panel turned on.
    if (e.dic_name == kAva && ctx.showInfoPanel)
        page += getMoreInfo(db, ctx, buttons);
    // Styles the #preview box that the preview script creates on hover.
    page += u"<style> #preview{ \tposition:absolute; \tborder:4px solid #12befc; "
            u"\tbackground:#12befc; \tdisplay:none; \tcolor:#fff; \t}</style>"_s;
    page += u"<div class=\"b\" >"_s;

    // The category line is prefixed for Bible, becomes a link for the core vocabulary, and is a
    // plain div otherwise.
    if (!e.dict.isEmpty()) {
        if (e.dic_name == u"Bible"_s) {
            page += u"<div class=\"cat\">Sách: "_s + e.dict + u"</div>"_s;
        } else if (e.dict == u"Từ vựng cốt lõi"_s) {
            page += u"<a href=\"javascript:void(0);\" title=\"Danh sách từ vựng cốt lõi\" "
                    u"onclick='"_s +
                    ShowUrlInAttribute(
                        FormatPageCommand(KeywordCommand(PageCommandKind::CoreVocabulary, e.title)),
                        u'\'') +
                    u"' class=\"cat\" style=\"color: blue;\">"_s + e.dict + u"</a>"_s;
        } else {
            page += u"<div class=\"cat\">"_s + e.dict + u"</div>"_s;
        }
        // Karaoke entries add their number and composer, and their body's line breaks become HTML.
        if (e.dic_name == u"karaoke"_s) {
            page += u"<div><b>Mã số: </b><b style=\"font-size: 2.0em;\">"_s +
                    QString::number(e.nid) + u"</b></div>"_s;
            page += u"<div style=\"margin-bottom: 10px;\"><b>Tác giả: </b>"_s + e.composer +
                    u"</div>"_s;
            shown.body = LineBreaksToHtml(shown.body);
        }
    }

    // Shown only when the lower-cased original differs from the title: "Went" with "go" shows it,
    // "Go" with "go" does not.
    if (!ctx.originalWord.isEmpty() && e.title != ctx.originalWord.toLower())
        page += Process4OriginalWord(ctx);
    page += InflectionLine(db, e);

    // The body goes in as stored markup, possibly decorated or line-broken above, and closes the
    // "b" div.
    page += shown.body + u"</div>"_s;
    page += u"<div style=\"font-size: 70%; margin-top: 10px;\"><a href=\""_s +
            AddressInAttribute(ctx.vendor.communityContentUrl()) +
            u"\" title=\"Community Created Content\" target=\"_blank\">©3C</a></div>"_s;
    // Closes the body and html elements that PageHead opens.
    page += u"<br /></body></html>"_s;
    return page;
}

} // namespace mivo
