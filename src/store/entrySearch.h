#pragma once

#include "store/nodeRec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mivo {

class TNodesDatabase;

// Headword suggestions, sized to settings::AutoTotal(); slots past the rows
// found stay empty.
using TAutoTotal = QStringList;

// Entries found by the looser searches (nid, title, body, dict filled). Holds
// the rows returned and nothing more; a consumer stops at the first empty title.
using TFuzzyTotal = QList<TNodeRec>;

// Rows asked for by the wildcard and exhaustive searches: FuzzyTotal, or 20000
// when that setting is 0.
int FuzzyLimit();

// Titles of dictionary name that start with prefix, in the order SQLite
// returns them, at most AutoTotal. '%' and '_' typed by the user keep their LIKE
// meaning. Throws StoreError when the dictionary is not attached. A prefix
// past SQLite's LIKE pattern limit (50000 bytes) finds nothing; so do the
// patterns of the two searches below.
TAutoTotal Suggest(TNodesDatabase& db, const QString& prefix, const QString& name);

// Runs sql, whose columns are nid, title, body, dict and whose parameters get
// the texts of args (?1, ?2, ...). The statement carries its own LIMIT.
TFuzzyTotal RunEntryQuery(TNodesDatabase& db, const QString& sql,
                          const QStringList& args = QStringList());

// Near matches of text in dictionary name, at most FuzzyLimit() rows. With '?'
// or '*' in text they are wildcards for one / any number of characters;
// otherwise text is a prefix. Throws StoreError when the dictionary is not
// attached. (The pages list them through render/proposalBlock.h.)
TFuzzyTotal WildcardMatches(TNodesDatabase& db, const QString& text, const QString& name);

// Entries of dictionary name whose title or body contains text, at most
// FuzzyLimit() rows. std::nullopt means "not searched": for the name "Auto" and
// for a text holding an apostrophe the caller keeps whatever result it had.
// Outside Vietnamese text, hyphens and spaces match any one character, and a
// text that could be part of the body markup ("pos", "class", ...) must be
// followed by a space. Throws StoreError when the dictionary is not attached.
//
// Dictionaries with the trigram index (fullTextIndex.h) answer through it
// whenever the pattern has a run of three characters; the rest are scanned.
// Both ways give the same rows, in nid order; Scan forces the scan.
enum class FullTextMethod
{
    Auto,
    Scan,
};
std::optional<TFuzzyTotal> FullTextMatches(TNodesDatabase& db, const QString& text,
                                           const QString& name,
                                           FullTextMethod method = FullTextMethod::Auto);

// True when text is a substring (case-sensitive) of one of the words that
// occur in body markup; the empty text is one.
bool IsMarkupWord(const QString& text);

} // namespace mivo
