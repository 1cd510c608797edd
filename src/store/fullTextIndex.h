#pragma once

#include <QString>
#include <QStringList>

namespace mivo {

class TMivoDatabase;

// The exhaustive search's index: an FTS5 table `nodes_fts` over nodes(title,
// body) with the trigram tokenizer, external content (it stores no text of its
// own, only which rows hold which three-character sequences; detail=none) and
// triggers that keep it in step with every later insert, update and delete of
// nodes. Dictionaries made by DictionaryWriter carry it; other .dic files may
// not, and are searched by a scan.
//
// The index only narrows the rows: the search still applies its LIKE test to
// each candidate, so both ways return the same rows.
inline constexpr char16_t kFullTextIndexTable[] = u"nodes_fts";

// The statements that create and fill the index in a file whose nodes table
// is complete (run inside the writer's transaction).
QString FullTextIndexScript();

// The three triggers that keep the index in step, one CREATE TRIGGER each;
// schemaPrefix (a quoted schema name and a dot, or empty) names the database
// they belong to. The names of the triggers, in the same order.
QStringList FullTextTriggerStatements(const QString& schemaPrefix = QString());
QStringList FullTextTriggerNames();

// True when the dictionary attached as `schema` has the index.
bool HasFullTextIndex(TMivoDatabase& db, const QString& schema);

// The FTS5 query for a LIKE pattern (`%` and `_` wildcards, no ESCAPE): every
// three-character sequence of every wildcard-free run, AND-ed, each as a quoted
// single-token phrase. A row matching the pattern (in title or body) holds all
// of them, so the query finds a superset of the LIKE's rows. Empty when no run
// is three characters long: the index cannot narrow such a pattern.
QString TrigramMatchQuery(const QString& likePattern);

} // namespace mivo
