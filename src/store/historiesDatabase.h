#pragma once

#include "store/mivoDatabase.h"

namespace mivo {

// The history store: a connection on dic/history.dat (table histories).
class THistoriesDatabase : public TMivoDatabase
{
};

} // namespace mivo
