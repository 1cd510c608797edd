#pragma once

#include "config/mivoError.h"

namespace mivo {

// A source that cannot be imported (missing, broken, truncated, wrong format)
// or a name that cannot be used. The message is for the user, in Vietnamese,
// so it is the user message as well.
class ImportError : public MivoError
{
public:
    explicit ImportError(const QString& message) : MivoError(message, message) {}
};

} // namespace mivo
