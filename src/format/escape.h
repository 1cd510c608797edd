#pragma once

#include <QString>

// Escaping for text from outside the dictionaries (typed or captured words,
// headwords shown in titles and attributes, search texts) at the place it lands
// in a page. Dictionary bodies are the dictionaries' own markup and are never
// passed through these.
namespace mivo {

// For HTML text and for attribute values in either quote style: & < > " ' become
// character references. Everything else is kept, so the text reads the same.
QString HtmlEscape(const QString& text);

// For the inside of a JavaScript string literal in either quote style:
// backslash, both quotes, line breaks, U+2028/U+2029, control characters and
// < > & become escape sequences (\\, \', \", \n, \r, \uXXXX), so the script sees
// the original text and a "</script>" inside cannot end a script element. The
// quotes stay as backslash-quote: when the script sits in an attribute, the
// attribute's own quote must still be written as a character reference.
QString JsStringEscape(const QString& text);

} // namespace mivo
