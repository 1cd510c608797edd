#pragma once

#include "format/bodyWriter.h"

#include <QList>
#include <QString>

#include <optional>

// Reading entry bodies back, and the few rewrites a body gets at display time.
// Bodies are the dictionaries' own HTML fragments; the rules below depend on the
// exact markup of bodyWriter.h (`<p>` meanings, `<div class="ex"><b>` examples,
// the `pos_00` group heading).
namespace mivo {

// The groups of a body in the markup of bodyWriter.h (one block per group, or
// one per meaning as earlier builds wrote them; a block outside a group is a
// group without label). Texts come back decoded and trimmed; examples before
// the first paragraph of a block belong to a meaning with empty text, later
// ones to the paragraph before them. std::nullopt for any other markup.
std::optional<QList<BodyGroup>> ReadBody(const QString& body);

// A body as terminal text, one line per label, meaning ("text (hint)") and
// example ("sentence translation"), blank runs folded. Bodies in other markup
// (HTML dictionaries, scripture, songs) are read as general HTML
// (HtmlToPlainText).
QString BodyPlainText(const QString& body);

// Mode 1: the meanings (text of the `<p>` elements, tags stripped) as a numbered
// run, at most six, "..." right after the sixth. Any other mode: the first
// meaning only. A body without meanings gives the whole body, trimmed, markup
// included. "&nbsp;" becomes a space in every answer.
QString SummarizeMeanings(const QString& body, int mode);

// The first example (`<div class="ex"><b>` ... `</span></div>`) as plain text,
// sentence and translation joined by whatever separates them; empty when there
// is none.
QString FirstExample(const QString& body);

// "adj.", "n.", "adv." or "v." from the Vietnamese label of the body's first
// group heading; empty when the heading or a known label is missing.
QString PartOfSpeechAbbreviation(const QString& body);

// A stored transcription without the brackets or slashes some sources wrap it
// in ("[haʊs]", "/haʊs/" → "haʊs"), trimmed.
QString BarePhonetic(const QString& phonetic);

// The span showing a transcription between slashes, the one style of every
// page; empty when the text is blank. phoneticHtml is markup: the phonetic
// column holds page text (escaped by every writer), to which the Japanese
// pages add their kanji links.
QString PhoneticSpan(const QString& phoneticHtml);

// Song-lyric bodies keep raw CR LF pairs in storage; the page shows each as a
// `<br />`.
QString LineBreaksToHtml(const QString& body);

} // namespace mivo
