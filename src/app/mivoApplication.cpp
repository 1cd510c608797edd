/*
 * Wraps each event delivery in a try block so an exception from a handler or slot goes to the
 * installed error handler instead of ending the program; report passes it on and guards against
 * re-entry.
 */
#include "mivoApplication.h"

#include "config/log.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace mivo {

MivoApplication::MivoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void MivoApplication::setErrorHandler(std::function<void(const QString&)> handler)
{
    m_handler = std::move(handler);
}

bool MivoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(u"Lỗi không rõ nguyên nhân."_s);
    }
    // Reached only after an exception, so that event counts as unhandled.
    return false;
}

void MivoApplication::report(const QString& message)
{
    // The handler's own dialog runs events; an error raised meanwhile is only logged.
    if (m_reporting || !m_handler) {
        WriteLog(message);
        return;
    }
    m_reporting = true;
    try {
        m_handler(message);
    } catch (...) {
        WriteLog(message);
    }
    m_reporting = false;
}

} // namespace mivo
