// mivo: the desktop dictionary. One instance per user and program folder: a
// second start asks the first to show its input box with a notice and ends.

#include "audio/soundPlayer.h"
#include "audio/voices.h"
#include "config/log.h"
#include "config/mivoError.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "config/settingsFileCheck.h"
#include "dispatch/errorReport.h"
#include "mivoApplication.h"
#include "platform/helperProcess.h"
#include "platform/instanceChannel.h"
#include "platform/instanceName.h"
#include "platform/runtimeFolder.h"
#include "platform/terminationSignals.h"
#include "softwareDrawing.h"
#include "store/maintenance.h"
#include "store/storeError.h"
#include "store/stores.h"
#include "ui/definition/resourceSchemeHandler.h"
#include "ui/main/frmMain.h"
#include "ui/manage/addDictionaryPrompt.h"
#include "ui/noticePresenter.h"
#include "ui/widgetDialogs.h"
#include "webEngineSandbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// True when a running instance of this user took the request to show its
// input box.
bool handedToRunningInstance(const QString& name)
{
    mivo::InstanceClient running;
    if (running.connectTo(name, 1000) != mivo::InstanceClient::Status::Connected)
        return false;
    running.send("SecondStart", 1000);
    running.disconnect();
    return true;
}

// "mivo FILE.dic" (a dictionary opened from the file manager): the file joins
// the dictionary list, a note says so for a second, and the program ends.
int addDictionaryAndEnd(const QString& path)
{
    mivo::WidgetDialogs dialogs;
    mivo::Stores stores;
    try {
        const mivo::OpenReport opened = stores.OpenStores();
        mivo::ShowNotices(dialogs, opened.notices);
        if (!opened.ok)
            return 1;
        const bool added = mivo::AddDictionaryWithQuestion(stores.nodes(), path, dialogs);
        stores.CloseStores();
        QMessageBox box(QMessageBox::Information, u"Mivo Dictionary Management"_s,
                        added ? u"Đã thêm từ điển từ file .dic của Mivo."_s
                              : u"Đã xử lý xong file .dic của Mivo."_s);
        QTimer::singleShot(1000, &box, &QMessageBox::accept);
        box.exec();
        return added ? 0 : 1;
    } catch (const std::exception& e) {
        dialogs.showMessage(mivo::MessageKind::Error, mivo::ReportError(e));
        return 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before any window or display is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("mivo %s\n", MIVO_VERSION);
            return 0;
        }
    }
    // The web views of the definition windows share one GL context (when
    // the user asked for GL drawing).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Dictionaries' pictures and sounds reach the pages through this scheme.
    mivo::ResourceSchemeHandler::RegisterScheme();
    mivo::PrepareSoftwareDrawing();
    const bool sandboxOff = mivo::SwitchSandboxOffForRoot();
    mivo::MivoApplication app(argc, argv);
    mivo::ForgetSoftwareDrawingEnvironment();
    QApplication::setApplicationName(u"Mivo"_s);
    // The input box is a tool window that Qt does not count: the program ends
    // when the box is closed (TMainForm::closed), not when a page window is.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = QCoreApplication::arguments();
    // A dictionary file opened from the file manager; "x.dict" is none.
    if (arguments.size() > 1 && arguments.at(1).endsWith(u".dic"_s, Qt::CaseInsensitive))
        return addDictionaryAndEnd(arguments.at(1));

    const QString name = mivo::InstanceSocketName();
    if (handedToRunningInstance(name))
        return 0;
    if (sandboxOff)
        mivo::WriteLog(u"Running as root: the web engine runs without its sandbox"_s);
    mivo::InstanceServer server;
    if (!server.listen(name)) {
        // The program still works; a second start or the helper cannot reach it.
        QString why;
        if (name.isEmpty())
            mivo::RuntimeFolder(&why);
        mivo::WriteLog(u"Instance socket not available: "_s +
                       (name.isEmpty() ? why : name + u": "_s + server.errorString()));
    }

    mivo::WidgetDialogs dialogs;
    if (const QString error = mivo::ProgramFolderSetupError(); !error.isEmpty())
        dialogs.showMessage(mivo::MessageKind::Error, error);
    // A settings file that is no file or far too large is never read.
    if (const QString problem = mivo::SettingsFileProblem(); !problem.isEmpty())
        dialogs.showMessage(mivo::MessageKind::Warning, problem);
    mivo::Stores stores;
    mivo::settings::LoadDisplaySettings();
    try {
        const mivo::OpenReport opened = stores.OpenStores();
        mivo::ShowNotices(dialogs, opened.notices);
        if (!opened.ok)
            return 1;
    } catch (const mivo::StoreError& e) {
        dialogs.showMessage(mivo::MessageKind::Error, mivo::ReportError(e));
        return 1;
    }

    int rc = 0;
    {
        // One voice engine for the program's life, never destroyed: Qt 6.4's
        // flite engine can crash when torn down right after a reading was
        // stopped, and the end of the process frees it anyway.
        auto* voices = new mivo::TVoices;
        mivo::TSoundPlayer player(stores, voices);
        mivo::TMainForm form(stores, dialogs);
        dialogs.setParentWidget(&form);
        dialogs.setStatusHandler([&form](const QString& text, mivo::StatusTone tone) {
            form.ShowStatusTone(text, tone);
        });
        QObject::connect(&form, &mivo::TMainForm::closed, &app, &QCoreApplication::quit);
        // Log-out or kill: the same clean close as the menu's "Đóng".
        mivo::TerminationSignals termination;
        QObject::connect(&termination, &mivo::TerminationSignals::terminationRequested, &form,
                         &QWidget::close);
        app.setErrorHandler([&stores, &dialogs](const QString& message) {
            if (mivo::ErrorWantsReport(message, stores.nodes()) &&
                dialogs.askYesNo(mivo::MessageKind::Plain, mivo::ErrorReportText(message)))
                mivo::IgnoreErrorAt(message, stores.nodes());
        });
        form.setPronunciation(&player);
        form.setVoices(voices);
        QObject::connect(&form, &mivo::TMainForm::soundStoreReplaced, &player,
                         &mivo::TSoundPlayer::soundStoreChanged);
        mivo::HelperProcess helper;
        form.setHookHelper(&helper);
        // One command per line: the caption of a command button, from the
        // hook helper or from a second start ("SecondStart").
        QObject::connect(&server, &mivo::InstanceServer::commandReceived, &form,
                         [&form](const QString& caption) { form.RunCommand(caption); });
        form.StartQuickLookup();
        rc = QApplication::exec();
        app.setErrorHandler(nullptr);
        dialogs.setStatusHandler(nullptr);
        dialogs.setParentWidget(nullptr);
    }
    stores.CloseStores();
    return rc;
}
