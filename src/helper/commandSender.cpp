#include "helper/commandSender.h"

#include "config/programFolder.h"
#include "platform/instanceName.h"

#include <QLocalSocket>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr int kWaitMs = 1000;

} // namespace

bool SendCommand(const QString& caption, const std::optional<QString>& text)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceSocketName());
    if (!socket.waitForConnected(kWaitMs))
        return false;
    if (text) {
        // Atomic: the main program never reads half a file.
        QSaveFile file(ProgramFolder() + u"clipboard.txt"_s);
        if (!file.open(QIODevice::WriteOnly) || file.write(text->toUtf8()) < 0 || !file.commit())
            return false;
    }
    socket.write(caption.toUtf8() + '\n');
    const bool sent = socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace mivo
