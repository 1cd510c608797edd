#pragma once

#include <QString>

namespace mivo {

// Path of the local socket the running `mivo` listens on: "instance" in
// InstanceRuntimeFolder(), one per user and program folder, inside a folder
// only this user can enter. The hook helper and a second start of `mivo`
// connect to it and send one command caption per line. Empty when the user
// has no private runtime folder (see runtimeFolder.h).
QString InstanceSocketName();

} // namespace mivo
