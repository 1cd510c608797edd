#include "platform/instanceName.h"

#include "config/programFolder.h"
#include "platform/userName.h"

#include <QCryptographicHash>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

QString InstanceSocketName()
{
    // The canonical path, so a symbolic link to the folder names the same program.
    QString folder = QFileInfo(ProgramFolder()).canonicalFilePath();
    if (folder.isEmpty())
        folder = ProgramFolder();
    const QByteArray digest =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
    return u"MIVO Dictionary-"_s + CurrentUserName() + u'-' + QString::fromLatin1(digest);
}

} // namespace mivo
