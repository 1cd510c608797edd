#pragma once

#include <QString>

namespace mivo {

// Outside web sites the program sends the reader to: the translation site
// (":t"), the web search engine (":g" and the not-found page), a second search
// engine (":b") and the encyclopedia of the not-found page. Each is a setting
// in section Settings of Mivo.ini, so a reader can pick other sites; trailing
// '/' are dropped so the fixed paths join with one slash.
struct WebHosts
{
    QString translation = QStringLiteral("https://translate.google.com");
    QString webSearch = QStringLiteral("https://www.google.com");
    QString secondSearch = QStringLiteral("https://www.bing.com");
    QString encyclopediaVi = QStringLiteral("https://vi.wikipedia.org");
    QString encyclopediaEn = QStringLiteral("https://en.wikipedia.org");

    // TranslateUrl, SearchUrl, SecondSearchUrl, WikiViUrl and WikiEnUrl of
    // section Settings, each defaulting to the value above.
    static WebHosts FromSettings();
};

} // namespace mivo
