#pragma once

#include <QString>

#include <stdexcept>

namespace mivo {

// A source that cannot be imported (missing, broken, truncated, wrong format)
// or a name that cannot be used. The message is for the user, in Vietnamese.
class ImportError : public std::runtime_error
{
public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace mivo
