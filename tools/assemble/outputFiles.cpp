#include "outputFiles.h"

#include "dataBuildError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo::databuild {

void RemoveOutput(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw DataBuildError(u"Cannot remove "_s + path);
}

void PrepareOutput(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw DataBuildError(u"Cannot create folder "_s + folder);
    RemoveOutput(path);
}

void CopyReplacing(const QString& source, const QString& target)
{
    const QFileInfo from(source);
    if (!from.isFile())
        throw DataBuildError(u"Missing file "_s + source);
    const QFileInfo to(target);
    if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath())
        return;
    if (!QDir().mkpath(to.absolutePath()))
        throw DataBuildError(u"Cannot create folder "_s + to.absolutePath());
    const QString part = target + u".part"_s;
    RemoveOutput(part);
    if (!QFile::copy(source, part))
        throw DataBuildError(u"Cannot copy "_s + source + u" to "_s + part);
    RemoveOutput(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw DataBuildError(u"Cannot rename "_s + part + u" to "_s + target);
    }
}

void CopyFolder(const QString& source, const QString& target)
{
    const QDir from(source);
    if (!from.exists())
        throw DataBuildError(u"Missing folder "_s + source);
    if (!QDir().mkpath(target))
        throw DataBuildError(u"Cannot create folder "_s + target);
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        CopyReplacing(file, target + u'/' + from.relativeFilePath(file));
    }
}

} // namespace mivo::databuild
