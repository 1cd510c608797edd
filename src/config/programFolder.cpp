#include "config/programFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace mivo {

namespace {

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString withSlash(const QString& folder)
{
    QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

} // namespace

QString ProgramFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    const QString fromEnv = qEnvironmentVariable("MIVO_PROGRAM_DIR");
    if (!fromEnv.isEmpty())
        return withSlash(fromEnv);
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath() + u"/..");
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
