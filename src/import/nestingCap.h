#pragma once

#include <QByteArray>

namespace mivo {

// HTML whose elements nest deeper than maxDepth, flattened: start tags past
// that depth are left out together with their end tags, so their content
// joins the deepest element kept. Everything else is copied byte for byte.
//
// The HTML5 parser behind the sanitiser works in time proportional to the
// square of the nesting depth (20,000 nested elements take seconds) and
// releases its tree recursively. The depth is read from the markup as the
// tokenizer reads it (quoted attributes, comments, raw-text elements, ends
// implied by li, p, td ...); it is a bound for the parser's work, not a
// safety check: what comes out is still parsed and sanitised.
QByteArray CapNestingDepth(const QByteArray& html, int maxDepth);

} // namespace mivo
