#pragma once

#include <QString>

namespace mivo {

class TNodesDatabase;

// The place an error message names: the text between "at address" and "in
// module", trimmed; empty when the message has no such parts.
QString ErrorLocation(const QString& message);

// The question shown for an error that reached the program's last handler.
QString ErrorReportText(const QString& message);

// Logs an error that reached the program's last handler; true unless the user
// chose to ignore its location, so that the caller asks ErrorReportText.
// Never throws.
bool ErrorWantsReport(const QString& message, TNodesDatabase& db);

// The answer "Yes" to that question: errors at message's location stay
// silent from now on, in later runs too. Never throws.
void IgnoreErrorAt(const QString& message, TNodesDatabase& db);

} // namespace mivo
