/*
 * Builds the vendor's spoken-clip address and recognises an MP3 body by its first bytes.
 */
#include "net/webSound.h"

#include "net/vendorService.h"

namespace mivo {

QString WebSoundUrl(const VendorService& vendor, const QString& language, const QString& text)
{
    // Base64 of the UTF-8 bytes keeps text of any script as plain ASCII inside the query.
    return vendor.webSoundUrl(kSoundAccount.toString(), language,
                              QString::fromLatin1(text.toUtf8().toBase64()));
}

bool LooksLikeMp3(const QByteArray& head)
{
    if (head.startsWith("ID3"))
        return true;
    // Frame sync (11 bits set), a defined MPEG version and layer.
    if (head.size() < 4)
        return false;
    const auto b1 = static_cast<unsigned char>(head.at(0));
    const auto b2 = static_cast<unsigned char>(head.at(1));
    // Example: FF FB passes, since FB&E0 is E0, FB&18 is 18 (not the reserved 08) and FB&06 is 02
    // (not 0).
    return b1 == 0xff && (b2 & 0xe0) == 0xe0 && (b2 & 0x18) != 0x08 && (b2 & 0x06) != 0;
}

} // namespace mivo
