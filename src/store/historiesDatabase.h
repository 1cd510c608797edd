#pragma once

#include "config/notice.h"
#include "store/mivoDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mivo {

class TNodesDatabase;
struct TNodeRec;

// One row of histories. Callers fill title, dic_name, result, learned and
// note; the store supplies id, searched_on and user.
struct THistoryRec
{
    qint32 id = 0;
    QString title{};
    QString dic_name{};
    QString searched_on{};
    QString result{};
    QString learned{}; // "chưa" or "rồi"
    QString note{};
    QString user{};
};

// What writing a history row gave: the row's id (0 when nothing was written)
// and what the user should hear of (a renewed file, a failed write).
struct HistoryWrite
{
    qint64 id = 0;
    Notices notices{};
};

// The history store: a connection on dic/history.dat (table histories). It is
// closed after every insertion and reopened by the next statement (cheaply:
// the file's derived key is known after the first open, see DerivedKeyCache).
class THistoriesDatabase : public TMivoDatabase
{
public:
    // Appends a lookup with id MAX(id) + 1 and returns that id, which becomes
    // the history position. Exhaustive-search requests (title holding ":v") and
    // grammar pages are not recorded: 0. Never throws: a history file that
    // cannot be read is renewed first (RenewIfUnreadable); a row that cannot be
    // written (read-only folder, full disk) gives 0, goes to the log, and
    // comes with a notice once until a row is written again. The store is
    // closed after the insert.
    HistoryWrite AddHistory(const THistoryRec& rec);
    // AddHistory for a unit the grammar reader showed: recorded whatever its
    // dictionary, so the units read show in the history browser.
    HistoryWrite AddGrammarHistory(const THistoryRec& rec);

    // A missing, empty or unreadable (damaged, keyed otherwise) history file is
    // renamed to history.dat.damaged-<time> (never deleted) and replaced by the
    // pristine one of the program folder, or a new empty one; notices says
    // which. When no new file can be written (a full disk) the old one is put
    // back. True when the store reads now; false, without a notice, when it
    // cannot be read for other reasons (busy) or cannot be set aside
    // (read-only folder).
    bool RenewIfUnreadable(Notices& notices);

    // Up to five random not-learned rows as title + "|" + note.
    QStringList RandomUnlearned();
    // Titles of the six newest distinct (title, dic_name) rows, newest first;
    // the first is left out when it is currentWord (the word being looked up).
    QStringList RecentWords(const QString& currentWord);

    // Sets column note or learned of row id. Any other column throws StoreError.
    void SetHistoryField(const QString& column, const QString& value, qint64 id);

    // Every row of that title, whatever its dictionary, becomes "rồi" / "chưa".
    void MarkLearned(const QString& title);
    void MarkUnlearned(const QString& title);

    // 0 when the table is empty.
    qint64 MaxHistoryId();
    // Title of the newest row; empty when the table is empty.
    QString LastTitle();

    // The newest rows, newest first, at most limit (a terminal listing).
    QList<THistoryRec> NewestRows(int limit);

    // Move the history position to the row before / after it and look that
    // row's word up in its dictionary (or the word's base form when the word
    // itself is gone). entry.nid is -1 when there is no such row; the position
    // then stays. PreviousEntry passes over rows with an empty title,
    // NextEntry does not.
    void PreviousEntry(TNodesDatabase& nodes, TNodeRec& entry);
    void NextEntry(TNodesDatabase& nodes, TNodeRec& entry);

    // Id of the row last added or visited; 0 before any in this run.
    qint64 historyPosition() const { return m_position; }
    void setHistoryPosition(qint64 position) { m_position = position; }

private:
    bool renewFile(Notices& notices);
    void reportWriteFailure(Notices& notices, const StoreError& error);
    qint64 insertRow(const THistoryRec& rec, Notices& notices);
    void lookUpRow(TNodesDatabase& nodes, const QString& title, const QString& dicName,
                   TNodeRec& entry);

    qint64 m_position = 0;
    bool m_writeFailureReported = false;
};

} // namespace mivo
