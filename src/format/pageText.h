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

// Typed or captured text as page text: the bidirectional controls
// (U+200E/U+200F, U+202A-U+202E, U+2066-U+2069) removed, since a stray one
// reverses the rest of the line, then HtmlEscape. Also fits attribute values
// (titles). The lookup itself keeps the text as it was typed.
QString WithoutBidiControls(const QString& text);
QString ShownUserText(const QString& text);
// ShownUserText inside <bdi>, so a right-to-left word cannot reorder the
// sentence around it.
QString IsolatedUserText(const QString& text);

} // namespace mivo
