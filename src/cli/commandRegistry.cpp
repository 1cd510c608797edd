/*
 * Keeps one process-wide list of commands, filled by CommandRegistrar objects during static
 * initialisation. The function-local static exists before the first add, whatever order the files'
 * registrations run in.
 */
#include "cli/commandRegistry.h"

#include <algorithm>

namespace mivo::cli {

namespace {

QList<CommandInfo>& commands()
{
    static QList<CommandInfo> list;
    return list;
}

} // namespace

void CommandRegistry::add(CommandInfo command)
{
    commands().append(std::move(command));
}

QList<CommandInfo> CommandRegistry::all()
{
    // Sorts a copy, so the registration order used by find stays unchanged.
    QList<CommandInfo> list = commands();
    std::sort(list.begin(), list.end(),
              [](const CommandInfo& a, const CommandInfo& b) { return a.name < b.name; });
    return list;
}

const CommandInfo* CommandRegistry::find(const QString& name)
{
    for (const CommandInfo& c : commands()) {
        // With duplicate names, the first one registered wins.
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

} // namespace mivo::cli
