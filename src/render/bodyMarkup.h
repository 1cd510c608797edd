#pragma once

#include <QString>

// Reading short plain text back out of an entry body, and the few rewrites a
// body gets at display time. Bodies are the dictionaries' own HTML fragments; the
// rules below depend on the exact markup the dictionary builders write
// (`<p>` meanings, `<div class="ex"><b>` examples, the `pos_00` group heading).
namespace mivo {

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

// The span showing a phonetic transcription, or empty when the text is blank.
// The text goes in as stored: it comes from the dictionary like the body.
QString PhoneticSpan(const QString& phonetic);

// Song-lyric bodies keep raw CR LF pairs in storage; the page shows each as a
// `<br />`.
QString LineBreaksToHtml(const QString& body);

} // namespace mivo
