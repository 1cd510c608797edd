#include "helper/commandSender.h"

#include "config/programFolder.h"
#include "platform/instanceChannel.h"
#include "platform/instanceName.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr int kWaitMs = 1000;

} // namespace

bool SendCommand(const QString& caption, const std::optional<QString>& text)
{
    // Only a program of this user hears the command (and gets the text).
    InstanceClient program;
    if (program.connectTo(InstanceSocketName(), kWaitMs) != InstanceClient::Status::Connected)
        return false;
    if (text) {
        // Atomic: the main program never reads half a file.
        QSaveFile file(ProgramFolder() + u"clipboard.txt"_s);
        if (!file.open(QIODevice::WriteOnly) || file.write(text->toUtf8()) < 0 || !file.commit())
            return false;
    }
    const bool sent = program.send(caption.toUtf8(), kWaitMs);
    program.disconnect();
    return sent;
}

} // namespace mivo
