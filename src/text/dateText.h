#pragma once

#include <QString>

// Local date stamps in the forms the data files store.
namespace mivo {

// Today's local date as "yyyy-MM-dd".
QString TodayText();

// The local date and time as "yyyy-MM-dd HH:mm:ss" (24-hour clock).
QString NowText();

} // namespace mivo
