#pragma once

#include "config/mivoError.h"

namespace mivo {

// A statement that could not be prepared, bound or stepped, or an ATTACH/DETACH
// that failed. code is the SQLite primary result code (0 when none applies), so
// callers can tell "not a database" (26) from other failures without parsing text.
class StoreError : public MivoError
{
public:
    explicit StoreError(const QString& message, int code = 0)
        : MivoError(userMessageFor(code), message), m_code(code)
    {
    }
    // For faults the general sentences would describe wrongly.
    StoreError(QString userMessage, const QString& message, int code)
        : MivoError(std::move(userMessage), message), m_code(code)
    {
    }
    int code() const { return m_code; }

private:
    static QString userMessageFor(int code)
    {
        // 26: SQLITE_NOTADB, also what a wrong pass phrase gives. 7
        // (SQLITE_NOMEM) is what this SQLCipher reports when a page of a keyed
        // file does not decrypt: a damaged file, not a full memory.
        if (code == 26 || code == 7)
            return QStringLiteral("Tệp dữ liệu của Mivo bị hỏng hoặc không đúng khóa. "
                                  "Bạn vui lòng cài lại Mivo.");
        return QStringLiteral("Không đọc hoặc ghi được dữ liệu của Mivo.");
    }

    int m_code;
};

} // namespace mivo
