// mivh: the hook helper. Watches keys and buttons on the X display, turns the
// gestures chosen in Mivo.ini into commands for the running mivo; with one of
// -k -a -e -h it starts the drill program instead.

#include "helper/drillLauncher.h"
#include "helper/gestureSettings.h"
#include "helper/hookHelper.h"
#include "helper/selectionReader.h"
#include "helper/xInputRecorder.h"
#include "platform/terminationSignals.h"

#include <QCoreApplication>

#include <X11/Xlib.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// Exit codes, also in README.md.
constexpr int kExitUsage = 2;
constexpr int kExitNoDisplay = 3;
constexpr int kExitNoRecord = 4;

const QString kGesturesUnavailable =
    u" — tra nhanh bằng phím và chuột không dùng được; tra từ gõ trong ô nhập vẫn dùng bình "
    u"thường."_s;

void complain(const QString& message)
{
    std::fputs((message + u'\n').toUtf8().constData(), stderr);
}

// An X error (a selection owner's window gone mid-transfer) must not end the
// helper, which is what Xlib's default handler does.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty()) {
        if (arguments.size() == 1 && IsDrillOption(arguments.first()))
            return LaunchDrillProgram(arguments.first());
        complain(u"Cách dùng: mivh [-k | -a | -e | -h]\n"
                 u"Không tham số: theo dõi phím và chuột để tra nhanh. "
                 u"-k, -a, -e, -h: mở chương trình ôn từ Pravo."_s);
        return kExitUsage;
    }

    XSetErrorHandler(ignoreXError);
    XInputRecorder recorder;
    SelectionReader reader;
    switch (recorder.start()) {
    case XInputRecorder::StartResult::NoDisplay:
        complain(u"mivh: không mở được màn hình X (DISPLAY)"_s + kGesturesUnavailable);
        return kExitNoDisplay;
    case XInputRecorder::StartResult::NoRecordExtension:
        complain(u"mivh: máy chủ X không có phần mở rộng RECORD"_s + kGesturesUnavailable);
        return kExitNoRecord;
    case XInputRecorder::StartResult::Recording:
        break;
    }
    if (!reader.open()) {
        complain(u"mivh: không mở được màn hình X (DISPLAY)"_s + kGesturesUnavailable);
        return kExitNoDisplay;
    }

    HookHelper helper(ReadGestureSettings(), reader);
    QObject::connect(&recorder, &XInputRecorder::inputEvent, &helper, &HookHelper::handle);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                     &QCoreApplication::quit);
    return QCoreApplication::exec();
}
