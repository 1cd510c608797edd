#pragma once

#include <QString>

namespace mivo {

class TNodesDatabase;

// The idiom links of the right column: one link per idiom of IdiomMatches
// (store/idioms.h) opening it in the dictionary that holds it, its body as
// plain text in the tooltip, separated by ", ". Empty when count is not
// positive, for a did-you-mean heading and when nothing matches.
QString IdiomLinks(TNodesDatabase& db, const QString& word, int count);

} // namespace mivo
