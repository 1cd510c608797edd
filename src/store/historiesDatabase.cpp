#include "store/historiesDatabase.h"

#include "platform/dialogs.h"
#include "platform/userName.h"
#include "store/lookup.h"
#include "store/nodeRec.h"
#include "store/nodesDatabase.h"
#include "store/wordForms.h"

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QString kLearned = u"rồi"_s;
const QString kNotLearned = u"chưa"_s;

} // namespace

qint64 THistoriesDatabase::AddHistory(const THistoryRec& rec, Dialogs& dialogs)
{
    // Exhaustive searches and grammar pages are not words to come back to.
    if (rec.title.contains(u":v"_s) || rec.dic_name == u"grammar"_s)
        return 0;

    QString maxId;
    try {
        maxId = QueryValue(u"SELECT MAX(id) FROM histories LIMIT 1"_s);
    } catch (const StoreError&) {
        dialogs.showMessage(MessageKind::Error, u"File "_s + fileName() + u" is corrupted!"_s +
                                                    u"\n\r"_s + u"Bạn vui lòng cài lại Mivo."_s);
        return 0;
    }
    const qint64 id = (maxId.isEmpty() ? 0 : maxId.toLongLong()) + 1;

    try {
        Statement st = Prepare(
            u"INSERT INTO histories (id, title, dic_name, searched_on, result,learned, note, "
            u"user) VALUES ( ?, ?, ?, current_timestamp, ?, ?, ?, ?);"_s);
        st.bindInt64(1, id)
            .bindText(2, rec.title)
            .bindText(3, rec.dic_name)
            .bindText(4, rec.result)
            .bindText(5, rec.learned)
            .bindText(6, rec.note)
            .bindText(7, CurrentUserName());
        st.step();
    } catch (...) {
        Close();
        throw;
    }
    // Closing after each insertion lets another program (or a synchronised
    // copy of the data directory) see the row at once.
    Close();
    m_position = id;
    return id;
}

QStringList THistoriesDatabase::RandomUnlearned()
{
    QStringList items;
    Statement st = Prepare(u"SELECT title  || '|' || note FROM histories WHERE learned = ? "
                           u"ORDER BY RANDOM()"_s +
                           u" LIMIT 5"_s);
    st.bindText(1, kNotLearned);
    while (st.step() == StepResult::Row)
        items.append(st.columnText(0));
    return items;
}

QStringList THistoriesDatabase::RecentWords(const QString& currentWord)
{
    QStringList titles;
    Statement st =
        Prepare(u"SELECT DISTINCT title, dic_name  FROM histories WHERE 1=1 ORDER BY id DESC"_s +
                u" LIMIT 6"_s);
    bool first = true;
    while (st.step() == StepResult::Row) {
        const QString title = st.columnText(0);
        // The newest row is usually the word on screen right now.
        if (!(first && title == currentWord))
            titles.append(title);
        first = false;
    }
    return titles;
}

void THistoriesDatabase::SetHistoryField(const QString& column, const QString& value, qint64 id)
{
    // The column name goes into the SQL text, so only the known ones pass.
    if (column != u"note"_s && column != u"learned"_s)
        throw StoreError(u"Unknown history column: "_s + column);
    Statement st = Prepare(u"UPDATE histories SET "_s + column + u"=? WHERE id=?"_s);
    st.bindText(1, value).bindInt64(2, id);
    st.step();
}

void THistoriesDatabase::MarkLearned(const QString& title)
{
    Exec(u"UPDATE histories SET learned=? WHERE title=?"_s, {kLearned, title});
}

void THistoriesDatabase::MarkUnlearned(const QString& title)
{
    Exec(u"UPDATE histories SET learned=? WHERE title=?"_s, {kNotLearned, title});
}

qint64 THistoriesDatabase::MaxHistoryId()
{
    const QString value = QueryValue(u"SELECT MAX(id) FROM histories LIMIT 1"_s);
    return value.isEmpty() ? 0 : value.toLongLong();
}

QString THistoriesDatabase::LastTitle()
{
    const qint64 maxId = MaxHistoryId();
    if (maxId == 0)
        return u""_s;
    return QueryValue(u"SELECT title FROM histories  WHERE id= "_s + QString::number(maxId) +
                      u" LIMIT 1"_s);
}

QList<THistoryRec> THistoriesDatabase::NewestRows(int limit)
{
    Statement st = Prepare(u"SELECT id, title, dic_name, searched_on, result, learned, note, user "
                           u"FROM histories ORDER BY id DESC LIMIT ?"_s);
    st.bindInt(1, limit);
    QList<THistoryRec> rows;
    while (st.step() == StepResult::Row) {
        THistoryRec r;
        r.id = st.columnInt(0);
        r.title = st.columnText(1);
        r.dic_name = st.columnText(2);
        r.searched_on = st.columnText(3);
        r.result = st.columnText(4);
        r.learned = st.columnText(5);
        r.note = st.columnText(6);
        r.user = st.columnText(7);
        rows.append(r);
    }
    return rows;
}

void THistoriesDatabase::lookUpRow(TNodesDatabase& nodes, const QString& title,
                                   const QString& dicName, TNodeRec& entry)
{
    // A fresh record: a word found nowhere gives nid 0 ("skip this row"), never
    // the leftovers of the entry shown before.
    entry = TNodeRec{};
    Lookup(nodes, title, dicName, entry);
    if (entry.title.isEmpty()) {
        // The word may be gone from the dictionary while its base form is not.
        const QString base = BaseForm(nodes, title);
        if (!base.isEmpty())
            Lookup(nodes, base, dicName, entry);
    }
}

void THistoriesDatabase::PreviousEntry(TNodesDatabase& nodes, TNodeRec& entry)
{
    if (m_position == 0)
        m_position = MaxHistoryId();
    // Rows with an empty title are passed over: stopping on one would report
    // "no earlier word" while earlier words exist.
    qint64 from = m_position;
    for (;;) {
        const QString previous = QueryValue(u"SELECT MAX(id) FROM histories WHERE  Id < "_s +
                                            QString::number(from) + u" LIMIT 1"_s);
        if (previous.isEmpty()) {
            entry.nid = -1;
            return;
        }
        from = previous.toLongLong();
        Statement st = Prepare(
            u"SELECT title, dic_name FROM histories  WHERE id= ? AND title <> '' LIMIT 1"_s);
        st.bindInt64(1, from);
        if (st.step() == StepResult::Row) {
            const QString title = st.columnText(0);
            const QString dicName = st.columnText(1);
            m_position = from;
            lookUpRow(nodes, title, dicName, entry);
            return;
        }
    }
}

void THistoriesDatabase::NextEntry(TNodesDatabase& nodes, TNodeRec& entry)
{
    if (m_position == 0)
        m_position = MaxHistoryId();
    const QString next = QueryValue(u"SELECT MIN(id) FROM histories WHERE  Id > "_s +
                                    QString::number(m_position) + u" LIMIT 1"_s);
    if (next.isEmpty()) {
        entry.nid = -1;
        return;
    }
    const qint64 id = next.toLongLong();
    Statement st = Prepare(u"SELECT title, dic_name FROM histories  WHERE id= ? LIMIT 1"_s);
    st.bindInt64(1, id);
    if (st.step() != StepResult::Row) {
        entry.nid = -1;
        return;
    }
    const QString title = st.columnText(0);
    const QString dicName = st.columnText(1);
    m_position = id;
    lookUpRow(nodes, title, dicName, entry);
}

} // namespace mivo
