#pragma once

#include "store/historiesDatabase.h"
#include "store/nodesDatabase.h"

namespace mivo {

class Dialogs;

// The program's keyed connections and the sequence that opens, reopens and
// closes them. One instance lives as long as the main window. The sound store
// and the drill program's store are not part of it yet: they join as members
// opened in OpenStores right after the two stores here (see there).
class Stores
{
public:
    Stores() = default;
    ~Stores();
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    TNodesDatabase& nodes() { return m_nodes; }
    THistoriesDatabase& histories() { return m_histories; }

    enum class Attach
    {
        All,      // every dictionary and user file at once (the windows)
        OnDemand, // each dictionary when a lookup first needs it; the history
                  // store opens with its first statement (terminal lookups)
    };

    // Start-up: data directory checks, open history and dictionary stores, scan
    // and load the catalogue, attach the dictionaries. False when the program
    // must stop (a message has been shown). Throws StoreError when the main
    // store cannot be read at all.
    bool OpenStores(Dialogs& dialogs, Attach attach = Attach::All);

    // After the data directory moved: close both stores and open them on the
    // new data directory, then reload and reattach. Throws StoreError.
    void ReopenStores(Dialogs& dialogs);

    // At exit: detach everything, close both stores. Never throws.
    void CloseStores();

private:
    void openKeyed(TMivoDatabase& store);
    void registerFullText();
    // Scan, load the dictionary list, attach (errors ignored).
    void loadAndAttach(Dialogs& dialogs);

    TNodesDatabase m_nodes;
    THistoriesDatabase m_histories;
};

} // namespace mivo
