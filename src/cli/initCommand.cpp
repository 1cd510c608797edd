// mivo-cli init DIR: a fresh, empty program folder.

#include "cli/cliContext.h"
#include "cli/commandRegistry.h"
#include "config/dataDirectory.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "store/storeError.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo::cli {
namespace {

// Copies the folder tree from into to, leaving files that exist there alone.
// Returns the number of files that could not be copied.
int copyTree(const QString& from, const QString& to)
{
    int failures = 0;
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        if (QFileInfo::exists(target))
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            ++failures;
    }
    return failures;
}

int runInit(CliContext& ctx)
{
    QString dir = ctx.takeArgument(u"THƯ_MỤC"_s);
    ctx.expectNoMoreArguments();
    // An empty name resolves to "/" below, and the root folder is nobody's
    // program folder: dic/ and themes/ would land there.
    if (dir.trimmed().isEmpty())
        throw UsageError(u"Tên thư mục trống."_s);
    dir = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (QDir(dir).isRoot())
        throw UsageError(u"Không tạo thư mục chương trình ở thư mục gốc \"/\"."_s);
    dir += u'/';
    const QString themes = ProgramFolder() + u"themes/"_s;

    // The new folder keys its files as a program started there would: with
    // its own Mivo.ini when it has one, else the built-in pass phrase.
    SetProgramFolder(dir);
    ResetDataDirectory();
    try {
        CreateProgramFolder(dir, settings::StoreKey());
    } catch (const StoreError& e) {
        ctx.err() << "Không tạo được thư mục chương trình " << dir << ": " << ReportError(e)
                  << Qt::endl;
        return 1;
    }
    if (QFileInfo(themes).isDir() && !SameFolder(themes, dir + u"themes/"_s)) {
        const int failures = copyTree(themes, dir + u"themes/"_s);
        if (failures > 0) {
            ctx.err() << "Không chép được " << failures << " file giao diện vào " << dir
                      << "themes/" << Qt::endl;
            return 1;
        }
    } else {
        QDir().mkpath(dir + u"themes/"_s);
    }
    ctx.out() << "Đã tạo thư mục chương trình: " << dir << Qt::endl;
    return 0;
}

const CommandRegistrar initCommand({u"init"_s, u"THƯ_MỤC"_s,
                                    u"tạo thư mục chương trình mới, chưa có từ điển nào"_s,
                                    runInit});

} // namespace
} // namespace mivo::cli
