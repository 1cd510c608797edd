#pragma once

#include "config/mivoError.h"

namespace mivo {

// A settings value that cannot be read as its type, or a failed write.
class ConfigError : public MivoError
{
public:
    explicit ConfigError(const QString& message)
        : MivoError(QStringLiteral("Không đọc hoặc ghi được tệp thiết lập Mivo.ini."), message)
    {
    }

protected:
    ConfigError(QString userMessage, const QString& message)
        : MivoError(std::move(userMessage), message)
    {
    }
};

// Text that is not a value of its type (the encodings in preferences.h, colours).
class ConversionError : public ConfigError
{
public:
    explicit ConversionError(const QString& message)
        : ConfigError(QStringLiteral("Một giá trị trong tệp thiết lập Mivo.ini không đúng dạng."),
                      message)
    {
    }
};

class SettingsWriteError : public ConfigError
{
public:
    explicit SettingsWriteError(const QString& message)
        : ConfigError(QStringLiteral("Không ghi được tệp thiết lập Mivo.ini: tệp chỉ đọc, "
                                     "thư mục không ghi được hoặc đĩa đầy."),
                      message)
    {
    }
};

} // namespace mivo
