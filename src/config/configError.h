#pragma once

#include <QString>

#include <stdexcept>

namespace mivo {

// A settings value that cannot be read as its type, or a failed write.
class ConfigError : public std::runtime_error
{
public:
    explicit ConfigError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

class ConversionError : public ConfigError
{
public:
    using ConfigError::ConfigError;
};

class SettingsWriteError : public ConfigError
{
public:
    using ConfigError::ConfigError;
};

} // namespace mivo
