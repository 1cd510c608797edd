#include "config/dataDirectory.h"

#include "config/configError.h"
#include "config/fileCopy.h"
#include "config/log.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "platform/dialogs.h"

#include <QDir>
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

StartupPaths CheckDataDirectoryAtStartup(Dialogs& dialogs)
{
    StartupPaths paths;
    const QString program = ProgramFolder();

    paths.mainStoreFile = GetDataDirectory() + u"dic/mivo.dic"_s;
    if (!QFileInfo::exists(paths.mainStoreFile)) {
        dialogs.showMessage(MessageKind::Error,
                            u"Không tìm thấy file "_s + paths.mainStoreFile + u"!"_s + u"\n\r"_s +
                                u"Vui lòng kiểm tra lại thư mục lưu dữ liệu: "_s +
                                settings::DataDir());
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
            dialogs.showMessage(MessageKind::Error,
                                u"Không tìm thấy file history.dat!\n\rVui lòng cài lại Mivo."_s);
            return paths;
        } else {
            CopyIfAbsent(program + u"dic/history.dat"_s, paths.historyFile);
        }
    }
    paths.ok = true;
    return paths;
}

MoveDataOutcome MoveDataDirectory(Dialogs& dialogs, const QStringList& dicFiles,
                                  const std::function<void()>& reopenStores)
{
    MoveDataOutcome outcome;
    const QString chosen = dialogs.chooseFolder(u"Select directory:"_s);
    if (chosen.isEmpty())
        return outcome;

    const QString old = GetDataDirectory();
    const QString target = withMivoFolder(chosen) + u"dic"_s;
    // Only an exact match of the text stops here; choosing the current folder
    // in another spelling goes on, and the copies below then find every file
    // already present and leave it alone.
    if (old == chosen)
        return outcome;

    outcome.chosenFolder = chosen;
    SetDataDirectory(chosen);
    outcome.moved = true;

    if (!SameFolder(chosen, ProgramFolder())) {
        QDir().mkpath(target);
        dialogs.showStatus(u"Đang chuyển dữ liệu. Vui lòng đợi..."_s, StatusTone::Notice);
        for (const QString& relative : dicFiles)
            CopyIfAbsent(old + relative, target + u'/' + fileName(relative));
        for (const QString& relative : {u"dic/mivo.dic"_s, u"dic/history.dat"_s,
                                        u"dic/Vocabulary.dat"_s, u"dic/Learned.dat"_s}) {
            CopyIfAbsent(old + relative, target + u'/' + fileName(relative));
        }
    }

    try {
        reopenStores();
        outcome.reopened = true;
        dialogs.showStatus(u"Dữ liệu đã được chuyển đến: \n\r"_s + chosen, StatusTone::Success);
    } catch (...) {
        dialogs.askOkCancel(MessageKind::Information,
                            u"Please restart Mivo for the changes to take effect!"_s);
    }
    return outcome;
}

} // namespace mivo
