#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace mivo {

class VendorService;
struct WebHosts;

// "/" + one key typed into the input box: open a site or start a desktop
// program. Programs are found by name on PATH, the first of a short list that
// is installed, and started with an argument list (never through a shell).
struct ShortcutAction
{
    enum class Kind
    {
        None,    // not a launcher key: the key is typed as usual
        Site,    // open address in the default browser
        Program, // start the first installed of programs
        Helper,  // the hook helper with helperArgument (drill program bridge)
    };
    Kind kind = Kind::None;
    QString address{};
    // Program: each entry is a program name followed by its arguments.
    QList<QStringList> programs{};
    // Program: what the reader is told is missing when none is installed.
    QString what{};
    QString helperArgument{};
};

// The launcher entry of key, upper or lower case.
ShortcutAction ShortcutFor(QChar key, const WebHosts& hosts, const VendorService& vendor);

// The first of programs whose executable is on path (a list of folders; empty
// = $PATH), with its full path in front of the arguments; empty when none is.
QStringList FindInstalledProgram(const QList<QStringList>& programs, const QStringList& path = {});

} // namespace mivo
