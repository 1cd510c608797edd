/*
 * Reads the core-vocabulary list through the dictionary store. MatchingRowIds builds a filtered
 * and ordered query over Vocabulary.commons and returns the RowIDs, and FetchRow reads one word by
 * RowID, together with its first "AVA" body when that dictionary is attached. Both compare the
 * learned mark against the single text kLearned.
 */
#include "store/commonQuery.h"

#include "store/browseConnection.h"
#include "store/nodesDatabase.h"
#include "store/vocabularyExport.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QString kLearned = u"rồi"_s;

} // namespace

QList<qint64> TCommonQuery::MatchingRowIds(const TCommonCondRec& cond)
{
    QString where;
    QStringList args;
    QString order = u" ORDER BY RowID"_s;
    // With the text "ab", ?1 is "%ab%" and ?2 is "ab%". Ordering by the prefix test DESC puts
    // words starting with "ab" first, and RowID orders each group.
    if (!cond.text.isEmpty()) {
        const QString escaped = EscapeLike(cond.text);
        const QString contains = u'%' + escaped + u'%';
        // No word is that long; SQLite would refuse the pattern.
        if (contains.toUtf8().size() > LikePatternLimit(m_db))
            return {};
        args << contains << escaped + u'%';
        where += u" AND title LIKE ?1 ESCAPE '\\'"_s;
        order = u" ORDER BY (title LIKE ?2 ESCAPE '\\') DESC, RowID"_s;
    }
    // The placeholder number follows args.size(), so the learned value is ?3 after a text filter
    // and ?1 without one.
    if (cond.learned == u"r"_s) {
        args.append(kLearned);
        where += u" AND learned = ?"_s + QString::number(args.size());
    } else if (cond.learned == u"c"_s) {
        // ifnull keeps words with no mark among the not-learned ones; a NULL compared with <>
        // would drop them.
        args.append(kLearned);
        where += u" AND ifnull(learned, '') <> ?"_s + QString::number(args.size());
    }
    return Int64Column(m_db, u"SELECT RowID FROM Vocabulary.commons WHERE 1"_s + where + order,
                       args);
}

TCommonRow TCommonQuery::FetchRow(qint64 rowId)
{
    // Prepared per row: the list is short, and a kept statement would outlive
    // a reopened store.
    const bool withMeaning = m_db.IsAttached(u"AVA"_s);
    Statement st = m_db.Prepare(
        u"SELECT c.RowID, c.title, c.learned"_s +
        (withMeaning ? u", (SELECT body FROM AVA.nodes a WHERE a.title = c.title LIMIT 1)"_s
                     : u", ''"_s) +
        u" FROM Vocabulary.commons c WHERE c.RowID = ?"_s);
    st.bindInt64(1, rowId);
    TCommonRow row;
    if (st.step() == StepResult::Row) {
        row.rank = st.columnText(0);
        row.title = st.columnText(1);
        // Any mark other than kLearned, including NULL, shows as "chưa".
        row.learned = st.columnText(2) == kLearned ? kLearned : u"chưa"_s;
        const QString body = st.columnText(3);
        // An empty body, when "AVA" is not attached or lacks the word, leaves the meaning empty
        // and never reaches CardBackText.
        row.meaning = body.isEmpty() ? QString() : CardBackText(body);
    }
    return row;
}

} // namespace mivo
