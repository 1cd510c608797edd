#include "store/cipherDefaults.h"

#include <sqlite3.h>

#include <mutex>

namespace mivo {

void UseStoreCipherDefaults()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The pragma sets process-wide defaults; any connection may run it.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(db, "PRAGMA cipher_default_compatibility = 3", nullptr, nullptr, nullptr);
            // SQLCipher would write its English traces of a damaged file to the
            // terminal; the failing statement's error reaches Mivo.log anyway.
            sqlite3_exec(db, "PRAGMA cipher_log_level = NONE", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db);
    });
}

} // namespace mivo
