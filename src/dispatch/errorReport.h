#pragma once

#include <QString>

namespace mivo {

class Dialogs;
class TNodesDatabase;

// The place an error message names: the text between "at address" and "in
// module", trimmed; empty when the message has no such parts.
QString ErrorLocation(const QString& message);

// The question shown for an error that reached the program's last handler.
QString ErrorReportText(const QString& message);

// Shows message once per location unless the user chose to ignore that
// location; "Yes" stores the choice in the dictionary store. Never throws.
void ProcessError(const QString& message, TNodesDatabase& db, Dialogs& dialogs);

} // namespace mivo
