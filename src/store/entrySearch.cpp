#include "store/entrySearch.h"

#include "config/dictionaryNames.h"
#include "store/browseConnection.h"
#include "store/dictPaths.h"

#include "config/log.h"
#include "config/settings.h"
#include "store/fullTextIndex.h"
#include "store/nodesDatabase.h"
#include "text/textHelpers.h"
#include "text/vietnamese.h"

#include <sqlite3.h>

#include <array>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Used when FuzzyTotal is 0 ("no limit").
constexpr int kUnlimitedFuzzyRows = 20000;

QString nodesOf(const QString& name)
{
    return u"SELECT nid, title, body, dict FROM "_s + SchemaIdentifier(name) + u".nodes WHERE "_s;
}

// SQLite refuses a LIKE pattern longer than its limit ("LIKE or GLOB pattern
// too complex"). No headword or body of the shipped dictionaries comes near that
// length, so such a search simply finds nothing.
bool patternTooLong(const TNodesDatabase& db, const QString& pattern)
{
    constexpr int kSqliteDefaultLimit = 50000;
    const int limit = db.handle() ? sqlite3_limit(db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)
                                  : kSqliteDefaultLimit;
    const qsizetype bytes = pattern.toUtf8().size();
    if (bytes <= limit)
        return false;
    WriteLog(u"Search pattern of "_s + QString::number(bytes) + u" bytes not run (limit "_s +
             QString::number(limit) + u')');
    return true;
}

} // namespace

int FuzzyLimit()
{
    const int limit = settings::FuzzyTotal();
    return limit == 0 ? kUnlimitedFuzzyRows : limit;
}

TAutoTotal Suggest(TNodesDatabase& db, const QString& prefix, const QString& name)
{
    const int n = settings::AutoTotal();
    TAutoTotal result(n);
    const QString pattern = EscapeLike(prefix) + u'%';
    if (patternTooLong(db, pattern))
        return result;
    Statement st =
        db.Prepare(u"SELECT title FROM "_s + SchemaIdentifier(name) + u".nodes "_s +
                   u" WHERE title LIKE ? ESCAPE '\\' "_s + u" LIMIT "_s + QString::number(n));
    st.bindText(1, pattern);
    for (int i = 0; i < n && st.step() == StepResult::Row; ++i)
        result[i] = st.columnText(0);
    return result;
}

TFuzzyTotal RunEntryQuery(TNodesDatabase& db, const QString& sql, const QStringList& args)
{
    Statement st = db.Prepare(sql);
    for (int i = 0; i < args.size(); ++i)
        st.bindText(i + 1, args.at(i));
    TFuzzyTotal list;
    while (st.step() == StepResult::Row) {
        TNodeRec rec;
        rec.nid = st.columnInt(0);
        rec.title = st.columnText(1);
        rec.body = st.columnText(2);
        rec.dict = st.columnText(3);
        list.append(rec);
    }
    return list;
}

TFuzzyTotal WildcardMatches(TNodesDatabase& db, const QString& text, const QString& name)
{
    const QString limit = QString::number(FuzzyLimit());
    // The pattern is bound, so an apostrophe needs no quoting.
    // Only '?' and '*' are wildcards here.
    QString pattern = EscapeLike(text);
    if (pattern.contains(u'?') || pattern.contains(u'*')) {
        pattern.replace(u'?', u'_');
        pattern.replace(u'*', u'%');
    } else {
        pattern += u'%';
    }
    if (patternTooLong(db, pattern))
        return {};
    const QString sql = nodesOf(name) + u" title LIKE ? ESCAPE '\\' "_s + u" LIMIT "_s + limit;
    return RunEntryQuery(db, sql, {pattern});
}

std::optional<TFuzzyTotal> FullTextMatches(TNodesDatabase& db, const QString& text,
                                           const QString& name, FullTextMethod method)
{
    const QString limit = QString::number(FuzzyLimit());
    if (name == kAuto || text.contains(u'\''))
        return std::nullopt;

    QString needle = EscapeLike(text);
    if (!IsVietnameseText(text, kAuto)) {
        // '_' matches any one character, so "take off" also finds "take-off".
        needle = TidyHyphens(needle);
        needle.replace(u'-', u'_');
        needle.replace(u' ', u'_');
        // Words of the markup itself match only before a space, not inside tags.
        if (IsMarkupWord(needle))
            needle += u' ';
    }
    const QString pattern = u'%' + needle + u'%';
    if (patternTooLong(db, pattern))
        return TFuzzyTotal();
    const QString schema = SchemaIdentifier(name);

    // The index hands over candidate rows in nid order; the LIKE test below
    // keeps exactly the rows (and, with the same limit, the same first rows)
    // the scan of the table finds.
    const QString trigrams =
        // A '%', '_' or '\' typed is escaped in the pattern, which the trigram
        // query would take apart wrongly: such a search scans the table.
        method == FullTextMethod::Auto && EscapeLike(text) == text ? TrigramMatchQuery(pattern)
                                                                   : QString();
    if (!trigrams.isEmpty() && HasFullTextIndex(db, name)) {
        const QString index = QString::fromUtf16(kFullTextIndexTable);
        const QString sql =
            u"SELECT n.nid, n.title, n.body, n.dict FROM "_s + schema + u'.' + index + u" JOIN "_s +
            schema + u".nodes n ON n.nid = "_s + index + u".rowid WHERE "_s + index +
            u" MATCH ? "_s +
            u"AND (n.title LIKE ?2 ESCAPE '\\' OR n.body LIKE ?2 ESCAPE '\\') ORDER BY "_s + index +
            u".rowid LIMIT "_s + limit;
        return RunEntryQuery(db, sql, {trigrams, pattern});
    }
    const QString sql = nodesOf(name) +
                        u"(title LIKE ?1 ESCAPE '\\' OR body LIKE ?1 ESCAPE '\\') "_s +
                        u" LIMIT "_s + limit;
    return RunEntryQuery(db, sql, {pattern});
}

bool IsMarkupWord(const QString& text)
{
    static const std::array<QString, 10> kWords = {
        u"<"_s,  u"div"_s,   u"sml"_s, u"style"_s, u"class"_s,
        u"ex"_s, u"yapos"_s, u"pos"_s, u"title"_s, u"Click to Collapse/Expand"_s,
    };
    for (const QString& word : kWords) {
        if (word.contains(text, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace mivo
