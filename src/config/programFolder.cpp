/*
 * Resolves the program folder at each call in a fixed order: an in-process override, then
 * MIVO_PROGRAM_DIR, then an answer worked out once from the executable's location. The override
 * and the variable are checked again at every call, so changing either takes effect at once. The
 * executable-based answer, with its seed error and shared folder, is computed on first use and
 * kept for the process.
 */
#include "config/programFolder.h"

#include "config/userFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// A function-local static; empty means no override is set.
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

// Made absolute against the current directory and cleaned of "." and "..", then given a trailing
// '/'. For example, "a/../b" becomes the current directory followed by "/b/".
QString withSlash(const QString& folder)
{
    QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

struct Resolved
{
    QString folder;
    QString seedError;
    QString shared;
};

// The executable's folder, or the per-user folder of an installed program
// (seeded once per process). Decided once: the executable does not move.
const Resolved& executableProgramFolder()
{
    // The lambda runs only on the first call; C++ makes this static initialisation thread-safe.
    static const Resolved resolved = [] {
        // Without an application object, the Linux /proc/self/exe link supplies the executable's
        // folder.
        const QString exeFolder =
            QCoreApplication::instance()
                ? QCoreApplication::applicationDirPath()
                : QFileInfo(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath()).absolutePath();
        // A dic/ folder beside the executable marks a portable program, and its folder is used as
        // it is.
        if (QFileInfo(exeFolder + u"/dic"_s).isDir())
            return Resolved{withSlash(exeFolder), QString(), QString()};
        const QString shared = InstalledDataFolder(exeFolder);
        if (shared.isEmpty())
            return Resolved{withSlash(exeFolder), QString(), QString()};
        const QString user = PerUserFolder();
        return Resolved{user, SeedUserFolder(shared, user), shared};
    }();
    return resolved;
}

} // namespace

QString ProgramFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    const QString fromEnv = qEnvironmentVariable("MIVO_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return withSlash(fromEnv);
    return executableProgramFolder().folder;
}

QString ProgramFolderSetupError()
{
    // With an override or the variable in force, the seeded user folder is not in use, so there is
    // no error to report.
    if (!overrideFolder().isEmpty() || !qEnvironmentVariableIsEmpty("MIVO_PROGRAM_DIR"))
        return QString();
    return executableProgramFolder().seedError;
}

QString InstalledSharedFolder()
{
    if (!overrideFolder().isEmpty() || !qEnvironmentVariableIsEmpty("MIVO_PROGRAM_DIR"))
        return QString();
    return executableProgramFolder().shared;
}

void SetProgramFolder(const QString& folder)
{
    overrideFolder() = folder.isEmpty() ? QString() : withSlash(folder);
}

QString SettingsFilePath()
{
    return ProgramFolder() + QStringLiteral("Mivo.ini");
}

} // namespace mivo
