#pragma once

#include "import/importEntry.h"

#include <QString>

namespace mivo {

// The stored body of an entry, in the body markup the pages are styled for:
// - every group with a part of speech becomes a collapsible group
//   <div class="svover" id="pos_0N"><div class="pos"><a href="#pos_0N"
//   onClick="svover('pos_0N');">LABEL</a></div><div class="info">...</div></div>
//   numbered from 0 in order ("pos_0" + number);
// - a group without a part of speech is its meaning block alone;
// - the meanings of a group form one <div class="sml"> with one <p> per
//   meaning, each followed by its examples as
//   <div class="ex"><b>SENTENCE</b> <span>TRANSLATION</span></div>.
// Without groups: SanitizeHtml(html), else PlainTextBody(plainText).
// All text from the entry is escaped; nothing from it can add markup.
QString BodyHtml(const ImportEntry& entry);

// A plain-text definition: <div class="sml"> with one <p> per non-empty line,
// lines escaped, blocks separated by a line feed so the words of two lines
// never run together when tags are stripped.
QString PlainTextBody(const QString& text);

// HTML from a dictionary file, kept as it is except for what would run code in
// the page: script, style, iframe, object and embed elements, on... event
// attributes and javascript: addresses are removed.
QString SanitizeHtml(const QString& html);

} // namespace mivo
