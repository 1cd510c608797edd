#pragma once

#include "store/nodeRec.h"
#include "store/pravoDatabase.h"

namespace mivo {

// Meaning texts longer than this go to the drill program cut, followed by "...".
inline constexpr int kDrillMeaningLength = 100;

// The lesson word made from a dictionary entry: the headword and phonetic
// trimmed, the part of speech, the first meaning as plain text (character
// references decoded, cut to kDrillMeaningLength characters + "..."), the
// first example as plain text. The id and the
// drill fields are left to AddToDrill.
TPravoNodeRec DrillRecordFor(const TNodeRec& entry);

} // namespace mivo
