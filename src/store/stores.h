#pragma once

#include "config/notice.h"
#include "store/historiesDatabase.h"
#include "store/nodesDatabase.h"
#include "store/soundDatabase.h"

#include <functional>
#include <optional>

namespace mivo {

// What opening the stores gave: whether the program can go on, and what the
// user should hear of either way.
struct OpenReport
{
    bool ok = false; // false: the program must stop
    Notices notices{};
};

// The program's keyed connections and the sequence that opens, reopens and
// closes them. One instance lives as long as the main window. The offline
// sound store opens in OpenStores when its file exists, the drill program's
// current lesson when that program is installed.
class Stores
{
public:
    Stores() = default;
    ~Stores();
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    TNodesDatabase& nodes() { return m_nodes; }
    THistoriesDatabase& histories() { return m_histories; }
    // The offline sound store (mivo_us.snd in the program folder).
    TSoundDatabase& sounds() { return m_sounds; }
    // True when the sound store's file existed when it was (re)opened.
    bool soundsAvailable() const { return m_soundsAvailable; }

    // Opens the sound store on SoundFileName("us") when that file exists (after
    // start-up: once a download has put it in place); sets soundsAvailable().
    // Never throws. With connect = false the connection opens with the first
    // statement (one-shot terminal commands skip the key derivation).
    bool OpenSoundStore(bool connect = true);

    // Whether word (NormalizeQuery applied) is in the drill program's current
    // lesson; false while that program is not installed. The lesson stays open
    // between calls and is opened again only when the current lesson changed.
    bool InPravoLesson(const QString& word);
    // The same test for the many words of one page: the program and its
    // current lesson are looked up once, here, not for every word. Valid until
    // the next call of either.
    std::function<bool(const QString&)> PravoLessonTest();

    enum class Attach
    {
        All,      // every dictionary and user file at once (the windows)
        OnDemand, // each dictionary when a lookup first needs it; the history
                  // store opens with its first statement (terminal lookups)
    };

    // Start-up: data directory checks, open history and dictionary stores, scan
    // and load the catalogue, attach the dictionaries. ok is false when the
    // program must stop (the notices say why). Throws StoreError when the main
    // store cannot be read at all.
    OpenReport OpenStores(Attach attach = Attach::All);

    // The installed package's shared data the catalogue follows at each
    // start (SyncShippedDictionaries); InstalledSharedFolder() unless set.
    void setPackageFolder(const QString& shared) { m_packageFolder = shared; }

    // After the data directory moved: close both stores and open them on the
    // new data directory, then reload and reattach; returns what to tell.
    // Throws StoreError.
    Notices ReopenStores();

    // At exit: detach everything, close both stores. Never throws.
    void CloseStores();

private:
    bool openCurrentLesson();
    void openKeyed(TMivoDatabase& store);
    void registerFullText();
    // Scan, load the dictionary list, attach (errors ignored).
    void loadAndAttach(Notices& notices);

    TNodesDatabase m_nodes;
    THistoriesDatabase m_histories;
    TSoundDatabase m_sounds;
    bool m_soundsAvailable = false;
    TSoundDatabase m_lesson; // the drill program's current lesson (nodes: id, title)
    std::optional<QString> m_packageFolder;
};

} // namespace mivo
