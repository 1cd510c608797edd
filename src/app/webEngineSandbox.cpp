/*
 * Decides from the effective user and the environment whether the web engine sandbox must be
 * switched off, and sets the variable that does so.
 */
#include "webEngineSandbox.h"

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo {

bool NeedsSandboxOff(uid_t effectiveUser, const QProcessEnvironment& environment)
{
    if (effectiveUser != 0)
        return false;
    if (!environment.value(u"QTWEBENGINE_DISABLE_SANDBOX"_s).isEmpty())
        return false;
    // A substring match, so --no-sandbox anywhere among other flags counts.
    return !environment.value(u"QTWEBENGINE_CHROMIUM_FLAGS"_s).contains(u"--no-sandbox"_s);
}

bool SwitchSandboxOffForRoot()
{
    if (!NeedsSandboxOff(geteuid(), QProcessEnvironment::systemEnvironment()))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}

} // namespace mivo
