#pragma once

#include <QString>

namespace mivo {

// The switches -k, -a, -e and -h: start the drill program `pravo` of the
// program folder with that one argument. Returns the exit code of mivh:
// 0 started, 1 pravo missing or not startable (a message on stderr).
int LaunchDrillProgram(const QString& option);

bool IsDrillOption(const QString& argument);

} // namespace mivo
