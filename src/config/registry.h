#pragma once

namespace mivo {

// Kept for the start-up flow of the main window. The embedded browser here has
// no emulation mode to select, so this only leaves a debug trace (logging
// category "mivo.config.registry"), never a line in Mivo.log.
void EnsureBrowserEmulation();

} // namespace mivo
