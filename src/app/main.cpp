// mivo: the desktop dictionary. One instance per user and program folder: a
// second start asks the first to show its input box with a notice and ends.

#include "audio/soundPlayer.h"
#include "audio/voices.h"
#include "config/mivoError.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "dispatch/errorReport.h"
#include "mivoApplication.h"
#include "platform/helperProcess.h"
#include "platform/instanceName.h"
#include "platform/terminationSignals.h"
#include "softwareDrawing.h"
#include "store/maintenance.h"
#include "store/storeError.h"
#include "store/stores.h"
#include "ui/definition/resourceSchemeHandler.h"
#include "ui/main/frmMain.h"
#include "ui/widgetDialogs.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// True when a running instance took the request to show its input box.
bool handedToRunningInstance(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("SecondStart\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

// "mivo FILE.dic" (a dictionary opened from the file manager): the file joins
// the dictionary list, a note says so for a second, and the program ends.
int addDictionaryAndEnd(const QString& path)
{
    mivo::WidgetDialogs dialogs;
    mivo::Stores stores;
    try {
        if (!stores.OpenStores(dialogs))
            return 1;
        const bool added = mivo::AddDictionaryFile(stores.nodes(), path, dialogs);
        stores.CloseStores();
        QMessageBox box(QMessageBox::Information, u"Mivo Dictionary Management"_s,
                        u"Finished processing the Mivo's .dic data file"_s);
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
    mivo::MivoApplication app(argc, argv);
    mivo::ForgetSoftwareDrawingEnvironment();
    QApplication::setApplicationName(u"Mivo"_s);
    // The input box is a tool window that Qt does not count: the program ends
    // when the box is closed (TMainForm::closed), not when a page window is.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1 && arguments.at(1).contains(u".dic"_s))
        return addDictionaryAndEnd(arguments.at(1));

    const QString name = mivo::InstanceSocketName();
    if (handedToRunningInstance(name))
        return 0;
    QLocalServer::removeServer(name); // left behind by an instance that crashed
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(name);

    mivo::WidgetDialogs dialogs;
    if (const QString error = mivo::ProgramFolderSetupError(); !error.isEmpty())
        dialogs.showMessage(mivo::MessageKind::Error, error);
    mivo::Stores stores;
    mivo::settings::LoadDisplaySettings();
    try {
        if (!stores.OpenStores(dialogs))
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
            mivo::ProcessError(message, stores.nodes(), dialogs);
        });
        form.setPronunciation(&player);
        form.setVoices(voices);
        QObject::connect(&form, &mivo::TMainForm::soundStoreReplaced, &player,
                         &mivo::TSoundPlayer::soundStoreChanged);
        mivo::HelperProcess helper;
        form.setHookHelper(&helper);
        // One command per line: the caption of a command button, from the
        // hook helper or from a second start ("SecondStart").
        QObject::connect(&server, &QLocalServer::newConnection, &form, [&server, &form] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                 &QObject::deleteLater);
                QObject::connect(socket, &QLocalSocket::readyRead, &form, [socket, &form] {
                    while (socket->canReadLine()) {
                        const QByteArray caption = socket->readLine(256).trimmed();
                        form.RunCommand(QString::fromLatin1(caption));
                    }
                });
            }
        });
        form.StartQuickLookup();
        rc = QApplication::exec();
        app.setErrorHandler(nullptr);
        dialogs.setStatusHandler(nullptr);
        dialogs.setParentWidget(nullptr);
    }
    stores.CloseStores();
    return rc;
}
