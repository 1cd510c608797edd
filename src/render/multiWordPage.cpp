/*
 * Turns a passage into the words the user has not learned yet, and renders that list as a page.
 * CollectUnknownWords splits the passage with splitPassage and checks each item against the
 * dictionary MultiWordDictionary picks, falling back to a base form. It records the accepted
 * words, how many are known, and the unlearned ones. BuildMultiWordPage then looks each listed
 * word up again and writes one block per word. Every link carries a page command from
 * FormatPageCommand, escaped for the quote style of the attribute or href that holds it, and each
 * block's id from MultiWordElementId lets its buttons hide it.
 */
#include "render/multiWordPage.h"

#include "config/dictionaryNames.h"
#include "format/escape.h"
#include "format/pageCommand.h"
#include "format/pageText.h"
#include "render/bodyMarkup.h"
#include "render/pageHead.h"
#include "store/learnedWords.h"
#include "store/lookup.h"
#include "store/wordForms.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// A passage this long is split at every space: it is a list, not text.
constexpr qsizetype kListPassageLength = 19999;

// Space and every control character below it count as separators.
bool isBreak(QChar c)
{
    return c.unicode() <= 0x20;
}

// Items separated by commas, spaces and control characters; a double-quoted run
// (with "" for a quote inside) is one item. Empty items are left out.
QStringList splitPassage(const QString& text)
{
    // Worked example: cat, "ice cream" dog gives cat, ice cream and dog; "ab"cd gives abcd,
    // because characters after a closing quote, up to the next separator, join the same item.
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBreak(text.at(i)))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // A doubled quote inside a quoted run adds one quote and keeps the run open; a
                    // single quote closes it. A run with no closing quote takes the rest of the
                    // text.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        }
        while (i < n && text.at(i) != u',' && !isBreak(text.at(i)))
            item += text.at(i++);
        if (!item.isEmpty())
            items.append(item);
        // After an item, breaks and at most one comma are consumed. So "a , , b" meets the second
        // comma at once, makes an empty item there and drops it.
        while (i < n && isBreak(text.at(i)))
            ++i;
        if (i < n && text.at(i) == u',')
            ++i;
    }
    return items;
}

// Formats a keyword command, carrying the word when the command concerns one.
QString keyword(PageCommandKind kind, const QString& word = QString())
{
    return FormatPageCommand(KeywordCommand(kind, word));
}

} // namespace

QString MultiWordDictionary(const QString& selection)
{
    return LearnedDictionaryFor(selection);
}

QString MultiWordElementId(const QString& word)
{
    return CompactKey(word);
}

UnknownWords CollectUnknownWords(TNodesDatabase& db, const QString& passage,
                                 const QString& selection)
{
    UnknownWords result;
    QString text = passage;
    // Spaces become commas only past this length. splitPassage keeps a comma inside a quoted run
    // as part of the item, so a quoted run then holds commas where it had spaces.
    if (text.size() > kListPassageLength)
        text.replace(u' ', u',');
    // An empty passage or a lone quote returns with ran false and the passage unchanged, so
    // callers can tell that nothing was collected.
    if (text.isEmpty() || text == u"\""_s) {
        result.passage = passage;
        return result;
    }
    result.ran = true;
    const QString dictionary = MultiWordDictionary(selection);

    // The separator rule further down uses positions in this sorted list, so the list is sorted
    // before it is filtered.
    QStringList items = splitPassage(text);
    SortUnique(items);
    QStringList accepted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString word = items.at(i).trimmed();
        // One-letter items are dropped before any lookup.
        if (word.size() < 2)
            continue;
        // Only items without a space are checked against the dictionary; a quoted run with a space
        // is kept as it is.
        if (!HasSpace(word)) {
            static const QStringList kTrailingS = {u"angels"_s, u"weeds"_s, u"stones"_s,
                                                   u"bananas"_s};
            // These four words lose their final s before lookup, so "angels" is looked up as
            // "angel".
            if (kTrailingS.contains(word))
                word.chop(1);
            if (!HasHeadword(db, word, dictionary)) {
                // A word missing from the dictionary is replaced by BaseForm's result only when
                // that result differs and is a headword. If "running" is missing and its base
                // "run" is present, "run" is kept; otherwise the item is skipped.
                const QString base = BaseForm(db, word);
                if (base == word || !HasHeadword(db, base, dictionary))
                    continue;
                word = base;
            }
        }
        // Numbers are skipped even when they passed the headword test.
        if (IsNumber(word))
            continue;
        word = word.trimmed();
        accepted.append(word);
        // Single words got here through a headword; a quoted run may be anything.
        if (!HasSpace(word) || HasHeadword(db, word, dictionary))
            ++result.known;
        result.passage += u'"' + word + u'"';
        // The separator follows the position in the sorted list, so the text
        // ends with ", " when the last items were skipped.
        if (i != items.size() - 1)
            result.passage += u", "_s;
    }
    // Learned words are left out only here, after passage and known were filled, so the passage
    // still names them. Base-form replacement can turn two items into the same word, which is why
    // duplicates are checked.
    for (const QString& word : std::as_const(accepted)) {
        if (word.isEmpty() || IsLearned(db, word, dictionary))
            continue;
        if (!result.words.contains(word))
            result.words.append(word);
    }
    return result;
}

QString BuildMultiWordPage(TNodesDatabase& db, const QStringList& list,
                           const MultiWordPageOptions& o)
{
    // An empty list means every word is learned; the page then shows the accepted passage,
    // HTML-escaped.
    if (list.isEmpty()) {
        return u"<div style=\"font-weight: bold; font-size: 16px; margin-bottom: 5px; margin-left: "
               u"15px;\"> Bạn đã biết tất cả từ vừa chọn!:</div><div>"_s +
               HtmlEscape(o.passage) + u"</div>"_s;
    }
    const QString dictionary = MultiWordDictionary(o.selection);
    // Picture paths are escaped for the double-quoted src attributes they go into.
    const QString play = AddressInAttribute(PlayPicture(o.themeFolder));
    const QString stop = AddressInAttribute(StopPicture(o.themeFolder));
    const QString total = QString::number(o.learnedTotal);

    QString page =
        u"<style> .multi_body {margin-bottom: 10px;}   </style><div style=\"margin-bottom: "
        u"10px;\"><span style=\"font-weight: bold; font-size: 16px; margin-bottom: 5px;\"> "_s;
    page += o.vocabularyPage ? u"&nbsp;&nbsp;&nbsp;&nbsp;Từ bạn đã biết"_s
                             : u"&nbsp;&nbsp;&nbsp;&nbsp;Từ chưa biết"_s;
    page += u" (<span id=\"unlearned_count\" style=\"color: #f3562d\">"_s +
            QString::number(list.size()) + u"</span>):</span>"_s;

    // Only one of the play (p1) and stop (p2) icons is visible at first, chosen by readAllRunning.
    const QString playStyle = o.readAllRunning ? u"style=\"cursor: pointer;display: none;\""_s
                                               : u"style=\"cursor: pointer;\""_s;
    const QString stopStyle = o.readAllRunning ? u"style=\"cursor: pointer;\""_s
                                               : u"style=\"cursor: pointer; display: none;\""_s;
    // onClick is single-quoted, so the command is escaped for a single quote.
    page +=
        u"<img id=\"p1\" "_s + playStyle + u" src=\""_s + play +
        u"\" title=\"Đọc Tất (phím nóng: Space). Khi nghe phát âm, bạn có thể gõ Enter để đánh dấu "
        u"biết!\" "_s +
        u"onClick='"_s + ShowUrlInAttribute(keyword(PageCommandKind::PlayAll), u'\'') + u";'"_s +
        u" />"_s;
    page += u"<img id=\"p2\" "_s + stopStyle + u" src=\""_s + stop + u"\" title=\"Dừng đọc\" "_s +
            u"onClick='"_s + ShowUrlInAttribute(keyword(PageCommandKind::StopAll), u'\'') + u"'"_s +
            u" />"_s;
    // The page of learned words gets no link that marks all words learned.
    if (!o.vocabularyPage) {
        page += u" <a class=\"dic all\" href='javascript: "_s +
                ShowUrlInHref(keyword(PageCommandKind::AllLearned), u'\'') +
                u"' title=\"Đánh dấu đã biết tất cả\"> Biết tất cả  </a>"_s;
    }
    // The vocabulary link shows learnedTotal both in its tooltip and as its text.
    page += u" <a  id=\"my_voc\" href='javascript: "_s +
            ShowUrlInHref(keyword(PageCommandKind::MyVocabulary), u'\'') +
            u"' title=\"Bạn đã "
            u"biết "_s +
            total + u" từ!\">"_s + u"<span class=\"voc_count\">"_s + total + u"</span>"_s +
            u"</a>"_s;
    page += u" <a class=\"voc_help\" target=\"_blank\" href=\""_s +
            AddressInAttribute(o.vendor.freeReadingUrl()) +
            u"\" title=\"Phương pháp hiệu quả để tăng nhanh vốn từ của bạn\"><span>"_s +
            u" Xây dựng vốn từ</span></a>"_s;
    page += u"</div>"_s;

    for (qsizetype n = 0; n < list.size(); ++n) {
        const QString& w = list.at(n);
        TNodeRec entry;
        // The entry supplies only the phonetic and the summary; the rest of the block is built
        // from the word itself.
        Lookup(db, w, dictionary, entry);
        const QString id = MultiWordElementId(w);
        // The id is escaped twice, once for the div attribute and once for the script string
        // inside each hide-and-send link, since it appears in both.
        const QString idAttr = HtmlEscape(id);
        const QString idScript = ScriptInHref(id, u'\'');
        // A click hides the word's row, then sends the command.
        const auto hideAndSend = [&](PageCommandKind kind) -> QString {
            return u"javascript:document.getElementById(\""_s + idScript +
                   u"\").style.display=\"none\";"_s + ShowUrlInHref(keyword(kind, w), u'\'');
        };
        const QString shown = ShownUserText(w);

        page += u"<div id=\""_s + idAttr + u"\"  >"_s;
        // Words are numbered from 1. The word link opens the word with o.selection rather than the
        // resolved dictionary.
        page += u"<div><span style=\"font-size:80%\">"_s + QString::number(n + 1) + u"</span>. "_s +
                u"<a class=\"t m\" href=\"javascript:void(0)\"   onclick=\""_s +
                ShowUrlInAttribute(
                    FormatPageCommand(WordCommand(w, o.selection, WordLoad::FromMemory)), u'"') +
                u"\" title=\""_s + shown + u"\"  >"_s + IsolatedUserText(w) + u"</a>"_s;
        const QString phonetic = PhoneticSpan(BarePhonetic(entry.phonetic));
        if (!phonetic.isEmpty())
            page += phonetic + u" "_s;
        // Vietnamese words get no sound icon. Its id, p1 followed by the block id, keeps it apart
        // from the header's p1.
        if (!IsVietnameseText(w, dictionary)) {
            page += u" <img id=\"p1"_s + idAttr + u"\" "_s + u"style=\" cursor: pointer;\""_s +
                    u" src=\""_s + play + u"\" title=\"Phát âm\" "_s + u"onClick='"_s +
                    ShowUrlInAttribute(keyword(PageCommandKind::Play, w), u'\'') + u"'"_s +
                    u" />"_s;
        }
        // inDrillProgram may be unset, and calling an empty std::function throws, so it is tested
        // first.
        const bool drilling = o.inDrillProgram && o.inDrillProgram(w);
        page += u" <a class=\""_s + (drilling ? u"dic pravo"_s : u"dic biet"_s) + u"\" href='"_s +
                hideAndSend(PageCommandKind::Pravo) + u"' title=\""_s +
                (drilling ? u"Từ này đã được đưa vào Pravo"_s : u"Học với Pravo"_s) + u"\">"_s +
                (drilling ? u"đang học"_s : u"học"_s) + u"</a> "_s;
        // On the vocabulary page the last button removes the learned mark; elsewhere it sets it.
        // Both hide the block before sending.
        if (o.vocabularyPage) {
            page += u" <a class=\"dic chuabiet\" href='"_s +
                    hideAndSend(PageCommandKind::RemoveLearned) +
                    u"' title=\"Hủy đánh dấu đã biết\">&nbsp;"_s + u" - "_s + u"&nbsp;</a>"_s;
        } else {
            page += u" <a class=\"dic biet\" href='"_s + hideAndSend(PageCommandKind::Learned) +
                    u"' title=\"Đánh dấu đã biết\">"_s + u"biết"_s + u"</a>"_s;
        }
        page +=
            u"</div>"_s + u"<span style=\"display: none\">"_s + shown + u"aaaa"_s + u"</span>"_s;
        page +=
            u"<div class=\"multi_body\">"_s + SummarizeMeanings(entry.body, 1) + u"</div></div>"_s;
    }
    page += u"<br /><br />"_s;
    return page;
}

} // namespace mivo
