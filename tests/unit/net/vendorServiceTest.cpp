/*
 * Checks that VendorService builds each address from one of two bases given at construction: the
 * site base for suggestions and the service base for everything else. Also checks that
 * FromSettings reads those bases from the settings file or falls back to a built-in address. The
 * expected strings fix each path and query, which characters of caller text get percent-encoded,
 * and how slashes at the end of a base are handled.
 */
#include "qStringPrinter.h"

#include "config/preferences.h"
#include "config/programFolder.h"
#include "net/vendorService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

TEST(VendorService, FormsEveryAddressFromItsBase)
{
    // The service base ends in two slashes, yet the addresses built from it have a single one.
    // siteAddress hands the site base back unchanged, trailing slash included.
    const VendorService v(u"https://site.example/"_s, u"http://svc.example:8080//"_s);
    const QString s = u"http://svc.example:8080"_s;
    struct Case
    {
        QString actual;
        QString expected;
    };
    // Caller text is mostly inserted as written, spaces and accents included. musicSearchUrl wraps
    // a non-empty query in encoded quotes, and songUrl drops the Vietnamese accents and encodes
    // '&' as %26.
    const Case cases[] = {
        {v.webSoundUrl(u"acct"_s, u"en"_s, u"aGVsbG8="_s),
         s + u"/addon/pravo9.php?stream=1src=mivo&accent=us&task=download_sound&key=acct&lang=en"
             u"&file=aGVsbG8="_s},
        {v.soundStoreUrl(u"us"_s),
         s + u"/addon/pravo.php?stream=1&task=download&file=mivo_us.snd"_s},
        {v.soundFrameUrl(u"fr"_s, u"entrée"_s, u"Pháp Việt"_s),
         s + u"/addon/sound.php?lang=fr&sound_loop=1&sound_auto=1&offline=1&s=entrée"
             u"&dic=Pháp%20Việt"_s},
        {v.kanjiPictureUrl(u"日"_s), s + u"/addon/kanji/mivo.php?t=日"_s},
        {v.suggestUrl(u"nhà cửa"_s, u"Auto"_s),
         u"https://site.example/addon/suggest.php?w=nhà cửa&d=Auto"_s},
        {v.communityContentUrl(), s + u"/addon/mivo.php?type=3c"_s},
        {v.freeReadingUrl(), s + u"/addon/mivo.php?type=free_reading"_s},
        {v.quickSearchHelpUrl(), s + u"/addon/mivo.php?type=quicksearch_help"_s},
        {v.voiceHelpUrl(), s + u"/addon/mivo.php?type=help_voice"_s},
        {v.downloadDictionariesUrl(), s + u"/addon/mivo.php?type=download_dic"_s},
        {v.dataDirectoryHelpUrl(), s + u"/addon/mivo.php?type=datadir_help"_s},
        {v.documentSearchUrl(u"love story"_s), s + u"/addon/docjax.php?q=love story"_s},
        {v.musicSearchUrl(u"hello"_s), s + u"/addon/zing.php?q=%22hello%22"_s},
        {v.musicSearchUrl(QString()), s + u"/addon/zing.php?q="_s},
        {v.songUrl(42, u"1"_s, u"Tình & đời"_s, u"Trịnh Công Sơn"_s),
         s + u"/addon/song.php?nid=42&f=1&q=Tinh %26 doi&c=Trinh Cong Son"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(v.siteAddress(), u"https://site.example/"_s);
}

// Characters that could end a value or start a new key or fragment are percent-encoded: &, =, #, %
// and ?, plus the apostrophe in soundFrameUrl. Text such as "a&d=x" therefore stays inside w.
TEST(VendorService, OutsideTextCannotAddQueryKeys)
{
    const VendorService v(u"https://site.example"_s, u"https://svc.example"_s);
    EXPECT_EQ(v.suggestUrl(u"a&d=x#y"_s, u"A=B"_s),
              u"https://site.example/addon/suggest.php?w=a%26d%3Dx%23y&d=A%3DB"_s);
    EXPECT_EQ(v.documentSearchUrl(u"50%?"_s), u"https://svc.example/addon/docjax.php?q=50%25%3F"_s);
    EXPECT_EQ(v.soundFrameUrl(u"en"_s, u"rock'n'roll"_s, u"AVA"_s),
              u"https://svc.example/addon/sound.php?lang=en&sound_loop=1&sound_auto=1&offline=1"
              u"&s=rock%27n%27roll&dic=AVA"_s);
}

TEST(VendorService, BasesComeFromTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Settings are looked up in this empty folder; the program folder is cleared again at the end
    // of the test.
    SetProgramFolder(dir.path());

    // No settings file: both bases are the built-in vendor address.
    EXPECT_EQ(VendorService::FromSettings().communityContentUrl(),
              u"https://www.mivo.example/addon/mivo.php?type=3c"_s);
    EXPECT_EQ(VendorService::FromSettings().siteAddress(), u"https://www.mivo.example/"_s);

    // The url key of the Settings section sets the site base and ServiceUrl sets the service base,
    // each on its own.
    WriteSetting(u"Settings"_s, u"url"_s, u"http://site.local/"_s);
    WriteSetting(u"Settings"_s, u"ServiceUrl"_s, u"http://127.0.0.1:9000"_s);
    const VendorService v = VendorService::FromSettings();
    EXPECT_EQ(v.suggestUrl(u"w"_s, u"AVA"_s), u"http://site.local/addon/suggest.php?w=w&d=AVA"_s);
    EXPECT_EQ(v.freeReadingUrl(), u"http://127.0.0.1:9000/addon/mivo.php?type=free_reading"_s);

    SetProgramFolder(QString());
}

} // namespace
