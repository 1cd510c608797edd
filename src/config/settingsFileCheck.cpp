#include "config/settingsFileCheck.h"

#include "config/programFolder.h"

#include <QFile>
#include <QFileInfo>

namespace mivo {

bool SettingsFileCorrupt()
{
    const QString path = SettingsFilePath();
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (!info.isFile())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return file.readAll().contains('\0');
}

} // namespace mivo
