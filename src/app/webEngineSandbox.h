#pragma once

#include <QProcessEnvironment>

#include <sys/types.h>

namespace mivo {

// Chromium's sandbox cannot start for root: its zygote stops the program at
// the first page. True when the program runs as root and the user has not
// already switched the sandbox off (QTWEBENGINE_DISABLE_SANDBOX, or
// --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS).
bool NeedsSandboxOff(uid_t effectiveUser, const QProcessEnvironment& environment);

// Before the QApplication: switches the web engine's sandbox off when
// NeedsSandboxOff holds for this process. Returns whether it did.
bool SwitchSandboxOffForRoot();

} // namespace mivo
