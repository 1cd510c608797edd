#pragma once

#include <QString>

namespace mivo {

class TNodesDatabase;

// An installed program gives each user links to the shipped dictionaries
// (config/userFolder.h) but its own catalogue, copied once. At each start
// the catalogue follows the package, quietly (Mivo.log only):
//   - a shipped dictionary linked into user/dic without a catalogue row (a
//     package added it) gets the package's row (built-in flag, visibility,
//     count), after the user's last place, within the dictionary limit;
//   - a row whose file is gone for good loses its row: a shipped dictionary
//     the user deleted (still named in shipped.txt, no file), or one the
//     package dropped (its link into shared dangles; the link goes too).
// Other rows of missing files stay (a user's file may come back). Does
// nothing when user/dic is not where the dictionaries are read (a moved data
// folder). Returns how many rows were added or removed; throws StoreError
// when the catalogue cannot be written.
int SyncShippedDictionaries(TNodesDatabase& db, const QString& shared, const QString& user);

} // namespace mivo
