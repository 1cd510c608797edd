#pragma once

#include <QString>

#include <stdexcept>

namespace mivo::databuild {

// A data source that cannot be read or does not have the expected shape.
class DataBuildError : public std::runtime_error
{
public:
    explicit DataBuildError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace mivo::databuild
