/*
 * Shared helpers for spreadsheet import: they pick a WorkbookFormat from a name or an extension,
 * build rows from a reader's streamSheet callback, and turn cell numbers and date serials into
 * text. OpenWorkbook dispatches to the opener for each format. When that opener fails with the
 * generic open message, WorkbookProblem reads up to 16 MiB of the file and classifies the bytes
 * with contentOf. It returns a specific reason, such as a missing file, a password-protected
 * package or content that does not match the extension, and OpenWorkbook appends that reason to
 * the message.
 */
#include "import/workbookReader.h"

#include "config/regularFile.h"
#include "import/importError.h"
#include "import/sourceFiles.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <cmath>

using namespace Qt::StringLiterals;

namespace mivo {

// Case and surrounding spaces are ignored, so " XLSX " gives Xlsx; format is left untouched when
// false is returned.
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
    // The dot must come after the last '/', so "dir.v2/book" has no extension, while "book.ODS"
    // gives Ods.
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (dot < 0 || dot < slash)
        return false;
    return ParseWorkbookFormat(path.mid(dot + 1), format);
}

// Streams the whole sheet only to learn its row count, the last reported row index plus one; a
// sheet that reports no rows gives 0.
int WorkbookReader::checkSheet(int index)
{
    int rows = 0;
    streamSheet(index, [&rows](int row, const QStringList&) { rows = row + 1; });
    return rows;
}

// Rows are 0-based; resize pads any rows streamSheet skipped with empty lists, so rows 0 and 3
// give four rows, two of them empty.
SheetRows WorkbookReader::readSheet(int index)
{
    SheetRows rows;
    streamSheet(index, [&rows](int row, const QStringList& cells) {
        rows.resize(row);
        rows.append(cells);
    });
    return rows;
}

QString WorkbookOpenMessage(const QString& path, const QString& reason)
{
    const QString message = u"Không thể kết nối tới file Excel: "_s + path;
    // A reason, when given, follows on its own line after "\n\r".
    return reason.isEmpty() ? message : message + u"\n\r"_s + reason;
}

QString WorkbookPasswordReason()
{
    return u"File được bảo vệ bằng mật khẩu. Hãy mở file trong Excel hoặc LibreOffice, bỏ mật "
           u"khẩu rồi lưu lại."_s;
}

namespace {

QString formatName(WorkbookFormat format)
{
    switch (format) {
    case WorkbookFormat::Xls:
        return u"xls"_s;
    case WorkbookFormat::Xlsx:
        return u"xlsx"_s;
    case WorkbookFormat::Ods:
        return u"ods"_s;
    }
    return QString();
}

// What the bytes are, as far as a workbook import cares.
enum class Content
{
    Xls,       // an OLE compound file (Excel 97-2003)
    Encrypted, // an OLE compound file holding an encrypted Office package
    Xlsx,      // a zip package with xl/workbook.xml
    Ods,       // a zip package of an OpenDocument spreadsheet
    OtherZip,  // a zip package of something else (a Word document, ...)
    Other,
};

// Classifies by the leading bytes and by searching the whole buffer for markers. The spreadsheet
// mime type is tested before "xl/", so an OpenDocument package that also contains "xl/" is still
// Ods.
Content contentOf(const QByteArray& data)
{
    // This eight-byte signature is the compound file that both Xls and Encrypted stand for.
    if (data.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) {
        // The directory names its streams in UTF-16.
        const QString name = u"EncryptedPackage"_s;
        const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
        return data.contains(utf16) ? Content::Encrypted : Content::Xls;
    }
    if (data.startsWith("PK\x03\x04")) {
        if (data.contains("application/vnd.oasis.opendocument.spreadsheet"))
            return Content::Ods;
        // Member names stand in the clear in the local headers, also of a
        // package cut short.
        if (data.contains("xl/"))
            return Content::Xlsx;
        return Content::OtherZip;
    }
    return Content::Other;
}

} // namespace

// Gives a specific reason for a failed open, and falls back to a generic "damaged or not this
// format" text when the content matches the expected format.
QString WorkbookProblem(const QString& path, WorkbookFormat format)
{
    const QString ext = u"."_s + formatName(format);
    // The start and the zip directory at the end say what the file is.
    constexpr qint64 kLooked = qint64(16) << 20;
    QByteArray data;
    switch (ReadRegularFile(path, kLooked, data)) {
    case RegularFileStatus::Missing:
        return u"Không có file này."_s;
    case RegularFileStatus::NotRegular:
        return u"Đây không phải là một file (có thể là thư mục)."_s;
    case RegularFileStatus::Unreadable:
        return u"Không đọc được file (có thể không có quyền đọc)."_s;
    case RegularFileStatus::TooLarge:
        // Only files beyond kMaxExpandedSize get this message; any other too-large file goes on to
        // the content checks.
        if (QFileInfo(path).size() > kMaxExpandedSize)
            return u"File lớn hơn 512 MB."_s;
        break;
    case RegularFileStatus::Ok:
        break;
    }
    // Tested before contentOf, which would classify empty data as Other.
    if (data.isEmpty())
        return u"File rỗng."_s;
    const Content content = contentOf(data);
    const auto renamed = [&](const QString& real) -> QString {
        return u"Nội dung là một file ."_s + real + u" chứ không phải "_s + ext +
               u": hãy đổi đuôi tên file thành ."_s + real + u" rồi nhập lại."_s;
    };
    // A recognised format that agrees with the extension falls through to the generic damaged
    // message, since the bytes look right but the reader still failed.
    switch (content) {
    case Content::Encrypted:
        return WorkbookPasswordReason();
    case Content::Xls:
        if (format != WorkbookFormat::Xls)
            return renamed(u"xls"_s);
        break;
    case Content::Xlsx:
        if (format != WorkbookFormat::Xlsx)
            return renamed(u"xlsx"_s);
        break;
    case Content::Ods:
        if (format != WorkbookFormat::Ods)
            return renamed(u"ods"_s);
        break;
    case Content::OtherZip:
        return u"Đây là một file nén nhưng không phải bảng tính "_s + ext +
               u" (có thể là tài liệu Word hoặc file nén khác)."_s;
    case Content::Other:
        return u"Nội dung file không phải là bảng tính (có thể là văn bản hoặc CSV). Hãy mở file "
               u"trong Excel hoặc LibreOffice rồi lưu thành .xlsx, .xls hoặc .ods."_s;
    }
    return u"File bị hỏng hoặc không đúng định dạng "_s + ext + u"."_s;
}

QString WorkbookFormatMessage()
{
    return u"Lỗi xảy ra! Định dạng File Excel của bạn không hợp lệ.\n\rBạn vui lòng xem lại File "
           u"mẫu."_s;
}

std::unique_ptr<WorkbookReader> OpenWorkbook(WorkbookFormat format, const QString& path,
                                             const WorkbookReader::Progress& progress)
{
    // Only the generic open message is replaced; a more specific ImportError from a reader passes
    // through unchanged.
    try {
        switch (format) {
        case WorkbookFormat::Xls:
            return OpenXlsWorkbook(path, progress);
        case WorkbookFormat::Xlsx:
            return OpenXlsxWorkbook(path, progress);
        case WorkbookFormat::Ods:
            return OpenOdsWorkbook(path, progress);
        }
    } catch (const ImportError& e) {
        // The readers only know that they failed; the file tells why.
        if (e.message() != WorkbookOpenMessage(path))
            throw;
    }
    // Also reached when format matches no case of the switch.
    throw ImportError(WorkbookOpenMessage(path, WorkbookProblem(path, format)));
}

// Whole numbers below 1e15 print as plain digits, e.g. 3.0 gives "3". Others use the shortest
// round-trip form in the C locale, so the decimal separator is a dot, e.g. 0.1 gives "0.1". NaN
// and infinity give empty text.
QString WorkbookNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Whole numbers without an exponent as far as a double holds them exactly.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Gives "yyyy-MM-dd", "hh:mm:ss" or both. Negative, non-finite and out-of-range serials are
// printed as plain numbers instead.
QString WorkbookSerialDateText(double serial, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return WorkbookNumberText(serial);
    qint64 days = qint64(std::floor(serial));
    // Rounding to whole seconds can reach 86400, e.g. for 0.9999999, which carries into the next
    // day with 0 seconds.
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(u"hh:mm:ss"_s);
    QString date;
    // In the 1900 system, days below 60 count from 1899-12-31 and later days from 1899-12-30: 1.5
    // gives 1900-01-01 12:00:00, 59 gives 1900-02-28 and 61 gives 1900-03-01. The 1904 system
    // counts from 1904-01-01.
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days).toString(u"yyyy-MM-dd"_s);
    } else {
        // A pure time below one day prints as time only, e.g. 0.25 gives "06:00:00"; serial 0
        // itself still gives a date.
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
    // The time is appended only when there is a fraction of a day, so a whole serial gives a bare
    // date.
    return seconds > 0 ? date + u' ' + time : date;
}

} // namespace mivo
