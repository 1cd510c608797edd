#pragma once

#include "store/rowCache.h"

#include <QString>

namespace mivo {

// The seven texts the history browser shows of one histories row.
struct TRowData
{
    QString title{};
    QString ID{};
    QString dic_name{};
    QString user{};
    QString searched_on{}; // dd-mm-yyyy, local time
    QString learned{};     // "rồi" or "chưa"
    QString note{};
};

// The history browser's 256 rows by RowID.
using TOurCache = TRowCache<TRowData>;

} // namespace mivo
