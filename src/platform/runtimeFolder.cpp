/*
 * Finds or creates the current user's private folder for the instance socket and page files.
 * RuntimeFolder tries the candidates in a fixed order. The environment and /run/user folders are
 * only accepted when they already exist and are private. The temp and cache fallbacks are made
 * with mkdir 0700 and then checked again. InstanceRuntimeFolder adds a subfolder under the chosen
 * folder, keyed by the program folder. Every folder returned has passed IsPrivateFolder for the
 * effective uid.
 */
#include "platform/runtimeFolder.h"

#include "config/programFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Creates path 0700 when missing (mkdir never follows a link planted in its
// place), then checks what is there.
bool makePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted because a folder that already exists is judged by IsPrivateFolder next.
    // Any other mkdir failure, such as a missing parent, gives false. The umask can only remove
    // permission bits, so a fresh folder never gains group or other access.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsPrivateFolder(path, geteuid());
}

QString candidateFromEnvironment(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // Unset or relative values are dropped, so a relative path is never resolved against the
    // working directory.
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return {};
    return QDir::cleanPath(value);
}

} // namespace

bool IsPrivateFolder(const QString& path, uid_t uid)
{
    struct stat st
    {
    };
    // lstat judges a symbolic link as itself, so a link fails S_ISDIR even when it points at a
    // private folder.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // 077 covers every group and other permission bit: 0700 passes, 0750 or 0755 fails.
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

QString RuntimeFolder(QString* error)
{
    const uid_t uid = geteuid();
    const QString runtime = candidateFromEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime, uid))
        return runtime;
    // For example, uid 1000 gives /run/user/1000. It is not created here, only accepted when it
    // already exists and is private.
    const QString userRun = u"/run/user/"_s + QString::number(uid);
    if (IsPrivateFolder(userRun, uid))
        return userRun;
    // Not from QStandardPaths: it would create the folder with its own rules.
    const QString temp = QDir::cleanPath(QDir::tempPath()) + u"/mivo-"_s + QString::number(uid);
    if (makePrivateFolder(temp))
        return temp;
    QString cache = candidateFromEnvironment("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + u"/.cache"_s;
    // The cache folder and its parents are made so that the mkdir below has a parent. The result
    // is not checked, because makePrivateFolder fails anyway when the parent is missing.
    QDir().mkpath(cache);
    const QString cached = cache + u"/mivo-runtime"_s;
    if (makePrivateFolder(cached))
        return cached;
    if (error) {
        *error = u"No private runtime folder: "_s + temp + u" and "_s + cached +
                 u" are missing, not folders of this user or open to others"_s;
    }
    return {};
}

QString InstanceRuntimeFolder(QString* error)
{
    const QString runtime = RuntimeFolder(error);
    if (runtime.isEmpty())
        return {};
    // The canonical path, so a symbolic link to the folder names the same program.
    QString folder = QFileInfo(ProgramFolder()).canonicalFilePath();
    // canonicalFilePath is empty when the path cannot be resolved; the path is then hashed as
    // given.
    if (folder.isEmpty())
        folder = ProgramFolder();
    // The key is the first 10 hex characters of the SHA-1 of the UTF-8 path, so the folder is
    // <runtime>/mivo-<10 hex characters>.
    const QByteArray digest =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
    const QString path = runtime + u"/mivo-"_s + QString::fromLatin1(digest);
    if (!makePrivateFolder(path)) {
        if (error)
            *error = u"Cannot make the private folder "_s + path;
        return {};
    }
    return path;
}

} // namespace mivo
