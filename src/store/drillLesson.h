#pragma once

#include "store/pravoDatabase.h"

#include <QString>

namespace mivo {

// What adding a word to the drill program's current lesson came to. The
// caller shows the message: a warning tip for Existing, an information tip for
// Added, an error box for Failed; NotAdded has none.
struct DrillAddResult
{
    enum class Outcome
    {
        NotAdded, // empty title, or the lesson could not be read
        Existing, // already in the lesson: id is that word's
        Added,
        Failed, // the lesson could not be written; nothing of the word was kept
    };
    Outcome outcome = Outcome::NotAdded;
    qint64 id = 0; // above 0 for Existing and Added
    QString message;
};

// Adds record (title, part of speech, phonetic, meaning, example as the
// caller made them; level, unit and the drill fields are set here) to the
// lesson file CurrentLessonFile(): a new id after the largest, the word's old
// clips removed from the lesson's sound files, marked loved and taken up
// today, all in one transaction; then Loved and TotalWords of Pravo.ini are
// brought up to date. A word with the same title, part of speech, empty unit
// and level 0 is not added again. rightAway: the drill program is to be
// started at once (the message says so). Never throws.
DrillAddResult AddToDrill(const TPravoNodeRec& record, bool rightAway);

} // namespace mivo
