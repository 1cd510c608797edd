#include "store/catalogue.h"

#include "store/mivoDatabase.h"

#include <sqlite3.h>

#include <algorithm>

namespace mivo {

TDictTotal& DictionaryList()
{
    static TDictTotal list;
    return list;
}

int DictionaryLimit(const TMivoDatabase& db)
{
    // A negative new value only reads the current limit.
    const int attachable =
        db.handle() ? sqlite3_limit(db.handle(), SQLITE_LIMIT_ATTACHED, -1) : kDictionaryLimit + 2;
    return std::clamp(attachable - 2, 0, kDictionaryLimit);
}

} // namespace mivo
