/*
 * Checks Mivo.ini before settings are trusted. Both functions read it through ReadRegularFile,
 * capped at IniFile::kMaxSize, and branch on the status: one answers whether the file is unusable,
 * the other gives a start-up message.
 */
#include "config/settingsFileCheck.h"

#include "config/iniFile.h"
#include "config/programFolder.h"
#include "config/regularFile.h"

using namespace Qt::StringLiterals;

namespace mivo {

bool SettingsFileCorrupt()
{
    QByteArray data;
    switch (ReadRegularFile(SettingsFilePath(), IniFile::kMaxSize, data)) {
    case RegularFileStatus::Missing:
        return false;
    case RegularFileStatus::Ok:
        return data.contains('\0');
    // Every other status, NotRegular and TooLarge among them, counts as corrupt.
    default:
        return true;
    }
}

QString SettingsFileProblem()
{
    const QString path = SettingsFilePath();
    QByteArray data;
    switch (ReadRegularFile(path, IniFile::kMaxSize, data)) {
    case RegularFileStatus::NotRegular:
        return u"\"%1\" không phải là một tệp thông thường nên Mivo không đọc và không ghi "
               u"thiết lập vào đó: Mivo chạy với thiết lập mặc định và không lưu được thay đổi. "
               u"Hãy xóa hoặc đổi tên nó để Mivo tạo lại tệp thiết lập."_s.arg(path);
    case RegularFileStatus::TooLarge:
        // The limit is shown in whole megabytes, rounded down: 4194304 >> 20 gives 4.
        return u"Tệp thiết lập \"%1\" lớn hơn %2 MB (một tệp thiết lập bình thường chỉ vài KB) "
               u"nên Mivo không đọc và không ghi nó: Mivo chạy với thiết lập mặc định và không "
               u"lưu được thay đổi. Hãy xóa hoặc sửa tệp này."_s.arg(
                   path, QString::number(IniFile::kMaxSize >> 20));
    // Missing, Ok and every other status give an empty message, even an Ok file holding a NUL
    // byte.
    default:
        return QString();
    }
}

} // namespace mivo
