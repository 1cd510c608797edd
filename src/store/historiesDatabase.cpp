#include "store/historiesDatabase.h"

#include "config/log.h"
#include "platform/userName.h"
#include "store/dictPaths.h"
#include "store/lookup.h"
#include "store/nodeRec.h"
#include "store/nodesDatabase.h"
#include "store/storeFiles.h"
#include "store/wordForms.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QString kLearned = u"rồi"_s;
const QString kNotLearned = u"chưa"_s;
const QString kMaxIdQuery = u"SELECT MAX(id) FROM histories LIMIT 1"_s;

// Whether a failed read says the file is no readable history (no table
// histories, damaged, keyed otherwise; SQLCipher reports a page it cannot
// decrypt as "out of memory"), rather than a passing state of the file or the
// disk that a renamed file would not mend.
bool unreadableFile(const StoreError& error, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return true;
    switch (error.code()) {
    case 3:  // SQLITE_PERM
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
    case 8:  // SQLITE_READONLY
    case 9:  // SQLITE_INTERRUPT
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
        return false;
    default:
        return true;
    }
}

QString asidePath(const QString& path)
{
    const QString base =
        path + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-hhmmss"_s);
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + u'-' + QString::number(n);
    return candidate;
}

} // namespace

bool THistoriesDatabase::RenewIfUnreadable(Notices& notices)
{
    try {
        QueryValue(kMaxIdQuery);
        return true;
    } catch (const StoreError& e) {
        WriteLog(u"History store unreadable ("_s + fileName() + u"): "_s + e.message());
        Close();
        if (!unreadableFile(e, fileName()))
            return false;
    }
    return renewFile(notices);
}

bool THistoriesDatabase::renewFile(Notices& notices)
{
    const QString path = fileName();
    QString aside;
    if (QFileInfo::exists(path)) {
        aside = asidePath(path);
        if (!QFile::rename(path, aside)) {
            WriteLog(u"History file could not be set aside: "_s + path);
            return false;
        }
    }
    const auto readable = [this] {
        try {
            QueryValue(kMaxIdQuery);
            return true;
        } catch (const StoreError& e) {
            WriteLog(u"New history file unreadable: "_s + e.message());
            Close();
            return false;
        }
    };
    // What stands at path now is a copy of ours, free to replace.
    const QString pristine = PristineFileName(u"history.dat"_s);
    bool renewed = false;
    if (QFileInfo(pristine).isFile() && QFileInfo(pristine).size() > 0 &&
        QFileInfo(pristine).absoluteFilePath() != QFileInfo(path).absoluteFilePath() &&
        QFile::copy(pristine, path)) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner |
                                        QFileDevice::ReadOwner);
        renewed = readable();
        if (!renewed)
            QFile::remove(path);
    }
    if (!renewed) {
        try {
            CreateHistoryFile(path, key());
            renewed = readable();
        } catch (const StoreError& e) {
            WriteLog(u"No new history file: "_s + e.message());
        }
    }
    // Without a new file the old one goes back: a start without any history
    // file would stop the program.
    if (!renewed && !aside.isEmpty()) {
        QFile::remove(path);
        QFile::rename(aside, path);
    }
    if (renewed)
        WriteLog(u"History file renewed: "_s + path +
                 (aside.isEmpty() ? QString() : u", old file "_s + aside));
    if (!renewed)
        notices.append({.kind = NoticeKind::HistoryNotRenewed});
    else if (aside.isEmpty())
        notices.append({.kind = NoticeKind::HistoryCreated});
    else
        notices.append(
            {.kind = NoticeKind::HistoryRenewed, .subject = QFileInfo(aside).fileName()});
    if (!renewed)
        m_writeFailureReported = true;
    return renewed;
}

void THistoriesDatabase::reportWriteFailure(Notices& notices, const StoreError& error)
{
    WriteLog(u"History row not written ("_s + fileName() + u"): "_s + error.message());
    if (m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    notices.append({.kind = NoticeKind::HistoryNotWritten, .number = error.code()});
}

HistoryWrite THistoriesDatabase::AddHistory(const THistoryRec& rec)
{
    // Exhaustive searches and grammar pages are not words to come back to.
    if (rec.title.contains(u":v"_s) || rec.dic_name == u"grammar"_s)
        return {};
    HistoryWrite write;
    write.id = insertRow(rec, write.notices);
    return write;
}

HistoryWrite THistoriesDatabase::AddGrammarHistory(const THistoryRec& rec)
{
    HistoryWrite write;
    write.id = insertRow(rec, write.notices);
    return write;
}

qint64 THistoriesDatabase::insertRow(const THistoryRec& rec, Notices& notices)
{
    QString maxId;
    try {
        maxId = QueryValue(kMaxIdQuery);
    } catch (const StoreError& e) {
        Close();
        // After a reported failure the file is not renamed again at every lookup.
        const bool renewed =
            !m_writeFailureReported && unreadableFile(e, fileName()) && renewFile(notices);
        if (!renewed) {
            reportWriteFailure(notices, e);
            return 0;
        }
        try {
            maxId = QueryValue(kMaxIdQuery);
        } catch (const StoreError& again) {
            Close();
            reportWriteFailure(notices, again);
            return 0;
        }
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
    } catch (const StoreError& e) {
        Close();
        reportWriteFailure(notices, e);
        return 0;
    }
    // Closing after each insertion lets another program (or a synchronised
    // copy of the data directory) see the row at once.
    Close();
    m_writeFailureReported = false;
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
