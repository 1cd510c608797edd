#pragma once

#include "cli/consoleDialogs.h"
#include "config/mivoError.h"
#include "store/stores.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

namespace mivo::cli {

// Thrown by a command for a wrong invocation; main prints it with the usage.
// The message is Vietnamese and meant for the user as it is.
class UsageError : public MivoError
{
public:
    explicit UsageError(const QString& message) : MivoError(message, message) {}
};

// An argument as a message may repeat it: at most 60 characters, a longer one
// cut with its length.
QString ShownArgument(const QString& text);

// What a subcommand gets: its own arguments, the output streams and, on
// request, the program's stores opened on the selected program folder.
class CliContext
{
public:
    explicit CliContext(QStringList args);
    ~CliContext();

    QStringList& args() { return m_args; }
    QTextStream& out() { return m_out; }
    QTextStream& err() { return m_err; }
    Dialogs& dialogs() { return m_dialogs; }
    // What the stores reported, on standard error.
    void tell(const Notices& notices);
    // What attaching dictionaries on demand found during the command.
    void tellPending();

    // Options are looked for before a "--" only.
    // Removes "--name VALUE" from the arguments and returns VALUE (or
    // fallback); UsageError when VALUE is missing or empty.
    QString takeOption(const QString& name, const QString& fallback = QString());
    // Removes "--name" and returns whether it was there.
    bool takeFlag(const QString& name);
    // The next positional argument; UsageError naming what when missing, and
    // for an unknown option ("-x") unless a "--" came before it.
    QString takeArgument(const QString& what);
    // UsageError when arguments are left over.
    void expectNoMoreArguments();

    // The dictionary named by --dict (removed from the arguments), else the
    // current one, else "Auto"; UsageError when it is not usable.
    QString chosenDictionary();

    // Opens the stores once (start-up checks, catalogue, attachments); the
    // first call decides how dictionaries are attached. Throws MivoError
    // when the program folder holds no usable data.
    Stores& stores(Stores::Attach attach = Stores::Attach::All);

private:
    qsizetype optionsEnd() const;

    QStringList m_args;
    bool m_literal = false;
    QTextStream m_out;
    QTextStream m_err;
    ConsoleDialogs m_dialogs;
    std::unique_ptr<Stores> m_stores;
};

} // namespace mivo::cli
