/*
 * Leaves one debug message in category mivo.config.registry and does nothing else.
 */
#include "config/registry.h"

#include <QLoggingCategory>

namespace mivo {

namespace {
Q_LOGGING_CATEGORY(lcRegistry, "mivo.config.registry")
}

void EnsureBrowserEmulation()
{
    qCDebug(lcRegistry) << "browser emulation: nothing to select for the embedded browser";
}

} // namespace mivo
