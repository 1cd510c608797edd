#pragma once

#include "store/catalogue.h"
#include "store/nodeRec.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mivo {

class Dialogs;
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

// Deletes a hidden, removable dictionary: its file (detached first when
// attached) and then its row; only the row when the file is already gone.
// Refuses "Cá nhân", built-in and visible dictionaries with a message. False
// without a message when the file cannot be detached or deleted; the row then
// stays.
bool DeleteDictionary(TNodesDatabase& db, const QString& name, Dialogs& dialogs);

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

// True, after telling the user, when the dictionary list holds DictionaryLimit
// (catalogue.h) entries or more.
bool DictionaryLimitReached(TNodesDatabase& db, Dialogs& dialogs);

// Attaches DictFileName(name) under name, within the dictionary limit. A file
// that is not a dictionary readable with the program's key (SQLite code 26) is
// reported in an error box and deleted. False on every failure.
bool AttachNewDictionary(TNodesDatabase& db, const QString& name, Dialogs& dialogs);

// True when path can be attached (under its file name) and detached again;
// within the dictionary limit (message and false beyond it); no message on
// other failures.
bool ProbeDictionaryFile(TNodesDatabase& db, const QString& path, Dialogs& dialogs);

// Adds the dictionary file at path: dic/ of the data directory receives a
// copy (an existing file of that name only after the user agrees), the
// catalogue a visible row with its entry count. Refused with a message: a
// name with quotes or a reserved name, more than the dictionary limit, a file
// that is no dictionary readable with the program's key (checked before
// anything is copied, so a good file is never replaced by a bad one). A name
// already in the catalogue is made visible. True when the dictionary is in
// the list afterwards.
bool AddDictionaryFile(TNodesDatabase& db, const QString& path, Dialogs& dialogs);

} // namespace mivo
