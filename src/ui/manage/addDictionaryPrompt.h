#pragma once

#include <QString>

namespace mivo {

class Dialogs;
class TNodesDatabase;

// Adds the dictionary file at path (AddDictionaryFile), asking the user
// before a dictionary file of the same name is replaced, and shows what came
// of it. True when the dictionary is in the list afterwards. Throws what the
// store throws.
bool AddDictionaryWithQuestion(TNodesDatabase& db, const QString& path, Dialogs& dialogs);

} // namespace mivo
