#include "store/idioms.h"

#include "config/dictionaryNames.h"
#include "store/catalogue.h"
#include "store/lookup.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

bool holds(TNodesDatabase& db, const QString& title, const QString& dictionary)
{
    try {
        return HasHeadword(db, title, dictionary);
    } catch (const StoreError&) {
        return false; // a dictionary that cannot be read holds nothing here
    }
}

QString holdingDictionary(TNodesDatabase& db, const QString& title)
{
    if (holds(db, title, u"AVA"_s))
        return u"AVA"_s;
    for (const TDictRec& d : std::as_const(DictionaryList())) {
        if (d.name == kAuto || d.name == u"Vocabulary"_s || d.name == u"AVA"_s)
            continue;
        if (holds(db, title, d.name))
            return d.name;
    }
    return QString();
}

} // namespace

QList<IdiomMatch> IdiomMatches(TNodesDatabase& db, const QString& word)
{
    // A dictionary imported under the name "AVA" has no idioms table.
    if (!db.HasTable(u"AVA"_s, u"idioms"_s))
        return {};
    Statement st =
        db.Prepare(u"SELECT title, body FROM AVA.idioms WHERE title MATCH  ? AND title <> ? "_s);
    st.bindText(1, word);
    st.bindText(2, word);
    QList<IdiomMatch> rows;
    try {
        while (st.step() == StepResult::Row)
            rows.append({st.columnText(0), st.columnText(1), QString()});
    } catch (const StoreError&) {
        return {}; // the full-text engine rejected the word as a query
    }
    QList<IdiomMatch> held;
    for (IdiomMatch& m : rows) {
        m.dictionary = holdingDictionary(db, m.title);
        if (!m.dictionary.isEmpty())
            held.append(std::move(m));
    }
    return held;
}

} // namespace mivo
