#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace mivo {

class VendorService;

// The account value the web-sound address carries in its "key" parameter: it
// names the program to the vendor's service and is no secret.
inline constexpr QStringView kSoundAccount = u"mivo";

// The vendor's address of the spoken clip of text: Base64 (standard alphabet,
// '=' padding, no line breaks) of the text's UTF-8 bytes, language as given
// ("en", "fr", ...).
QString WebSoundUrl(const VendorService& vendor, const QString& language, const QString& text);

// True when the first bytes of a body are those of an MP3 file: an ID3 tag or
// an MPEG audio frame header. The BodyCheck of web-sound downloads, so an
// error page never lands in the sound cache.
bool LooksLikeMp3(const QByteArray& head);

} // namespace mivo
