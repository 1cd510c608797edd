#pragma once

#include <QString>

namespace mivo {

// Name of the local socket the running `mivo` listens on: one per user and
// program folder, so two installations (or test folders) never answer for
// each other. The hook helper and a second start of `mivo` connect to it and
// send one command caption per line.
QString InstanceSocketName();

} // namespace mivo
