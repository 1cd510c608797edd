#pragma once

#include <QString>

namespace mivo {

// Appends "yyyy-MM-dd hh:mm:ss: message" as one line to ProgramFolder() +
// "Mivo.log". Failures are swallowed: the log must never break the caller.
void WriteLog(const QString& message);

} // namespace mivo
