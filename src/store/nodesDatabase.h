#pragma once

#include "store/catalogue.h"
#include "store/mivoDatabase.h"

#include <QString>

namespace mivo {

class Dialogs;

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

    // Attaches every dictionary of the dictionary list whose file exists and
    // that is not attached yet, then Vocabulary and Learned (copying pristine
    // files from the program folder when missing). Problems are shown through
    // dialogs; an attach failure of a user file throws StoreError.
    void AttachDictionaries(Dialogs& dialogs);

    // On demand (terminal lookups that read one or two dictionaries): nothing is
    // attached up front; EnsureAttached attaches a dictionary of the list the
    // first time a lookup needs it. Off (the windows): everything is attached
    // by AttachDictionaries and EnsureAttached does nothing.
    void setAttachOnDemand(bool onDemand) { m_attachOnDemand = onDemand; }
    // With attaching on demand: attaches dictionary name when it is in the
    // dictionary list, has its file and is not attached yet. Never throws (a
    // dictionary that cannot be attached is then simply not there).
    void EnsureAttached(const QString& name);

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

    // Removes the catalogue rows of removable dictionaries whose files are gone,
    // telling the user about each one of the dictionary list; the current
    // dictionary falls back to "Auto" when its row goes. Reloads the dictionary
    // list and returns true when rows were deleted.
    bool RepairCatalogue(Dialogs& dialogs);

private:
    bool deleteCatalogueRow(const QString& name);

    QString m_currentDictionary = QStringLiteral("Auto");
    bool m_attachOnDemand = false;
};

} // namespace mivo
