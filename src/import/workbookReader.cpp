#include "import/workbookReader.h"

#include "import/importError.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>

using namespace Qt::StringLiterals;

namespace mivo {

bool ParseWorkbookFormat(const QString& text, WorkbookFormat& format)
{
    const QString name = text.trimmed().toLower();
    if (name == u"xls"_s)
        format = WorkbookFormat::Xls;
    else if (name == u"xlsx"_s)
        format = WorkbookFormat::Xlsx;
    else if (name == u"ods"_s)
        format = WorkbookFormat::Ods;
    else
        return false;
    return true;
}

bool WorkbookFormatForFile(const QString& path, WorkbookFormat& format)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (dot < 0 || dot < slash)
        return false;
    return ParseWorkbookFormat(path.mid(dot + 1), format);
}

QString WorkbookOpenMessage(const QString& path)
{
    return u"Không thể kết nối tới file Excel: "_s + path;
}

QString WorkbookFormatMessage()
{
    return u"Lỗi xảy ra! Định dạng File Excel của bạn không hợp lệ.\n\rBạn vui lòng xem lại File "
           u"mẫu."_s;
}

std::unique_ptr<WorkbookReader> OpenWorkbook(WorkbookFormat format, const QString& path,
                                             const WorkbookReader::Progress& progress)
{
    switch (format) {
    case WorkbookFormat::Xls:
        return OpenXlsWorkbook(path, progress);
    case WorkbookFormat::Xlsx:
        return OpenXlsxWorkbook(path, progress);
    case WorkbookFormat::Ods:
        return OpenOdsWorkbook(path, progress);
    }
    throw ImportError(WorkbookOpenMessage(path));
}

QString WorkbookNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Whole numbers without an exponent as far as a double holds them exactly.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString WorkbookSerialDateText(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return WorkbookNumberText(serial);
    qint64 days = qint64(std::floor(serial));
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(u"hh:mm:ss"_s);
    QString date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days).toString(u"yyyy-MM-dd"_s);
    } else {
        if (days == 0 && seconds > 0)
            return time;
        // Serial 60 is the 29 February 1900 the 1900 system believes in.
        if (days == 60)
            date = u"1900-02-29"_s;
        else
            date = (days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30))
                       .addDays(days)
                       .toString(u"yyyy-MM-dd"_s);
    }
    return seconds > 0 ? date + u' ' + time : date;
}

} // namespace mivo
