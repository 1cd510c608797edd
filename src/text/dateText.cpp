/*
 * Formats the current local date, or date and time, as zero-padded fixed-pattern strings.
 */
#include "text/dateText.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace mivo {

QString TodayText()
{
    return QDate::currentDate().toString(u"yyyy-MM-dd"_s);
}

QString NowText()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace mivo
