/*
 * Builds the SQL for an FTS5 trigram index over nodes that keeps no copy of the text, plus the
 * triggers that keep it in step with nodes, a check for the index in an attached schema, and the
 * MATCH query that narrows a LIKE pattern. FullTextIndexScript creates the table, rebuilds it once
 * from the finished nodes table, then adds the triggers with an empty schema prefix. Trigger
 * statements and trigger names are paired by position.
 */
#include "store/fullTextIndex.h"

#include "store/dictPaths.h"
#include "store/mivoDatabase.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace mivo {

QStringList FullTextTriggerNames()
{
    return {u"nodes_fts_insert"_s, u"nodes_fts_delete"_s, u"nodes_fts_update"_s};
}

// Because the index stores no text, a delete or update must hand FTS5 the old title and body
// through its 'delete' command; an update is a delete of the old values followed by an insert of
// the new ones.
QStringList FullTextTriggerStatements(const QString& schemaPrefix)
{
    const QStringList names = FullTextTriggerNames();
    return {
        u"CREATE TRIGGER "_s + schemaPrefix + names.at(0) +
            u" AFTER INSERT ON nodes BEGIN "
            u"INSERT INTO nodes_fts(rowid, title, body) VALUES (new.nid, new.title, new.body); "
            u"END;"_s,
        u"CREATE TRIGGER "_s + schemaPrefix + names.at(1) +
            u" AFTER DELETE ON nodes BEGIN "
            u"INSERT INTO nodes_fts(nodes_fts, rowid, title, body) "
            u"VALUES ('delete', old.nid, old.title, old.body); "
            u"END;"_s,
        u"CREATE TRIGGER "_s + schemaPrefix + names.at(2) +
            u" AFTER UPDATE ON nodes BEGIN "
            u"INSERT INTO nodes_fts(nodes_fts, rowid, title, body) "
            u"VALUES ('delete', old.nid, old.title, old.body); "
            u"INSERT INTO nodes_fts(rowid, title, body) VALUES (new.nid, new.title, new.body); "
            u"END;"_s,
    };
}

QString FullTextIndexScript()
{
    // 'rebuild' reads the finished nodes table once: far quicker than letting
    // the triggers index row by row during a bulk write.
    return u"CREATE VIRTUAL TABLE nodes_fts USING fts5(title, body, content='nodes', "
           u"content_rowid='nid', tokenize='trigram', detail=none);"
           u"INSERT INTO nodes_fts(nodes_fts) VALUES('rebuild');"_s +
           FullTextTriggerStatements().join(QString());
}

bool HasFullTextIndex(TMivoDatabase& db, const QString& schema)
{
    // An empty result means the schema's sqlite_master lists no table of that name.
    return !db.QueryValue(u"SELECT 1 FROM "_s + SchemaIdentifier(schema) +
                              u".sqlite_master WHERE type = 'table' AND name = ?"_s,
                          {QString::fromUtf16(kFullTextIndexTable)})
                .isEmpty();
}

// For example, "%abcd_ef%" has the runs "abcd" and "ef". "abcd" gives "abc" and "bcd", and "ef" is
// too short, so the result is "abc" AND "bcd", each in double quotes.
QString TrigramMatchQuery(const QString& likePattern)
{
    // The tokenizer counts characters, not UTF-16 units.
    const QList<uint> chars = likePattern.toUcs4();
    QStringList phrases;
    QSet<QString> seen;
    qsizetype runStart = 0;
    // Going up to chars.size() closes the last run at the end of the pattern, even when no
    // wildcard follows it.
    for (qsizetype i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && chars.at(i) != u'%' && chars.at(i) != u'_')
            continue;
        for (qsizetype t = runStart; t + 3 <= i; ++t) {
            const char32_t tri[3] = {chars.at(t), chars.at(t + 1), chars.at(t + 2)};
            QString phrase = QString::fromUcs4(tri, 3);
            // Repeated trigrams are added once; "aaaa", for example, gives a single "aaa".
            if (seen.contains(phrase))
                continue;
            seen.insert(phrase);
            // Inside an FTS5 string, a double quote is written twice.
            phrase.replace(u'"', u"\"\""_s);
            phrases.append(u'"' + phrase + u'"');
        }
        // The next run starts after the wildcard, so the wildcard never ends up inside a trigram.
        runStart = i + 1;
    }
    return phrases.join(u" AND "_s);
}

} // namespace mivo
