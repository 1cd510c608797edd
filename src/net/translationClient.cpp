/*
 * Turns a Vietnamese sentence into an English translation through the web API, or into a refusal
 * with a Vietnamese message. TranslateText checks the key, the daily budget, the language and the
 * address before anything is sent. It builds the address with RequestUrl and FormEncode, sends one
 * blocking GET through the shared HttpClient and hands the body to ParseReply, which decodes HTML
 * references with DecodeHtmlReferences. Only a successful translation adds to the stored daily
 * count.
 */
#include "net/translationClient.h"

#include "config/log.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "net/httpClient.h"
#include "text/vietnamese.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// One message for every reply of the wrong shape; the detail tells the cases apart.
const QString kReplyMalformed = u"Dịch vụ dịch trả lời không đúng dạng, chưa dịch được."_s;

// Builds a result that is not Translated; its text stays empty, so a refusal can never be read as
// a translation.
TranslationResult refused(TranslationStatus status, const QString& message,
                          const QString& detail = QString())
{
    TranslationResult result;
    result.status = status;
    result.message = message;
    result.detail = detail;
    return result;
}

bool isFormSafe(char c)
{
    // Bytes at 0x80 and above fall outside every range and match none of the listed signs, so
    // FormEncode escapes each byte of a multi-byte UTF-8 character.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!$'()*-._@").contains(c);
}

} // namespace

TranslationClient::TranslationClient(HttpClient& http) : m_http(http) {}

bool TranslationClient::BudgetExceeded()
{
    // The count is read from the settings at each call; reaching the budget exactly, 1000 of 1000,
    // already counts as spent.
    return settings::GoogleWords() >= kDailyBudget;
}

QByteArray TranslationClient::FormEncode(const QString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (isFormSafe(c)) {
            out.append(c);
        } else if (c == ' ') {
            out.append('+');
        } else {
            const auto byte = static_cast<unsigned char>(c);
            // Example: "Xin chào" gives "Xin+ch%c3%a0o": à is the UTF-8 bytes C3 A0, each split
            // into its high and low nibble.
            out.append('%').append(kHex[byte >> 4]).append(kHex[byte & 15]);
        }
    }
    return out;
}

QUrl TranslationClient::RequestUrl(const QString& base, const QString& key, const QString& text,
                                   const QString& source, const QString& target)
{
    QString root = base.trimmed();
    while (root.endsWith(u'/'))
        root.chop(1);
    const QUrl rootUrl(root, QUrl::StrictMode);
    // A base with its own query or fragment is refused, since "?key=" is appended right after the
    // path.
    if (!rootUrl.isValid() || rootUrl.host().isEmpty() ||
        (rootUrl.scheme() != u"http"_s && rootUrl.scheme() != u"https"_s) || rootUrl.hasQuery() ||
        rootUrl.hasFragment())
        return QUrl();
    // Assembled as encoded bytes so the %xx escapes of FormEncode are not escaped a second time;
    // fromEncoded takes them as they are.
    const QByteArray address = rootUrl.toEncoded() + kPath.toUtf8() + "?key=" + FormEncode(key) +
                               "&q=" + FormEncode(text) + "&source=" + FormEncode(source) +
                               "&target=" + FormEncode(target);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

std::optional<QString> TranslationClient::DecodeHtmlReferences(const QString& text, QString* error)
{
    static const struct
    {
        QStringView name;
        char16_t character;
    } kNamed[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // A '&' is a candidate only when some ';' follows it; body is the text between the two.
        const qsizetype end = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        const QStringView body =
            end > i ? QStringView(text).mid(i + 1, end - i - 1) : QStringView();
        // Example: in "Tom & Jerry; ok" the body " Jerry" holds a space, so the '&' is copied as
        // it is and scanning goes on with the next character.
        const bool looksLikeReference = !body.isEmpty() && body.size() <= 10 &&
                                        std::all_of(body.begin(), body.end(), [](QChar b) {
                                            return b.isLetterOrNumber() || b == u'#';
                                        });
        if (!looksLikeReference) {
            out.append(c);
            ++i;
            continue;
        }
        std::optional<char32_t> decoded;
        // Example: "&#xe9;" reads "e9" as hexadecimal 233 and yields 'é'; "&#;" and "&#0;" fail,
        // as do surrogates and values above 0x10FFFF.
        if (body.startsWith(u'#')) {
            const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
            bool ok = false;
            const uint value = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                decoded = char32_t(value);
        } else {
            // Names match case-sensitively, so "&AMP;" or "&nbsp;" fails the whole text.
            for (const auto& named : kNamed) {
                if (body == named.name)
                    decoded = named.character;
            }
        }
        if (!decoded) {
            if (error)
                *error = u"Invalid HTML encoded character (%1) at position %2"_s.arg(
                    text.mid(i, end - i + 1), QString::number(i + 1));
            return std::nullopt;
        }
        // fromUcs4 writes a code point above U+FFFF as a surrogate pair.
        out.append(QString::fromUcs4(&*decoded, 1));
        i = end + 1;
    }
    return out;
}

TranslationResult TranslationClient::ParseReply(const QByteArray& body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // An array or a bare value at the top level is malformed as well.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refused(TranslationStatus::Failed, kReplyMalformed,
                       u"translation reply is no JSON object: "_s + parseError.errorString());
    const QJsonObject root = document.object();
    // An "error" key takes precedence over any data in the same object; message and detail both
    // carry the service's code and text.
    if (root.contains(u"error"_s)) {
        const QJsonObject error = root.value(u"error"_s).toObject();
        const int code = error.value(u"code"_s).toInt();
        const QString message = error.value(u"message"_s).toString();
        return refused(TranslationStatus::Failed,
                       u"Dịch vụ dịch báo lỗi (mã %1): %2"_s.arg(code).arg(message),
                       u"Error Code %1 message %2"_s.arg(code).arg(message));
    }
    // Each step yields an empty value when its key or index is missing, so any gap in the path
    // ends as a non-string below.
    const QJsonValue translated = root.value(u"data"_s)
                                      .toObject()
                                      .value(u"translations"_s)
                                      .toArray()
                                      .at(0)
                                      .toObject()
                                      .value(u"translatedText"_s);
    // This detail and the one above begin "translation reply", the prefix TranslateText tests for.
    if (!translated.isString())
        return refused(TranslationStatus::Failed, kReplyMalformed,
                       u"translation reply without data.translations[0].translatedText"_s);
    QString why;
    const std::optional<QString> text = DecodeHtmlReferences(translated.toString(), &why);
    // A bad reference fails the whole reply, so half-decoded text is never returned; this detail
    // is the decoder's and lacks the "translation reply" prefix.
    if (!text)
        return refused(TranslationStatus::Failed, kReplyMalformed, why);
    TranslationResult result;
    result.status = TranslationStatus::Translated;
    result.text = *text;
    return result;
}

TranslationResult TranslationClient::TranslateText(const QString& text)
{
    // The checks run in this order, and each refusal before the Get returns without sending
    // anything.
    const QString key = settings::TranslateApiKey().trimmed();
    if (key.isEmpty())
        return refused(TranslationStatus::NoApiKey,
                       u"Chưa có khóa của dịch vụ dịch (TranslateApiKey trong mục [Settings] "
                       u"của Mivo.ini) nên Mivo không gửi câu đi dịch."_s);
    if (BudgetExceeded())
        return refused(TranslationStatus::BudgetSpent,
                       u"Mivo Speak chỉ dịch tối đa: %1 chữ!"_s.arg(kDailyBudget));
    if (!IsVietnameseText(text, u"AVA"_s))
        return refused(TranslationStatus::NotVietnamese,
                       u"Chỉ dịch được câu tiếng Việt sang tiếng Anh."_s);

    const QString base = settings::TranslateApiUrl();
    const QUrl url = RequestUrl(base, key, text, u"vi"_s, u"en"_s);
    // RequestUrl returns an empty QUrl for a base that is no http(s) address.
    if (url.isEmpty())
        return refused(TranslationStatus::Failed,
                       u"Địa chỉ dịch vụ dịch (TranslateApiUrl trong Mivo.ini) không hợp lệ."_s,
                       u"TranslateApiUrl is no http(s) address: "_s + base);

    const HttpResult reply = m_http.Get(url);
    // The service sends its error object with a 4xx status: read any body that
    // came, and report the transfer only when there is nothing to read.
    const bool answered = reply.failure == HttpFailure::None ||
                          (reply.failure == HttpFailure::HttpStatus && !reply.body.isEmpty());
    TranslationResult result = answered ? ParseReply(reply.body)
                                        : refused(TranslationStatus::Failed,
                                                  HttpFailureMessage(reply.failure), reply.detail);
    // Example: a 502 with an HTML page fails JSON parsing with a "translation reply" detail, so
    // the HTTP status message and detail replace it; a service error object keeps its own.
    if (answered && !result.ok() && reply.failure == HttpFailure::HttpStatus &&
        result.detail.startsWith(u"translation reply"_s)) {
        // An error page that is no error object: the status says more.
        result.message = HttpFailureMessage(reply.failure);
        result.detail = reply.detail;
    }
    if (!result.ok()) {
        // Only the technical detail is logged; the Vietnamese message is left to the caller.
        WriteLog(u"Translation failed: "_s + result.detail);
        return result;
    }
    try {
        // Adds the translation's length in UTF-16 units, so the budget counts output, not input;
        // with 990 used, a 50-unit translation brings the count to 1040 and the next call is
        // refused.
        settings::SetGoogleWords(settings::GoogleWords() + int(result.text.size()));
    } catch (const MivoError& e) {
        // The translation stands; only today's count could not be kept.
        WriteLog(e.message());
    }
    return result;
}

} // namespace mivo
