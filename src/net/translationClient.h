#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace mivo {

class HttpClient;

enum class TranslationStatus
{
    Translated,
    NotVietnamese, // nothing to do: the API only ever translates vi -> en
    NoApiKey,      // TranslateApiKey is empty: the API is off, nothing was sent
    BudgetSpent,   // today's characters are used up; nothing was sent
    Failed,        // network, HTTP, reply or service error
};

struct TranslationResult
{
    TranslationStatus status = TranslationStatus::Failed;
    QString text;    // the translation (Translated only)
    QString message; // Vietnamese, for every other status
    QString detail;  // technical, for the log (Failed)

    bool ok() const { return status == TranslationStatus::Translated; }
};

// The machine translation API, Vietnamese to English, for the quick view's
// voices: GET <TranslateApiUrl>/language/translate/v2?key=&q=&source=vi&target=en,
// the answer's data.translations[0].translatedText with its HTML character
// references decoded. Failures and refusals come back as a status with a
// Vietnamese message, never as a translation, so nobody reads an error text
// aloud as if it were one.
//
// Daily budget: kDailyBudget characters of translations a day, counted in
// [Preferences] GoogleWords ("count|yyyy-MM-dd"). The count is read from the
// file at every call, so a new day starts from 0 even in a program left
// running overnight.
class TranslationClient
{
public:
    static constexpr int kDailyBudget = 1000;
    static constexpr QStringView kPath = u"/language/translate/v2";

    // Requests go through http (its time-outs apply; the call blocks as
    // HttpClient::Get does). Settings are read at every call.
    explicit TranslationClient(HttpClient& http);

    TranslationResult TranslateText(const QString& text);

    // True when today's count has reached the budget.
    static bool BudgetExceeded();

    // The request address, or an empty QUrl when base is no http(s) address.
    // QUrl writes the hexadecimal digits of FormEncode in upper case; servers
    // read both alike.
    static QUrl RequestUrl(const QString& base, const QString& key, const QString& text,
                           const QString& source, const QString& target);
    // Form-style encoding of the UTF-8 bytes: A-Z a-z 0-9 ! $ ' ( ) * - . _ @
    // stay, a space becomes '+', every other byte "%xx" in lower case.
    static QByteArray FormEncode(const QString& text);
    // Decimal (&#233;) and hexadecimal (&#xe9;) references and &amp; &lt; &gt;
    // &quot; &apos; become their characters; an '&' that starts no reference
    // stays. std::nullopt for a reference of another name or an invalid code
    // point, with the reason in error.
    static std::optional<QString> DecodeHtmlReferences(const QString& text, QString* error);
    // The reply body (whatever the HTTP status) as a translation or a Failed
    // result.
    static TranslationResult ParseReply(const QByteArray& body);

private:
    HttpClient& m_http;
};

} // namespace mivo
