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
    // Set for a command another program runs: called instead of run, before
    // the start-up checks, with main's argv; it replaces this process and
    // returns only when it could not (the exit code then).
    std::function<int(char* argv[])> handOver = {};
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
    // The texts of one command with its work.
    CommandRegistrar(CommandInfo texts, std::function<int(CliContext&)> run)
    {
        texts.run = std::move(run);
        CommandRegistry::add(std::move(texts));
    }
};

} // namespace mivo::cli
