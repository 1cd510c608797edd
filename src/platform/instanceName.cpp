/*
 * Socket path inside the user's private runtime folder; empty, never a guessed path, when that
 * folder is not available.
 */
#include "platform/instanceName.h"

#include "platform/runtimeFolder.h"

using namespace Qt::StringLiterals;

namespace mivo {

QString InstanceSocketName()
{
    const QString folder = InstanceRuntimeFolder();
    return folder.isEmpty() ? QString() : folder + u"/instance"_s;
}

} // namespace mivo
