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

// HTML from a dictionary file, kept as it is except for what would run code in
// the page: script, style, iframe, object and embed elements, on... event
// attributes and javascript: addresses are removed.
QString SanitizeHtml(const QString& html);

} // namespace mivo
