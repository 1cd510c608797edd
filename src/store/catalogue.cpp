#include "store/catalogue.h"

namespace mivo {

TDictTotal& DictionaryList()
{
    static TDictTotal list;
    return list;
}

} // namespace mivo
