#pragma once

#include "store/nodeRec.h"

#include <QString>

namespace mivo {

class TNodesDatabase;

// An entry whose headword is also an inflected form of another "AVA" headword
// (running → run, shoes → shoe, went → go) gets a line pointing at that entry:
// "Cũng là dạng biến đổi của: run", each base a word link into "AVA". Empty
// for the list pages, Vietnamese headwords and words that are no listed form.
QString InflectionLine(TNodesDatabase& db, const TNodeRec& entry);

} // namespace mivo
