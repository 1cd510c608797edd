#pragma once

#include <QList>
#include <QString>

namespace mivo {

class TNodesDatabase;

struct IdiomMatch
{
    QString title;
    QString body;       // as stored (markup)
    QString dictionary; // the dictionary a click on the idiom opens
};

// The idioms of "AVA" whose title contains word (full-text match), except an
// idiom titled exactly word, each with the dictionary that holds it as a
// headword: "AVA" when it does, else the first of the dictionary list
// ("Vocabulary" skipped). An idiom no dictionary holds is left out, since a
// link to it would only end on a list of near matches. A word the full-text
// engine rejects as a query finds nothing; a missing idioms table throws
// StoreError.
QList<IdiomMatch> IdiomMatches(TNodesDatabase& db, const QString& word);

} // namespace mivo
