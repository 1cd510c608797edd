#include "config/dataDirectory.h"

#include "config/configError.h"
#include "config/fileCopy.h"
#include "config/log.h"
#include "config/programFolder.h"
#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

std::optional<QString>& heldDirectory()
{
    static std::optional<QString> held;
    return held;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A chosen folder gets its own "Mivo/" below it unless it already is one.
QString withMivoFolder(const QString& folder)
{
    QString d = withSlash(folder);
    if (d.right(5).toUpper() != u"MIVO/"_s)
        d += u"Mivo/"_s;
    return d;
}

QString fileName(const QString& relativePath)
{
    return relativePath.mid(relativePath.lastIndexOf(u'/') + 1);
}

bool occupied(const QString& path)
{
    // A dangling link still holds the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The folder with links resolved as far as it exists, ending with '/'.
QString realFolder(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QString rest;
    while (!QFileInfo::exists(path) && path.size() > 1) {
        rest = path.mid(path.lastIndexOf(u'/')) + rest;
        path = QFileInfo(path).path();
    }
    const QString real = QFileInfo(path).canonicalFilePath();
    return withSlash((real.isEmpty() ? path : real) + rest);
}

} // namespace

QString DataDirectoryFor(const QString& dataDirSetting)
{
    // The program folder in any spelling is the program folder itself; on a
    // case-sensitive file system another spelling would name nothing.
    if (SameFolder(dataDirSetting, ProgramFolder()))
        return ProgramFolder();
    return withMivoFolder(dataDirSetting);
}

bool SameFolder(const QString& a, const QString& b)
{
    QString left = a;
    QString right = b;
    left.remove(u'/');
    right.remove(u'/');
    return left.toLower() == right.toLower();
}

QString GetDataDirectory()
{
    if (!heldDirectory())
        heldDirectory() = DataDirectoryFor(settings::DataDir());
    return *heldDirectory();
}

void SetDataDirectory(const QString& folder)
{
    settings::SetDataDir(folder.trimmed());
    heldDirectory() = DataDirectoryFor(settings::DataDir());
}

void ResetDataDirectory()
{
    heldDirectory().reset();
}

StartupPaths CheckDataDirectoryAtStartup()
{
    StartupPaths paths;
    const QString program = ProgramFolder();

    paths.mainStoreFile = GetDataDirectory() + u"dic/mivo.dic"_s;
    if (!QFileInfo::exists(paths.mainStoreFile)) {
        paths.notices.append({.kind = NoticeKind::MainStoreMissing,
                              .subject = paths.mainStoreFile,
                              .detail = settings::DataDir()});
        try {
            SetDataDirectory(program);
        } catch (const SettingsWriteError& error) {
            // The session still runs from the program folder; the next start
            // repeats the message until the file can be written.
            WriteLog(error.message());
            heldDirectory() = program;
        }
        paths.mainStoreFile = program + u"dic/mivo.dic"_s;
    }

    const QString dataDirectory = GetDataDirectory();
    paths.historyFile = dataDirectory + u"dic/history.dat"_s;
    if (!QFileInfo::exists(paths.historyFile)) {
        const QString olderHistory = program + u"history.dat"_s;
        if (QFileInfo::exists(olderHistory)) {
            ShellCopyFile(olderHistory, paths.historyFile, true);
        } else if (SameFolder(dataDirectory, program)) {
            paths.notices.append({.kind = NoticeKind::HistoryMissing});
            return paths;
        } else {
            CopyIfAbsent(program + u"dic/history.dat"_s, paths.historyFile);
        }
    }
    paths.ok = true;
    return paths;
}

MoveDataOutcome MoveDataDirectory(const QString& chosen, const QStringList& dicFiles,
                                  const std::function<void()>& reopenStores,
                                  const DataFileCopy& copyFile)
{
    MoveDataOutcome outcome;
    if (chosen.isEmpty())
        return outcome;

    const QString old = GetDataDirectory();
    const QString target = withMivoFolder(chosen) + u"dic"_s;
    if (old == chosen)
        return outcome;

    // Another spelling of the current folder, or a link to it: nothing to move.
    const QString oldReal = realFolder(old);
    const QString newReal = realFolder(DataDirectoryFor(chosen));
    if (newReal == oldReal) {
        outcome.notice = Notice{.kind = NoticeKind::DataFolderUnchanged, .subject = chosen};
        return outcome;
    }
    // Inside the current data folder a synchronised copy would hold itself.
    if (newReal.startsWith(oldReal) && !SameFolder(chosen, ProgramFolder())) {
        outcome.notice = Notice{.kind = NoticeKind::DataFolderInsideCurrent, .subject = old};
        return outcome;
    }

    if (!SameFolder(chosen, ProgramFolder())) {
        if (!QDir().mkpath(target) || !QFileInfo(target).isWritable()) {
            outcome.notice =
                Notice{.kind = NoticeKind::DataFolderNotCreated, .subject = target, .detail = old};
            return outcome;
        }
        QStringList relatives = dicFiles;
        relatives << u"dic/mivo.dic"_s << u"dic/history.dat"_s << u"dic/Vocabulary.dat"_s
                  << u"dic/Learned.dat"_s;
        QStringList copied;
        for (const QString& relative : std::as_const(relatives)) {
            const QString from = old + relative;
            const QString to = target + u'/' + fileName(relative);
            // What is already there is kept; a file that does not exist has nothing to move.
            if (occupied(to) || !QFileInfo(from).isFile())
                continue;
            const bool ok = copyFile ? copyFile(from, to) : QFile::copy(from, to);
            if (!ok) {
                QFile::remove(to); // a copier that left a piece behind
                for (const QString& done : std::as_const(copied))
                    QFile::remove(done);
                WriteLog(u"Data folder move: cannot copy "_s + from + u" to "_s + to);
                outcome.notice = Notice{.kind = NoticeKind::DataFileNotCopied,
                                        .subject = fileName(relative),
                                        .detail = target,
                                        .extra = old};
                return outcome;
            }
            copied << to;
        }
    }

    outcome.chosenFolder = chosen;
    SetDataDirectory(chosen);
    outcome.moved = true;

    try {
        reopenStores();
        outcome.reopened = true;
        outcome.notice = Notice{.kind = NoticeKind::DataMoved, .subject = chosen};
    } catch (...) {
        outcome.notice = Notice{.kind = NoticeKind::RestartNeeded};
    }
    return outcome;
}

} // namespace mivo
