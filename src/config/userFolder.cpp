/*
 * Finds the shared data folder and the per-user folder, and seeds the user folder from the shared
 * one. SeedUserFolder copies user-owned dictionaries and links every other shipped entry. The
 * dictionary names already handed out are kept in shipped.txt through readSeen and writeSeen, and
 * SeenShippedDictionaries reads that same list. Every folder passes through withSlash, so names
 * can be appended to it directly. A failure does not stop the seeding: the first failing path is
 * kept and reported at the end.
 */
#include "config/userFolder.h"

#include "config/regularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

const QString kSeenList = u"shipped.txt"_s;

QString withSlash(QString folder)
{
    // cleanPath strips any trailing slash and resolves "..", so exactly one slash gets appended.
    folder = QDir::cleanPath(folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QSet<QString> readSeen(const QString& path)
{
    QSet<QString> seen;
    QByteArray data;
    // The read is capped at 1 MiB; a missing, oversized or unreadable list yields an empty set.
    if (ReadRegularFile(path, 1 << 20, data) == RegularFileStatus::Ok) {
        for (const QString& line : QString::fromUtf8(data).split(u'\n'))
            if (!line.isEmpty())
                seen.insert(line);
    }
    return seen;
}

bool writeSeen(const QString& path, const QSet<QString>& seen)
{
    QStringList names(seen.begin(), seen.end());
    // Sorting keeps the file's contents the same for the same set, since the set's iteration order
    // is unspecified.
    names.sort();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(names.join(u'\n').toUtf8() + '\n');
    // QSaveFile replaces the old list only on a successful commit, so a failed write leaves the
    // previous list intact.
    return file.commit();
}

// True when path names something, also a dangling link.
bool present(const QString& path)
{
    // QFileInfo::exists follows links and is false for a dangling one; isSymLink catches that
    // case.
    return QFileInfo(path).isSymLink() || QFileInfo::exists(path);
}

} // namespace

QSet<QString> SeenShippedDictionaries(const QString& user)
{
    return readSeen(withSlash(user) + kSeenList);
}

QString InstalledDataFolder(const QString& executableFolder)
{
    const QString shared = withSlash(executableFolder + u"/../share/mivo"_s);
    return QFileInfo(shared + u"dic"_s).isDir() ? shared : QString();
}

QString PerUserFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + u"/.local/share"_s;
    return withSlash(base + u"/mivo"_s);
}

bool IsUserOwnedFile(const QString& fileName)
{
    static const QStringList owned = {u"mivo.dic"_s, u"history.dat"_s, u"Learned.dat"_s,
                                      u"Vocabulary.dat"_s, u"Cá nhân.dic"_s};
    return owned.contains(fileName);
}

QString SeedUserFolder(const QString& shared, const QString& user)
{
    const QString from = withSlash(shared);
    const QString to = withSlash(user);
    if (!QDir().mkpath(to + u"dic"_s))
        return u"Không tạo được thư mục dữ liệu của Mivo: "_s + to;
    // The folder is restricted to its owner.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString failed;
    auto link = [&](const QString& target, const QString& path) {
        // Only the first failing path is kept for the message.
        if (!QFile::link(target, path) && failed.isEmpty())
            failed = path;
    };
    // A link of ours into another copy of the shared data (the program was
    // moved, or run from a build's stage before): it follows this copy now.
    auto follow = [&](const QString& target, const QString& path) {
        const QFileInfo info(path);
        // The link is replaced only when it points elsewhere and could be removed. A missing or
        // non-link path is left alone, so a dictionary the user deleted is not recreated.
        if (info.isSymLink() && info.symLinkTarget() != QFileInfo(target).absoluteFilePath() &&
            QFile::remove(path))
            link(target, path);
    };

    const QSet<QString> seenBefore = readSeen(to + kSeenList);
    QSet<QString> seen = seenBefore;
    const QDir dic(from + u"dic"_s);
    for (const QString& name : dic.entryList(QDir::Files)) {
        const QString target = dic.filePath(name);
        const QString path = to + u"dic/"_s + name;
        // User-owned files are copied rather than linked, and never enter the seen list.
        if (IsUserOwnedFile(name)) {
            if (!present(path)) {
                if (QFile::copy(target, path))
                    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
                else if (failed.isEmpty())
                    failed = path;
            }
            continue;
        }
        // Compared against the list as read, so names added in this pass are not treated as seen.
        if (seenBefore.contains(name)) {
            follow(target, path);
            continue;
        }
        seen.insert(name);
        if (!present(path))
            link(target, path);
    }
    // Dropped by the package: forgotten, so a later package may bring it back.
    for (const QString& name : seenBefore) {
        if (!IsUserOwnedFile(name) && !QFileInfo::exists(dic.filePath(name)))
            seen.remove(name);
    }
    // The list is rewritten only when this pass changed it.
    if (seen != seenBefore && !writeSeen(to + kSeenList, seen) && failed.isEmpty())
        failed = to + kSeenList;

    const QDir top(from);
    for (const QString& name : top.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name == u"dic"_s)
            continue;
        const QString path = to + name;
        if (!present(path))
            link(top.filePath(name), path);
        else
            follow(top.filePath(name), path);
    }
    if (!failed.isEmpty())
        return u"Không chuẩn bị được dữ liệu của Mivo: "_s + failed;
    return QString();
}

} // namespace mivo
