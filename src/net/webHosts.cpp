#include "net/webHosts.h"

#include "config/preferences.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

QString configured(const QString& key, const QString& fallback)
{
    QString value = ReadSetting(u"Settings"_s, key, fallback).trimmed();
    while (value.endsWith(u'/'))
        value.chop(1);
    return value.isEmpty() ? fallback : value;
}

} // namespace

WebHosts WebHosts::FromSettings()
{
    const WebHosts defaults;
    WebHosts hosts;
    hosts.translation = configured(u"TranslateUrl"_s, defaults.translation);
    hosts.webSearch = configured(u"SearchUrl"_s, defaults.webSearch);
    hosts.secondSearch = configured(u"SecondSearchUrl"_s, defaults.secondSearch);
    hosts.encyclopediaVi = configured(u"WikiViUrl"_s, defaults.encyclopediaVi);
    hosts.encyclopediaEn = configured(u"WikiEnUrl"_s, defaults.encyclopediaEn);
    return hosts;
}

} // namespace mivo
