/*
 * Builds the addresses of the vendor's web site and service from two configured bases. Both bases
 * lose their trailing slashes in the constructor, and every builder appends a path that starts
 * with '/', so the joins get exactly one slash. The site base is also kept untrimmed in
 * m_siteAddress. Service addresses go through service(); the suggestion address uses the site
 * base. Free text passes through UrlEncodeQuery, and the other string arguments go in as given.
 */
#include "net/vendorService.h"

#include "config/settings.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

QString WithoutTrailingSlashes(QString base)
{
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

} // namespace

// m_siteAddress keeps siteBase exactly as given, trailing slashes included.
VendorService::VendorService(const QString& siteBase, const QString& serviceBase)
    : m_siteAddress(siteBase), m_siteBase(WithoutTrailingSlashes(siteBase)),
      m_serviceBase(WithoutTrailingSlashes(serviceBase))
{
}

VendorService VendorService::FromSettings()
{
    // The settings are read at each call, so a changed setting applies to the next VendorService
    // made.
    return VendorService(settings::VendorUrl(), ConfiguredServiceUrl());
}

QString VendorService::ConfiguredServiceUrl()
{
    return settings::ServiceUrl();
}

bool VendorService::serviceConfigured() const
{
    // False when the base is empty or equals the default text, both compared without trailing
    // slashes.
    return !m_serviceBase.isEmpty() &&
           m_serviceBase !=
               WithoutTrailingSlashes(settings::DefaultText(settings::Key::ServiceUrl));
}

QString VendorService::service(const QString& pathAndQuery) const
{
    // Plain concatenation: pathAndQuery must start with '/' and be encoded already.
    return m_serviceBase + pathAndQuery;
}

QString VendorService::webSoundUrl(const QString& account, const QString& language,
                                   const QString& base64Text) const
{
    // account, language and base64Text are inserted unencoded, so the caller passes them ready for
    // a query.
    return service(u"/addon/pravo9.php?stream=1src=mivo&accent=us&task=download_sound&key="_s +
                   account + u"&lang="_s + language + u"&file="_s + base64Text);
}

QString VendorService::soundStoreUrl(const QString& accent) const
{
    return service(u"/addon/pravo.php?stream=1&task=download&file=mivo_"_s + accent + u".snd"_s);
}

QString VendorService::soundFrameUrl(const QString& language, const QString& word,
                                     const QString& dictionary) const
{
    // Any space left in the encoded dictionary name is written as %20.
    QString dic = UrlEncodeQuery(dictionary);
    dic.replace(u' ', u"%20"_s);
    return service(u"/addon/sound.php?lang="_s + language +
                   u"&sound_loop=1&sound_auto=1&offline=1&s="_s + UrlEncodeQuery(word) +
                   u"&dic="_s + dic);
}

QString VendorService::kanjiPictureUrl(const QString& character) const
{
    return service(u"/addon/kanji/mivo.php?t="_s + UrlEncodeQuery(character));
}

QString VendorService::suggestUrl(const QString& word, const QString& dictionary) const
{
    // Suggestions use the site base, not the service base.
    return m_siteBase + u"/addon/suggest.php?w="_s + UrlEncodeQuery(word) + u"&d="_s +
           UrlEncodeQuery(dictionary);
}

QString VendorService::communityContentUrl() const
{
    return service(u"/addon/mivo.php?type=3c"_s);
}

QString VendorService::freeReadingUrl() const
{
    return service(u"/addon/mivo.php?type=free_reading"_s);
}

QString VendorService::quickSearchHelpUrl() const
{
    return service(u"/addon/mivo.php?type=quicksearch_help"_s);
}

QString VendorService::voiceHelpUrl() const
{
    return service(u"/addon/mivo.php?type=help_voice"_s);
}

QString VendorService::downloadDictionariesUrl() const
{
    return service(u"/addon/mivo.php?type=download_dic"_s);
}

QString VendorService::dataDirectoryHelpUrl() const
{
    return service(u"/addon/mivo.php?type=datadir_help"_s);
}

QString VendorService::documentSearchUrl(const QString& text) const
{
    return service(u"/addon/docjax.php?q="_s + UrlEncodeQuery(text));
}

QString VendorService::musicSearchUrl(const QString& text) const
{
    // Empty text sends an empty q; other text is quoted, so "abc" becomes q=%22abc%22.
    if (text.isEmpty())
        return service(u"/addon/zing.php?q="_s);
    return service(u"/addon/zing.php?q=%22"_s + UrlEncodeQuery(text) + u"%22"_s);
}

QString VendorService::songUrl(qint64 nid, const QString& favourite, const QString& title,
                               const QString& composer) const
{
    // FoldDiacritics runs on the already encoded title and composer; favourite goes in as given.
    return service(u"/addon/song.php?nid="_s + QString::number(nid) + u"&f="_s + favourite +
                   u"&q="_s + FoldDiacritics(UrlEncodeQuery(title)) + u"&c="_s +
                   FoldDiacritics(UrlEncodeQuery(composer)));
}

} // namespace mivo
