#include "config/fileCopy.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// "dir/name.ext" -> "dir/name (n).ext"; a name without extension gets the
// number at its end.
QString numberedName(const QString& path, int n)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString number = u" ("_s + QString::number(n) + u')';
    if (dot <= slash + 1)
        return path + number;
    return path.left(dot) + number + path.mid(dot);
}

bool occupied(const QString& path)
{
    // A dangling link still holds the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool ShellCopyFile(const QString& from, const QString& to, bool silent)
{
    Q_UNUSED(silent)
    if (!QFileInfo(from).isFile())
        return false;
    QString target = to;
    for (int n = 2; occupied(target); ++n)
        target = numberedName(to, n);
    return QFile::copy(from, target);
}

void CopyIfAbsent(const QString& from, const QString& to)
{
    if (occupied(to))
        return;
    ShellCopyFile(from, to, false);
}

} // namespace mivo
