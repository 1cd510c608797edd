#pragma once

#include <QString>

// The escapes for the places outside text lands in, shared by the page
// builders. Ordinary words come out unchanged, so commands keep their exact
// form; only characters that would end a string, an attribute or a tag are
// rewritten.
namespace mivo {

// text as the inside of a JavaScript string in an event attribute (onclick)
// quoted with quote (' or "): JsStringEscape, then the attribute's own quote as a
// character reference. Apostrophes come out as \' (what AddLink writes).
QString ScriptInAttribute(const QString& text, QChar quote);

// The same for a javascript: address in href, which the browser percent-decodes
// before running it: '%' is written as \u0025 as well.
QString ScriptInHref(const QString& text, QChar quote);

// An address for a double-quoted attribute: only '"', '<' and '>' are rewritten,
// so query separators stay as they are.
QString AddressInAttribute(const QString& url);

} // namespace mivo
