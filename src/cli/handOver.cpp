// mivo-cli lists the commands other programs run and hands them over (see
// cli/handedCommands.h).

#include "cli/handedCommands.h"

namespace mivo::cli {
namespace {

const bool registered = [] {
    for (const QString& name : HandedCommandNames()) {
        CommandInfo command = HandedCommand(name);
        command.handOver = [program = HandingProgram(name)](char* argv[]) {
            return HandOver(program, argv);
        };
        CommandRegistry::add(std::move(command));
    }
    return true;
}();

} // namespace
} // namespace mivo::cli
