#pragma once

#include <QString>

// Every address of the vendor's web service, formed in one place from two
// configurable bases: the site (Settings/url, the page a reader is sent to from
// the not-found page and named in tab hints) and the service (Settings/ServiceUrl,
// everything else). Paths and query keys are fixed by the service.
//
// Encoding of inserted values, per parameter:
//   raw      - inserted as given (program values: account, language codes,
//              accents, ids, Base64 text made by the caller);
//   query    - UrlEncodeQuery: the query delimiters (& = ? # + / ...) and '%'
//              are percent-encoded; letters and spaces stay, as the browser
//              sends them. Ordinary words come out unchanged.
// The result is an address, not markup: HtmlEscape it before it goes into a
// page attribute.
namespace mivo {

class VendorService
{
public:
    // Bases as configured; a trailing '/' is dropped so that "/addon/..."
    // paths join with a single slash.
    VendorService(const QString& siteBase, const QString& serviceBase);

    // settings::VendorUrl() and the ServiceUrl key of section Settings.
    static VendorService FromSettings();
    // Settings/ServiceUrl, defaulting to the built-in vendor address.
    static QString ConfiguredServiceUrl();

    // False when the service base is empty or equals the default address,
    // which answers nothing: pages then show no service content and send no
    // word anywhere.
    bool serviceConfigured() const;

    // The site address as configured (shown to the reader in tab hints).
    QString siteAddress() const { return m_siteAddress; }

    // Service: "/addon/pravo9.php?stream=1src=mivo&accent=us&task=download_sound&key="
    // + account (raw) + "&lang=" + language (raw) + "&file=" + base64Text (raw). The
    // first two parameters run together ("stream=1src=mivo") as the service
    // expects them.
    QString webSoundUrl(const QString& account, const QString& language,
                        const QString& base64Text) const;

    // Service: "/addon/pravo.php?stream=1&task=download&file=mivo_" + accent (raw) + ".snd".
    QString soundStoreUrl(const QString& accent) const;

    // Service: "/addon/sound.php?lang=" + language (raw) +
    // "&sound_loop=1&sound_auto=1&offline=1&s=" + word (query) + "&dic=" +
    // dictionary (query, spaces as "%20").
    QString soundFrameUrl(const QString& language, const QString& word,
                          const QString& dictionary) const;

    // Service: "/addon/kanji/mivo.php?t=" + character (query).
    QString kanjiPictureUrl(const QString& character) const;

    // Site: "/addon/suggest.php?w=" + word (query) + "&d=" + dictionary (query).
    QString suggestUrl(const QString& word, const QString& dictionary) const;

    // Service: "/addon/mivo.php?type=" + one of the fixed page types below.
    QString communityContentUrl() const;     // type=3c, footer of result pages
    QString freeReadingUrl() const;          // type=free_reading, multi-word page
    QString quickSearchHelpUrl() const;      // type=quicksearch_help
    QString voiceHelpUrl() const;            // type=help_voice
    QString downloadDictionariesUrl() const; // type=download_dic
    QString dataDirectoryHelpUrl() const;    // type=datadir_help

    // Service: "/addon/docjax.php?q=" + text (query).
    QString documentSearchUrl(const QString& text) const;

    // Service: "/addon/zing.php?q=%22" + text (query) + "%22"; with an empty text
    // the bare "/addon/zing.php?q=" (the music shortcut).
    QString musicSearchUrl(const QString& text) const;

    // Service: "/addon/song.php?nid=" + nid + "&f=" + favourite (raw) + "&q=" +
    // title + "&c=" + composer, title and composer query-encoded and then folded
    // to unaccented text.
    QString songUrl(qint64 nid, const QString& favourite, const QString& title,
                    const QString& composer) const;

private:
    QString service(const QString& pathAndQuery) const;

    QString m_siteAddress;
    QString m_siteBase;
    QString m_serviceBase;
};

} // namespace mivo
