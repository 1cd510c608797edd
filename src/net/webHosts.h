#pragma once

#include "config/settingsTable.h"

#include <QString>

namespace mivo {

// Outside web sites the program sends the reader to: the translation site
// (":t"), the web search engine (":g" and the not-found page), a second search
// engine (":b") and the encyclopedia of the not-found page. Each is a setting
// in section Settings of Mivo.ini, so a reader can pick other sites; trailing
// '/' are dropped so the fixed paths join with one slash.
struct WebHosts
{
    QString translation = settings::DefaultText(settings::Key::TranslateUrl);
    QString webSearch = settings::DefaultText(settings::Key::SearchUrl);
    QString secondSearch = settings::DefaultText(settings::Key::SecondSearchUrl);
    QString encyclopediaVi = settings::DefaultText(settings::Key::WikiViUrl);
    QString encyclopediaEn = settings::DefaultText(settings::Key::WikiEnUrl);

    // TranslateUrl, SearchUrl, SecondSearchUrl, WikiViUrl and WikiEnUrl of
    // section Settings; a blank value gives the table's default.
    static WebHosts FromSettings();
};

} // namespace mivo
