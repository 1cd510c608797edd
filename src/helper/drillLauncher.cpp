/*
 * Recognises the four drill switches and starts pravo from the program folder as a detached
 * process, reporting each failure on stderr.
 */
#include "helper/drillLauncher.h"

#include "config/programFolder.h"

#include <QFileInfo>
#include <QProcess>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

void complain(const QString& message)
{
    std::fputs((message + u'\n').toUtf8().constData(), stderr);
}

} // namespace

bool IsDrillOption(const QString& argument)
{
    return argument == u"-k"_s || argument == u"-a"_s || argument == u"-e"_s || argument == u"-h"_s;
}

int LaunchDrillProgram(const QString& option)
{
    const QString folder = ProgramFolder();
    const QFileInfo program(folder + u"pravo"_s);
    // Checked first, so a missing or non-executable file gets its own message rather than the
    // start-failure one.
    if (!program.isFile() || !program.isExecutable()) {
        complain(u"mivh: Máy bạn chưa có Pravo! Vui lòng cài Pravo cùng thư mục với Mivo ("_s +
                 folder + u")."_s);
        return 1;
    }
    // Detached, with the program folder as its working directory; 0 only means pravo started.
    if (!QProcess::startDetached(program.filePath(), {option}, folder)) {
        complain(u"mivh: không chạy được Pravo ("_s + program.filePath() + u")."_s);
        return 1;
    }
    return 0;
}

} // namespace mivo
