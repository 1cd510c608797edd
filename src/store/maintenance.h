#pragma once

#include "config/notice.h"
#include "store/catalogue.h"
#include "store/nodeRec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mivo {

class TNodesDatabase;

// The write side of the dictionary store. Names are bound or quoted as schema
// identifiers, never spliced into SQL as text. Statement errors propagate as
// StoreError unless a function says otherwise.

// ---- Entries -------------------------------------------------------------

// Inserts rec into dictionary rec.dic_name ("Cá nhân" stores original; other
// dictionaries antonyms, synonyms, related, picture and link_id). A nid of 0
// takes MaxNid + 1. Returns the last inserted row id.
qint64 AddWord(TNodesDatabase& db, const TNodeRec& rec);

// Sets body, phonetic, dict, original and the change time of every row of
// rec.dic_name titled rec.title.
void UpdateWord(TNodesDatabase& db, const TNodeRec& rec);

// True when dictionary name has a row with that title and dict value.
bool HasHeadwordInCategory(TNodesDatabase& db, const QString& title, const QString& name,
                           const QString& dict);

// The largest nid of dictionary name, 0 when it has no rows.
int MaxNid(TNodesDatabase& db, const QString& name);

// Sets one column of a song (karaoke.nodes). Only the columns the song browsers
// write are accepted ("favourite"); any other throws StoreError.
void SetSongField(TNodesDatabase& db, const QString& column, const QString& value, int nid);

// ---- Catalogue (table dicts) ------------------------------------------------

bool CatalogueHas(TNodesDatabase& db, const QString& name);
// 0 and nothing written when the name is in the catalogue; otherwise inserts
// did, name, built_in 0, num 0, visible, ord = did and returns the row id.
qint64 AddCatalogueEntry(TNodesDatabase& db, const TDictRec& rec);
qint16 MaxDid(TNodesDatabase& db);      // 0 when empty; new rows take + 1
qint16 MaxConfigId(TNodesDatabase& db); // 0 when empty
// Error locations the user chose to ignore: config rows named "errorMsg".
bool IsErrorIgnored(TNodesDatabase& db, const QString& location);
// Adds the row (id = MaxConfigId + 1, "errorMsg", location); throws StoreError.
void IgnoreError(TNodesDatabase& db, const QString& location);
QString TotalEntries(TNodesDatabase& db); // SUM(num) as text, "" when empty
// Rows of dictionary name; throws StoreError when it has no nodes table.
int CountEntries(TNodesDatabase& db, const QString& name);
void SetEntryCount(TNodesDatabase& db, const QString& name, int count);
// ord := position in names (0-based).
void SaveOrder(TNodesDatabase& db, const QStringList& names);
void ToggleVisible(TNodesDatabase& db, const QString& name);
void ShowDictionary(TNodesDatabase& db, const QString& name);
// True unless the row says visible 1 (so also for an unknown name).
bool IsHidden(TNodesDatabase& db, const QString& name);

// What a change to the dictionary list gave: done or not, and what to tell
// (a refusal, or a note on success).
struct DictionaryChange
{
    bool done = false;
    std::optional<Notice> notice{};

    static DictionaryChange Done() { return {.done = true}; }
    static DictionaryChange Refused(const Notice& why) { return {.done = false, .notice = why}; }
};

// Deletes a hidden, removable dictionary: its file (detached first when
// attached) and then its row; only the row when the file is already gone.
// Refuses "Cá nhân", built-in and visible dictionaries with a notice. Not
// done, without a notice, when the file cannot be detached or deleted; the
// row then stays.
DictionaryChange DeleteDictionary(TNodesDatabase& db, const QString& name);

// One row of the dictionary manager's list: the caption and the cells ord + 1,
// name, num ("---" for 0), "O"/"x" visible, file date "yyyy-MM-dd" (empty when
// there is no file), "O" for the current dictionary.
struct ManagerRow
{
    QString name;
    QStringList cells;
};

// Catalogue rows in ord order; the karaoke row only when its file exists.
QList<ManagerRow> FillManagerList(TNodesDatabase& db);

// ---- Adding dictionary files --------------------------------------------------

// What the user is told when limit dictionaries are in use already.
QString DictionaryLimitMessage(int limit);

// The notice to give when the dictionary list holds DictionaryLimit
// (catalogue.h) entries or more; nothing below the limit.
std::optional<Notice> DictionaryLimitReached(TNodesDatabase& db);

// Attaches DictFileName(name) under name, within the dictionary limit. A file
// that is not a dictionary readable with the program's key (SQLite code 26) is
// deleted and reported. Not done on every failure.
DictionaryChange AttachNewDictionary(TNodesDatabase& db, const QString& name);

// Done when path can be attached (under its file name) and detached again;
// within the dictionary limit (a notice beyond it); no notice on other
// failures.
DictionaryChange ProbeDictionaryFile(TNodesDatabase& db, const QString& path);

// Adds the dictionary file at path: dic/ of the data directory receives a
// copy (an existing file of that name only with replaceExisting: else the
// refusal DictionaryFileExists is the question to ask before calling again),
// the catalogue a visible row with its entry count. Refused with a notice: a
// name with quotes or a reserved name, more than the dictionary limit, a file
// that is no dictionary readable with the program's key (checked before
// anything is copied, so a good file is never replaced by a bad one). A name
// already in the catalogue is made visible (done, with a notice saying so).
// Done when the dictionary is in the list afterwards.
DictionaryChange AddDictionaryFile(TNodesDatabase& db, const QString& path,
                                   bool replaceExisting = false);

} // namespace mivo
