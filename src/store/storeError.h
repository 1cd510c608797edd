#pragma once

#include <QString>

#include <stdexcept>

namespace mivo {

// A statement that could not be prepared, bound or stepped, or an ATTACH/DETACH
// that failed. code is the SQLite primary result code (0 when none applies), so
// callers can tell "not a database" (26) from other failures without parsing text.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {
    }
    QString message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

} // namespace mivo
