#pragma once

#include "config/dictionaryNames.h"
#include "config/notice.h"
#include "store/catalogue.h"
#include "store/mivoDatabase.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace mivo {

// What RepairCatalogue did: whether the list changed, and what to tell.
struct CatalogueRepair
{
    bool changed = false;
    Notices notices{};
};

// The dictionary store: a connection on dic/mivo.dic (catalogue table dicts and
// key/value table config) with every installed dictionary attached under its
// name, plus the user files attached as Vocabulary and Learned.
class TNodesDatabase : public TMivoDatabase
{
public:
    // Visible catalogue rows in ord order, at most kDictionaryLimit; the row
    // "Auto" never, the row "karaoke" only when its file exists.
    TDictTotal LoadCatalogue();

    // True when a schema of that (trimmed) name is attached.
    bool IsAttached(const QString& name);

    // The dictionary list for this run, after ScanDicFolder: registers the
    // dictionary files of dic/ that have no catalogue row
    // (RegisterReturnedDictionaries), loads the catalogue, and leaves the rows
    // whose files are missing out of the list (telling the user once per file
    // and run). Catalogue rows are never deleted here: a file that comes back
    // is used again in its place, with its visibility. Returns what to tell.
    Notices LoadDictionaryList();

    // Gives a catalogue row (visible, after the last place) to each scanned
    // dictionary file without one that reads as a dictionary and was last
    // written more than kSettledFileSeconds ago (an import publishes its file
    // just before its row). Within the dictionary limit; returns how many.
    int RegisterReturnedDictionaries();
    static constexpr qint64 kSettledFileSeconds = 30;

    // Attaches every dictionary of the dictionary list whose file exists and
    // that is not attached yet, then Vocabulary and Learned (copying pristine
    // files from the program folder when missing). A dictionary that cannot be
    // attached or read is left out of the list with one notice naming it
    // (again only once the file changes); the others are attached. Returns
    // the notices; an attach failure of a user file throws StoreError.
    Notices AttachDictionaries();

    // On demand (terminal lookups that read one or two dictionaries): nothing is
    // attached up front; EnsureAttached attaches a dictionary of the list the
    // first time a lookup needs it. Off (the windows): everything is attached
    // by AttachDictionaries and EnsureAttached attaches nothing. A damaged
    // dictionary found on demand waits in TakeNotices.
    void setAttachOnDemand(bool onDemand) { m_attachOnDemand = onDemand; }
    // What attaching found since the last call (a damaged dictionary, a
    // missing file), for the caller to tell; empties the list.
    Notices TakeNotices();
    // With attaching on demand: attaches dictionary name when it is in the
    // dictionary list, has its file and is not attached yet. False when name
    // cannot be read now: found damaged (then left out of the list, with one
    // notice), or, on demand, not attached. Never throws.
    bool EnsureAttached(const QString& name);

    // Detaches every schema but main, then closes the store (also on failure).
    void DetachAll();

    // The value of config 'dic'; empty when that row is absent.
    QString CurrentDictionary();
    // Writes config 'dic' (never inserts the row) and the in-memory copy.
    void SetCurrentDictionary(const QString& name);
    // The in-memory current dictionary, "Auto" until SetCurrentDictionary.
    QString currentDictionaryHeld() const { return m_currentDictionary; }

    // False for "Cá nhân" and for a catalogue row with built_in 1.
    bool IsRemovable(const QString& name);

    // Leaves the dictionaries whose files are gone out of the dictionary list
    // (one notice per file and run; the catalogue rows stay) and falls back to
    // "Auto" when the current dictionary cannot be read.
    CatalogueRepair RepairCatalogue();

private:
    // Attaches path as name and reads its schema; a file that fails is
    // detached again, left out of the list and reported (once per file state).
    bool attachChecked(const QString& path, const QString& name);
    bool dropMissingFromList();

    QString m_currentDictionary = kAuto;
    bool m_attachOnDemand = false;
    Notices m_notices;
    QSet<QString> m_reportedMissing;
    // Dictionaries found damaged, with the size and time of the file then.
    QHash<QString, QString> m_unreadable;
};

} // namespace mivo
