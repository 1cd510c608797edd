/*
 * Checks that the date and time helpers give the local clock as fixed-width text, by parsing each
 * result back and placing it between clock readings taken just before and just after the call.
 */
#include "text/dateText.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

using namespace mivo;
using namespace Qt::StringLiterals;

TEST(DateText, TodayIsTheLocalDate)
{
    // The date is read on both sides of the call, so the test still passes when midnight falls
    // during it and the text holds either day.
    const QDate before = QDate::currentDate();
    const QString today = TodayText();
    const QDate after = QDate::currentDate();

    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2}$"_s).match(today).hasMatch())
        << today.toStdString();
    const QDate parsed = QDate::fromString(today, u"yyyy-MM-dd"_s);
    EXPECT_TRUE(parsed == before || parsed == after) << today.toStdString();
}

TEST(DateText, NowIsTheLocalDateAndTimeToTheSecond)
{
    QDateTime before = QDateTime::currentDateTime();
    // The earlier reading is cut to whole seconds because the text carries none smaller; otherwise
    // a correct result could parse to just below it.
    before.setTime(QTime(before.time().hour(), before.time().minute(), before.time().second()));
    const QString now = NowText();
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_TRUE(
        QRegularExpression(u"^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"_s).match(now).hasMatch())
        << now.toStdString();
    const QDateTime parsed = QDateTime::fromString(now, u"yyyy-MM-dd HH:mm:ss"_s);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_LE(before, parsed);
    EXPECT_LE(parsed, after);
}
