#pragma once

// The one base of every error the program throws. Header-only apart from the
// two reporting helpers, so every layer and the data builders can derive from
// it (Qt Core and the standard library only).

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>

namespace mivo {

// userMessage: Vietnamese, what a window shows. message: the technical detail
// for the log, also what() (UTF-8).
class MivoError : public std::runtime_error
{
public:
    MivoError(QString userMessage, const QString& message)
        : std::runtime_error(message.toStdString()), m_userMessage(std::move(userMessage)),
          m_message(message)
    {
    }

    const QString& userMessage() const { return m_userMessage; }
    const QString& message() const { return m_message; }

private:
    QString m_userMessage;
    QString m_message;
};

// What a window shows for error: the user message of a MivoError, a generic
// Vietnamese sentence for any other exception. Never a type name or what() of
// a foreign exception.
QString UserMessage(const std::exception& error);

// Writes the technical detail of error to the log (WriteLog) and returns
// UserMessage(error): what a window's catch block calls before showing it.
QString ReportError(const std::exception& error);

} // namespace mivo
