#pragma once

#include <QString>

namespace mivo {

// Readable plain text of an entry body for a terminal: line breaks where the
// markup breaks lines (br, ends of p, div, li, headings), other tags removed,
// script and style content dropped, character references decoded, blank runs
// folded. Not a general HTML renderer: bodies use a small vocabulary.
QString HtmlToPlainText(const QString& html);

// Decodes the character references a body may hold (&amp; &lt; &gt; &quot;
// &apos; &#39; &nbsp; and numeric ones); unknown names stay as they are.
QString DecodeHtmlEntities(const QString& text);

} // namespace mivo
