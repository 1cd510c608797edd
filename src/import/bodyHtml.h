#pragma once

#include "format/bodyWriter.h"
#include "import/importEntry.h"

#include <QString>

namespace mivo {

// The stored body of an entry, written by the one body writer (bodyWriter.h):
// the groups through WriteBody (the part of speech as label), otherwise
// SanitizeHtml(html), else PlainTextBody(plainText). All text from the entry is
// escaped; only an HTML definition keeps its markup. A redirect is
// RedirectBody (store/entryRedirect.h). dictionary: see SanitizeHtml.
QString BodyHtml(const ImportEntry& entry, const QString& dictionary = QString());

// HTML from a dictionary file, parsed as HTML5 (gumbo) and written anew with
// only the allowed elements and attributes (src/import/README.md): no script,
// no event attribute, no address other than http(s), mailto, in-page anchors
// and images beside the dictionary or inline; all text escaped with HtmlEscape.
// Elements not allowed vanish with their text kept, except script, style and
// other code or hidden text, which vanish whole. With a dictionary name (MDict
// bodies): links to entries ("entry://word") become word commands for that
// dictionary ("entry://#anchor" the page's anchor), "sound://path" links play
// the dictionary's sound (PlayResource), relative pictures and
// <link rel="stylesheet"> to a relative .css point into the dictionary's
// resources (store/dictionaryResources.h). Without, these go like any other
// address not allowed.
QString SanitizeHtml(const QString& html, const QString& dictionary = QString());

// A dictionary's own style sheet, kept for its look but bound to its
// resources: comments and @import rules removed, url() only relative (its
// resources) or inline pictures and fonts (anything else becomes url()),
// strings holding another address emptied, escapes outside strings dropped.
QString SanitizeStyleSheet(const QString& css);

} // namespace mivo
