#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

class QUrl;

namespace mivo {

class TNodesDatabase;

// The pictures, sounds and style sheets an imported dictionary brings along
// (MDict's .mdd), stored in its file (table resources) and served to its
// pages through the program's own address scheme, never file:// or the
// network: "mivo-res:/DICTIONARY/PATH", both parts percent-encoded.

inline constexpr QLatin1StringView kResourceScheme("mivo-res");

// The stored name of a resource path: backslashes as slashes, leading "/" and
// "./" dropped, lower case (dictionaries name their files in any case).
// Empty for a path that would leave the dictionary ("..") or is empty.
QString ResourceKey(const QString& path);

// The address of resource key of dictionary.
QString ResourceUrl(const QString& dictionary, const QString& key);

// The dictionary and the resource key of an address of the scheme; false
// for any other address.
bool ParseResourceUrl(const QUrl& url, QString& dictionary, QString& key);

// The type a resource is served as, by its ending: pictures (png, jpg,
// jpeg, gif, webp, bmp), sounds (mp3, wav, ogg, oga, spx), style sheets (css)
// and fonts (woff, woff2, ttf, otf). Empty for anything else (scripts, HTML,
// SVG), which is never served.
QByteArray ResourceMimeType(const QString& key);

// The resource of dictionary; empty when the dictionary or its resource
// table is missing or holds no such name. Never throws.
QByteArray DictionaryResource(TNodesDatabase& db, const QString& dictionary, const QString& key);

} // namespace mivo
