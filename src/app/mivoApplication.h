#pragma once

#include <QApplication>

#include <functional>

namespace mivo {

// The program's QApplication: an exception that escapes an event handler or
// a slot goes to the error handler instead of ending the program.
class MivoApplication : public QApplication
{
public:
    MivoApplication(int& argc, char** argv);

    // Called with the exception's message; none: the message is only logged.
    void setErrorHandler(std::function<void(const QString&)> handler);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& message);

    std::function<void(const QString&)> m_handler;
    bool m_reporting = false;
};

} // namespace mivo
