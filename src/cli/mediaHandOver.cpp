// mivo-cli lists the sound, voice and translation commands and hands them to
// mivo-cli-media (see cli/mediaCommands.h).

#include "cli/mediaCommands.h"

namespace mivo::cli {
namespace {

const bool registered = [] {
    for (const QString& name : MediaCommandNames()) {
        CommandInfo command = MediaCommand(name);
        command.handOver = HandOverToMediaProgram;
        CommandRegistry::add(std::move(command));
    }
    return true;
}();

} // namespace
} // namespace mivo::cli
