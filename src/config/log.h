#pragma once

#include <QString>

namespace mivo {

// Appends "yyyy-MM-dd hh:mm:ss: message" as one line to ProgramFolder() +
// "Mivo.log". A log past 1 MiB is renamed "Mivo.log.1" first (replacing the
// older one), so it never grows without bound. Failures are swallowed: the
// log must never break the caller.
void WriteLog(const QString& message);

} // namespace mivo
