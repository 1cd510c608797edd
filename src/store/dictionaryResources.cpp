/*
 * Serves the files that dictionaries carry inside them. ResourceKey turns a path into a lookup
 * key, ResourceUrl and ParseResourceUrl turn a dictionary and key into a kResourceScheme URL and
 * back, ResourceMimeType picks a type from the file ending, and DictionaryResource reads the bytes
 * from the dictionary's resources table. Keys taken from URLs pass through ResourceKey, so they
 * are lower case with forward slashes.
 */
#include "store/dictionaryResources.h"

#include "store/dictPaths.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {

QString ResourceKey(const QString& path)
{
    // " .\Img\A.PNG" becomes "./img/a.png", and the loop then strips the leading "./" to leave
    // "img/a.png".
    QString key = path.trimmed().replace(u'\\', u'/').toLower();
    while (key.startsWith(u'/') || key.startsWith(u"./"_s))
        key.remove(0, key.startsWith(u'/') ? 1 : 2);
    const QStringList parts = key.split(u'/');
    // A ".." segment or an empty result gives an empty key, which the callers in this file treat
    // as no resource.
    if (key.isEmpty() || parts.contains(u".."_s))
        return QString();
    return key;
}

QString ResourceUrl(const QString& dictionary, const QString& key)
{
    // Each part is percent-encoded on its own so the slashes between key parts stay separators:
    // "my dict" with "img/a b.png" gives "<scheme>:/my%20dict/img/a%20b.png".
    QString url =
        kResourceScheme + u":/"_s + QString::fromLatin1(QUrl::toPercentEncoding(dictionary));
    for (const QString& part : key.split(u'/'))
        url += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(part));
    return url;
}

bool ParseResourceUrl(const QUrl& url, QString& dictionary, QString& key)
{
    if (url.scheme() != kResourceScheme || !url.host().isEmpty())
        return false;
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        return false;
    const qsizetype slash = path.indexOf(u'/', 1);
    // A path with no second slash names a dictionary but holds no key.
    if (slash < 0)
        return false;
    dictionary = path.mid(1, slash - 1);
    // The decoded key is normalised again, so a ".." that was percent-encoded in the URL is
    // refused here as well.
    key = ResourceKey(path.mid(slash + 1));
    return !dictionary.isEmpty() && !key.isEmpty();
}

QByteArray ResourceMimeType(const QString& key)
{
    static const struct
    {
        QLatin1StringView ending;
        QByteArray type;
    } kTypes[] = {
        {".png"_L1, "image/png"},  {".jpg"_L1, "image/jpeg"},   {".jpeg"_L1, "image/jpeg"},
        {".gif"_L1, "image/gif"},  {".webp"_L1, "image/webp"},  {".bmp"_L1, "image/bmp"},
        {".mp3"_L1, "audio/mpeg"}, {".wav"_L1, "audio/wav"},    {".ogg"_L1, "audio/ogg"},
        {".oga"_L1, "audio/ogg"},  {".spx"_L1, "audio/ogg"},    {".css"_L1, "text/css"},
        {".woff"_L1, "font/woff"}, {".woff2"_L1, "font/woff2"}, {".ttf"_L1, "font/ttf"},
        {".otf"_L1, "font/otf"},
    };
    // The first matching ending wins, compared ignoring case; an unknown ending gives an empty
    // type.
    for (const auto& t : kTypes) {
        if (key.endsWith(t.ending, Qt::CaseInsensitive))
            return t.type;
    }
    return QByteArray();
}

QByteArray DictionaryResource(TNodesDatabase& db, const QString& dictionary, const QString& key)
{
    try {
        // An empty key, a refused name or a dictionary that cannot be attached gives empty bytes
        // instead of an error.
        if (key.isEmpty() || DictFileName(dictionary).isEmpty() || !db.EnsureAttached(dictionary))
            return QByteArray();
        const QString schema = SchemaIdentifier(dictionary);
        // A dictionary without a resources table has no resources. Checking sqlite_master first
        // avoids preparing a statement on a table that is not there.
        if (db.QueryValue(u"SELECT count(*) FROM "_s + schema +
                          u".sqlite_master WHERE type = 'table' AND name = 'resources'"_s) !=
            u"1"_s)
            return QByteArray();
        Statement st = db.Prepare(u"SELECT data FROM "_s + schema + u".resources WHERE name = ?"_s);
        st.bindText(1, key);
        return st.step() == StepResult::Row ? st.columnBlob(0) : QByteArray();
    } catch (const StoreError&) {
        return QByteArray();
    }
}

} // namespace mivo
