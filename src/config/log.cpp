#include "config/log.h"

#include "config/programFolder.h"
#include "config/regularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The log keeps about this much: the full file becomes "Mivo.log.1" (the one
// before is dropped) and a new one starts.
constexpr qint64 kLogLimit = 1024 * 1024;

} // namespace

void WriteLog(const QString& message)
{
    const QString path = ProgramFolder() + u"Mivo.log"_s;
    if (QFileInfo(path).size() > kLogLimit) {
        QFile::remove(path + u".1"_s);
        QFile::rename(path, path + u".1"_s);
    }
    QFile file(path);
    if (!OpenRegularFile(file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString line =
        QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s) + u": "_s + message + u'\n';
    file.write(line.toUtf8());
}

} // namespace mivo
