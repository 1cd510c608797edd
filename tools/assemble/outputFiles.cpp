/*
 * File steps shared by the builders and the folder assembler. PrepareOutput clears the way for a
 * builder's new file. CopyReplacing writes a copy as the target name plus ".part" and hands it to
 * MoveReplacing, which renames it over the target.
 */
#include "outputFiles.h"

#include "dataBuildError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace mivo::databuild {

void RemoveOutput(const QString& path)
{
    // A missing file is not an error; only a file that exists and cannot be removed throws.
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
    // The target must exist for the canonical paths to be compared. When both name the same file
    // there is nothing to copy.
    if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath())
        return;
    if (!QDir().mkpath(to.absolutePath()))
        throw DataBuildError(u"Cannot create folder "_s + to.absolutePath());
    // The .part file sits in the target's folder, so the final rename stays within one file
    // system.
    const QString part = target + u".part"_s;
    RemoveOutput(part);
    if (!QFile::copy(source, part))
        throw DataBuildError(u"Cannot copy "_s + source + u" to "_s + part);
    MoveReplacing(part, target);
}

void MoveReplacing(const QString& part, const QString& target)
{
    // rename(2) replaces target in one step: a reader sees the old file or the
    // new one, never none.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(part).toStdString(),
                            QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(part);
        throw DataBuildError(u"Cannot rename "_s + part + u" to "_s + target + u": "_s +
                             QString::fromStdString(error.message()));
    }
}

} // namespace mivo::databuild
