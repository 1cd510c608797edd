/*
 * Builds the pages shown when no single entry answers a lookup. NotFoundEntry wraps
 * BuildNotFoundBody in an entry with a fixed headword. AddDidYouMean and
 * BuildExhaustiveSearchEntry walk DictionaryList, skip the "Auto" row and append each dictionary's
 * block to the caller's entry body. Their result tells the lookup flow whether the page is a
 * result list. Both functions append, so any text already in entry.body stays in front of the
 * blocks.
 */
#include "render/fallbackPages.h"

#include "config/dictionaryNames.h"
#include "format/escape.h"
#include "format/pageText.h"
#include "render/resultPage.h"
#include "store/catalogue.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Web search engine and encyclopedia of the not-found page.
const QString kVendorName = u"Mivo"_s;

} // namespace

QString DidYouMeanTitle(const QString& selection)
{
    // Only the selection is escaped; the rest is fixed markup.
    return u"Có phải bạn muốn tìm? <span style=\"font-size: 80%; color: brown;\" title=\"Dưới đây "
           u"là "
           u"danh sách từ gần giống với từ bạn muốn tìm trong từ điển bạn chọn\"><br />(Từ điển "
           u"đang "
           u"chọn: "_s +
           HtmlEscape(selection) + u")</span>"_s;
}

QString BuildNotFoundBody(const QString& word, const QString& selection,
                          const VendorService& vendor, const WebHosts& hosts)
{
    // The word appears in three forms: isolated user text in the page, a URL-encoded query in the
    // links, and ShownUserText in the suggestion title.
    const QString shown = IsolatedUserText(word);
    const QString query = UrlEncodeQuery(word);
    QString out = u"&nbsp;Mivo không tìm thấy <i>\""_s + shown +
                  u"\"</i> trong từ điển <b style=\"font-size: 120%\">"_s +
                  IsolatedUserText(selection) + u"</b>.<br /> "_s;
    out += u"&nbsp;Bạn có thể thử đổi từ điển khác (bấm phím phải chuột để chọn), hoặc:"_s;
    out += u"<ul>"_s;
    out +=
        u"<li>Tìm <i>"_s + shown +
        u"</i> dùng <a href=\"javascript: void(0)\" onclick=\"external.HideURL();\" "_s +
        u" title='Tính năng \"VÉT CẠN\" hữu ích trong trường hợp bạn muốn tìm những cụm từ hay "
        u"thành ngữ nằm trong phần dịch nghĩa.' "_s +
        u" <b style=\"text-decoration: none; color: #FF6600; font-weight: bold;\" >VÉT CẠN</a> "_s +
        u"(<small>Tính năng <b>\"VÉT CẠN\"</b> hữu ích trong trường hợp bạn muốn tìm những cụm từ "
        u"hay thành ngữ nằm trong phần dịch nghĩa. "_s +
        u"<div><i>Bạn có thể chủ động <b>Vét Cạn</b> bằng cách dùng chỉ thị :v (Ví dụ: tình "
        u"yêu:v) </i></div></small></li>"_s;
    out += u"<li><a href=\""_s +
           AddressInAttribute(hosts.webSearch + u"/search?hl=vi&q="_s + query + u"&fp=1&cad=b"_s) +
           u"\" title=\"Tìm với Google\" target=\"_blank\">Google</a></li>"_s;
    // The encyclopedia host follows the language of the word: the Vietnamese host when
    // IsVietnameseText holds, the English one otherwise.
    const QString encyclopedia =
        IsVietnameseText(word, kAuto) ? hosts.encyclopediaVi : hosts.encyclopediaEn;
    out += u"<li><a href=\""_s + AddressInAttribute(encyclopedia + u"/wiki/"_s + query) +
           u"\" title=\"Tìm với Wikipedia\" target=\"_blank\">Wikipedia</a></li>"_s;
    out += u"<li>Đề nghị <a href=\""_s + AddressInAttribute(vendor.siteAddress()) +
           u"\" target=\"_blank\"><b style=\"color: #FF6600; font-weight: bold;\">"_s +
           kVendorName + u"</b></a> <a href=\""_s +
           AddressInAttribute(vendor.suggestUrl(word, selection)) + u"\" title=\"Tôi muốn "_s +
           kVendorName + u" tìm nghĩa của từ "_s + ShownUserText(word) +
           u"\" target=\"_blank\"> thêm từ này </a></li>"_s;
    out += u"</ul>"_s;
    return out;
}

TNodeRec NotFoundEntry(const QString& word, const QString& selection, const VendorService& vendor,
                       const WebHosts& hosts)
{
    TNodeRec entry;
    entry.title = kNotFoundTitle.toString();
    entry.body = BuildNotFoundBody(word, selection, vendor, hosts);
    return entry;
}

bool AddDidYouMean(TNodesDatabase& db, const QString& word, const QString& selection,
                   TNodeRec& entry)
{
    bool found = false;
    for (const TDictRec& d : DictionaryList()) {
        // The "Auto" row is never searched. A specific selection skips every other dictionary, so
        // "Auto" with three other dictionaries searches all three.
        if (d.name == kAuto || (selection != kAuto && d.name != selection))
            continue;
        const QString block = WildcardSearch(db, word, d.name);
        if (block.isEmpty())
            continue;
        found = true;
        // The title is set again for each block found, always to the same value.
        entry.title = DidYouMeanTitle(selection);
        entry.body += block;
    }
    // When no block is found, entry is left as it was.
    return found;
}

bool BuildExhaustiveSearchEntry(TNodesDatabase& db, const QString& text, const QString& dictionary,
                                TNodeRec& entry)
{
    entry.title = kExhaustiveTitle.toString();
    entry.highlight = text;
    if (dictionary != kAuto) {
        // With a single dictionary, an empty optional keeps the existing body, and the page counts
        // as a result list whatever was found.
        entry.body = FullTextSearch(db, text, dictionary).value_or(entry.body);
        return true;
    }
    bool found = false;
    for (const TDictRec& d : DictionaryList()) {
        if (d.name == kAuto)
            continue;
        const std::optional<QString> block = FullTextSearch(db, text, d.name);
        // Only non-empty blocks count as found.
        if (block && !block->isEmpty()) {
            entry.body += *block;
            found = true;
        }
    }
    return found;
}

} // namespace mivo
