#pragma once

#include "import/importEntry.h"
#include "render/bodyWriter.h"

#include <QString>

namespace mivo {

// The stored body of an entry, written by the one body writer (bodyWriter.h):
// the groups through WriteBody (the part of speech as label), otherwise
// SanitizeHtml(html), else PlainTextBody(plainText). All text from the entry is
// escaped; only an HTML definition keeps its markup.
QString BodyHtml(const ImportEntry& entry);

// HTML from a dictionary file, parsed as HTML5 (gumbo) and written anew with
// only the allowed elements and attributes (src/import/README.md): no script,
// no event attribute, no address other than http(s), mailto, in-page anchors
// and images beside the dictionary or inline; all text escaped with HtmlEscape.
// Elements not allowed vanish with their text kept, except script, style and
// other code or hidden text, which vanish whole.
QString SanitizeHtml(const QString& html);

} // namespace mivo
