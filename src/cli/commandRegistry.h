#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace mivo::cli {

class CliContext;

struct CommandInfo
{
    QString name;
    QString usage;   // arguments after the name, e.g. "WORD [--dict NAME]"
    QString summary; // one line for the help text
    std::function<int(CliContext&)> run;
};

// Subcommands register themselves from their own source file, so adding one
// touches only that file and the CMake source list.
class CommandRegistry
{
public:
    static void add(CommandInfo command);
    // Sorted by name.
    static QList<CommandInfo> all();
    static const CommandInfo* find(const QString& name);
};

struct CommandRegistrar
{
    explicit CommandRegistrar(CommandInfo command) { CommandRegistry::add(std::move(command)); }
};

} // namespace mivo::cli
