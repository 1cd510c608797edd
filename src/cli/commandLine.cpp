// mivo-cli [--program-dir DIR] COMMAND [ARGS...]
// The program folder is DIR, else $MIVO_PROGRAM_DIR, else the folder of this
// executable when it holds dic/, else the user's folder of an installed
// program (~/.local/share/mivo).

#include "cli/commandLine.h"

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "config/mivoError.h"
#include "config/programFolder.h"
#include "config/settingsFileCheck.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

void printUsage(QTextStream& s)
{
    // Lists the commands through CommandRegistry::all, sorted by name, and flushes so the text is
    // out before the exit code is returned.
    s << "Cách dùng: mivo-cli [--program-dir THƯ_MỤC] LỆNH [THAM_SỐ...]\n\nLệnh:\n";
    for (const CommandInfo& c : CommandRegistry::all())
        s << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    s.flush();
}

void printCommandUsage(QTextStream& s, const CommandInfo& c)
{
    s << "Cách dùng: mivo-cli " << c.name << ' ' << c.usage << "\n  " << c.summary << '\n';
    s.flush();
}

const CommandInfo& findCommand(const QString& name)
{
    const CommandInfo* command = CommandRegistry::find(name);
    // The name must match exactly; the UsageError becomes exit code 2 in RunCommandLine.
    if (!command)
        throw UsageError(u"Không có lệnh "_s + ShownArgument(name));
    return *command;
}

int runHelp(CliContext& ctx)
{
    // "help" alone prints every command; "help NAME" prints one, and any further word is a
    // UsageError.
    if (ctx.args().isEmpty()) {
        printUsage(ctx.out());
        return 0;
    }
    const QString name = ctx.takeArgument(u"LỆNH"_s);
    ctx.expectNoMoreArguments();
    printCommandUsage(ctx.out(), findCommand(name));
    return 0;
}

// Registered while this file's static objects are constructed, before RunCommandLine runs.
const CommandRegistrar helpCommand({u"help"_s, u"[LỆNH]"_s,
                                    u"cách dùng chung, hoặc cách dùng của một lệnh"_s, runHelp});

} // namespace

int RunCommandLine(char* argv[])
{
    QCoreApplication::setApplicationName(u"mivo-cli"_s);

    // The arguments without the program name; argv itself stays untouched for a hand-over.
    QStringList args = QCoreApplication::arguments().mid(1);
    CliContext ctx(args);
    try {
        // Taken from anywhere before a "--", so it also works after the command name.
        const QString dir = ctx.takeOption(u"--program-dir"_s);
        if (!dir.isEmpty())
            SetProgramFolder(dir);
        // Before the start-up checks: the other program makes them itself.
        if (!ctx.args().isEmpty()) {
            // Looked up without removal. The other program gets main's argv, which still holds
            // every argument, --program-dir included.
            const CommandInfo* command = CommandRegistry::find(ctx.args().first());
            if (command && command->handOver) {
                // execv replaces this process, and any text still buffered in the stream would be
                // lost with it.
                ctx.out().flush();
                return command->handOver(argv);
            }
        }
        // These problems are printed but do not stop the command.
        if (const QString error = ProgramFolderSetupError(); !error.isEmpty())
            ctx.err() << error << Qt::endl;
        if (const QString problem = SettingsFileProblem(); !problem.isEmpty())
            ctx.err() << problem << Qt::endl;
        // --version counts only as the first argument.
        if (!ctx.args().isEmpty() && ctx.args().first() == u"--version"_s) {
            ctx.out() << "mivo-cli " << MIVO_VERSION << Qt::endl;
            return 0;
        }
        if (ctx.args().isEmpty() || ctx.args().first() == u"--help"_s ||
            ctx.args().first() == u"-h"_s) {
            printUsage(ctx.out());
            // No arguments at all is a usage mistake (exit 2); an explicit --help or -h exits with
            // 0.
            return ctx.args().isEmpty() ? 2 : 0;
        }
        const CommandInfo& command = findCommand(ctx.args().takeFirst());
        // contains checks every remaining argument, including those after a "--".
        if (ctx.args().contains(u"--help"_s) || ctx.args().contains(u"-h"_s)) {
            printCommandUsage(ctx.out(), command);
            return 0;
        }
        const int rc = command.run(ctx);
        // Notices gathered while the command attached dictionaries are printed after it, whatever
        // code it returned.
        ctx.tellPending();
        return rc;
    } catch (const UsageError& e) {
        // One line: the whole usage would bury the message.
        ctx.err() << e.message() << " (xem: mivo-cli --help)" << Qt::endl;
        return 2;
    } catch (const std::exception& e) {
        // The user's sentence here, SQLite's and the settings' own text in Mivo.log.
        ctx.tellPending();
        ctx.err() << ReportError(e) << Qt::endl;
    }
    // Exit codes: the command's own code on success, 2 for a wrong invocation and 3 for any other
    // failure.
    return 3;
}

} // namespace mivo::cli
