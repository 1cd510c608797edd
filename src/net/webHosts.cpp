/*
 * Reads the five outside-site addresses from settings, trimmed and stripped of trailing slashes; a
 * value left empty by that takes the table's default.
 */
#include "net/webHosts.h"

#include "config/settings.h"

namespace mivo {
namespace {

QString configured(settings::Key key)
{
    QString value = settings::ReadText(key).trimmed();
    // A loop, not one chop: "site//" becomes "site", and a value of slashes only ends empty and so
    // takes the default.
    while (value.endsWith(u'/'))
        value.chop(1);
    return value.isEmpty() ? settings::DefaultText(key) : value;
}

} // namespace

WebHosts WebHosts::FromSettings()
{
    WebHosts hosts;
    hosts.translation = configured(settings::Key::TranslateUrl);
    hosts.webSearch = configured(settings::Key::SearchUrl);
    hosts.secondSearch = configured(settings::Key::SecondSearchUrl);
    hosts.encyclopediaVi = configured(settings::Key::WikiViUrl);
    hosts.encyclopediaEn = configured(settings::Key::WikiEnUrl);
    return hosts;
}

} // namespace mivo
