#pragma once

#include "config/mivoError.h"

namespace mivo::databuild {

// A data source that cannot be read or does not have the expected shape. The
// message is for the builder's log; the user message only says what failed.
class DataBuildError : public MivoError
{
public:
    explicit DataBuildError(const QString& message)
        : MivoError(QStringLiteral("Không dựng được dữ liệu của Mivo: tệp nguồn thiếu hoặc "
                                   "sai dạng."),
                    message)
    {
    }
};

} // namespace mivo::databuild
