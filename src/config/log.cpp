#include "config/log.h"

#include "config/programFolder.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

namespace mivo {

void WriteLog(const QString& message)
{
    QFile file(ProgramFolder() + u"Mivo.log"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString line =
        QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s) + u": "_s + message + u'\n';
    file.write(line.toUtf8());
}

} // namespace mivo
