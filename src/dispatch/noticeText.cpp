/*
 * Turns each store and dictionary notice into the text the reader sees, and grades it twice: a
 * severity for a message box and a tone for the badge. NoticeText fills the notice's subject,
 * detail, extra and number fields into fixed wording, and takes two texts from helpers.
 * NoticeSeverity sorts kinds into warning, information and plain, with any kind not listed counted
 * as an error. NoticeTone reads that severity and overrides it only for the two data-move notices.
 */
#include "dispatch/noticeText.h"

#include "config/settings.h"
#include "store/maintenance.h"
#include "store/pravoSettings.h"

using namespace Qt::StringLiterals;

namespace mivo {

QString NoticeText(const Notice& n)
{
    // Which fields a kind reads differs by case: DataFileNotCopied uses subject, detail and extra,
    // most use subject alone, and several use no field at all.
    switch (n.kind) {
    case NoticeKind::MainStoreMissing:
        // The subject is the missing file's name and the detail is the data folder, joined by the
        // "\n\r" line break used throughout this switch.
        return u"Không tìm thấy file "_s + n.subject + u"!"_s + u"\n\r"_s +
               u"Vui lòng kiểm tra lại thư mục lưu dữ liệu: "_s + n.detail;
    case NoticeKind::HistoryMissing:
        return u"Không tìm thấy file history.dat!\n\rVui lòng cài lại Mivo."_s;
    case NoticeKind::DataFolderUnchanged:
        return u"Dữ liệu đang được lưu ở thư mục này rồi: "_s + n.subject;
    case NoticeKind::DataFolderInsideCurrent:
        return u"Không thể lưu dữ liệu vào một thư mục con của thư mục dữ liệu hiện tại ("_s +
               n.subject + u").\nVui lòng chọn thư mục khác."_s;
    case NoticeKind::DataFolderNotCreated:
        return u"Không thể tạo thư mục "_s + n.subject +
               u".\nVui lòng chọn thư mục có quyền ghi."_s + u"\nDữ liệu vẫn được lưu ở: "_s +
               n.detail;
    case NoticeKind::DataFileNotCopied:
        // The subject is what failed to copy, the detail is where it was going, and the extra is
        // the folder that still holds the data.
        return u"Không thể chép "_s + n.subject + u" sang "_s + n.detail +
               u" (ổ đĩa đầy hoặc không có quyền ghi).\nKhông có tệp nào bị mất."_s +
               u"\nDữ liệu vẫn được lưu ở: "_s + n.extra;
    case NoticeKind::DataMoving:
        return u"Đang chuyển dữ liệu. Vui lòng đợi..."_s;
    case NoticeKind::DataMoved:
        return u"Dữ liệu đã được chuyển đến: \n\r"_s + n.subject;
    case NoticeKind::RestartNeeded:
        return u"Please restart Mivo for the changes to take effect!"_s;

    case NoticeKind::HistoryCreated:
        return u"Không tìm thấy tệp lịch sử tra từ (history.dat). Mivo đã tạo tệp mới."_s;
    case NoticeKind::HistoryRenewed:
        return u"Tệp lịch sử tra từ (history.dat) bị hỏng hoặc không đọc được. Mivo đã đổi tên "
               u"nó thành "_s +
               n.subject + u" (không xóa) và dùng một tệp lịch sử mới."_s;
    case NoticeKind::HistoryNotRenewed:
        return u"Không tạo được tệp lịch sử tra từ mới (history.dat). Lịch sử tra từ sẽ "
               u"không được ghi; chi tiết trong Mivo.log."_s;
    // The braces scope reason to this case; number holds the store's result code, and any code
    // other than the two below leaves the reason empty.
    case NoticeKind::HistoryNotWritten: {
        QString reason;
        if (n.number == 8) // SQLITE_READONLY
            reason = u" (thư mục dữ liệu chỉ cho đọc)"_s;
        else if (n.number == 13) // SQLITE_FULL
            reason = u" (đĩa đã đầy)"_s;
        return u"Không ghi được lịch sử tra từ"_s + reason +
               u". Tra từ vẫn dùng bình thường; chi tiết trong Mivo.log."_s;
    }

    case NoticeKind::PravoFolderMissing:
        // The wording comes from the pravo settings helper, so this kind reads no field of the
        // notice.
        return PravoAppFolderError();
    case NoticeKind::PersonalDictionaryMissing:
        return u"Từ điển \"Cá nhân.dic\" đã bị xóa. Bạn vui lòng cài lại MIVOdic! "_s + u"\n\r"_s +
               u"Liên hệ "_s + settings::VendorUrl() + u" để biết thêm thông tin."_s;
    case NoticeKind::DictionaryUnreadable:
        return u"Từ điển \""_s + n.subject +
               u"\" bị hỏng hoặc không đọc được nên tạm thời không dùng. "
               u"Các từ điển khác vẫn dùng bình thường."_s;
    case NoticeKind::DictionaryFileMissing:
        return u"Từ điển "_s + n.subject +
               u" không có trong thư mục \"dic\". Mivo tạm bỏ qua từ điển này "
               u"và dùng lại nó, với vị trí và cách hiện như cũ, khi file trở lại."_s;
    case NoticeKind::VocabularyMissing:
        return u"Không tìm thấy file: Vocabulary.dat!"_s;
    case NoticeKind::LearnedMissing:
        return u"Không tìm thấy file: Learned.dat!"_s;
    case NoticeKind::StoreFailure:
        // StoreFailure carries its whole message in subject, which is shown as it is.
        return n.subject;

    case NoticeKind::DictionaryNotRemovable:
        return u"Xóa từ điển \""_s + n.subject +
               u"\" sẽ làm MIVOdic hoạt động sai. Bạn không thể xóa từ điển này!"_s;
    case NoticeKind::DictionaryInUse:
        return u"Bạn không thể xóa từ điển đang sử dụng. Bạn chỉ xóa được từ điển đã ẩn.\n\r"
               u"Hướng dẫn: Bạn phải làm ẩn từ điển \""_s +
               n.subject + u"\" trước khi xóa nó."_s;
    case NoticeKind::DictionaryLimitReached:
        // Only number is passed on; the limit helper words the whole message.
        return DictionaryLimitMessage(n.number);
    case NoticeKind::NotADictionary:
        return u"Không thể thêm từ điển.\n\rLý do: File \""_s + n.subject +
               u"\" không chứa đúng dữ liệu từ điển."_s;
    case NoticeKind::InvalidDictionaryName:
        return u"Tên từ điển không hợp lệ - Vui lòng sửa lại"_s;
    case NoticeKind::DictionaryFileExists:
        return u"File từ điển \""_s + n.subject + u"\" đã tồn tại."_s + u"\n\r"_s +
               u"Bạn có chắc chắn muốn thêm từ điển này không?"_s + u"\n\r\n\r"_s +
               u"Nếu bạn chọn [Yes], file dữ liệu cũ của từ điển này sẽ bị thay thế."_s +
               u"\n\r"_s + u"Chọn [No] nếu bạn đổi ý."_s;
    case NoticeKind::DictionaryNotCopied:
        return u"Không chép được file từ điển vào "_s + n.subject + u"."_s;
    case NoticeKind::DictionaryShownAgain:
        return u"Từ điển \""_s + n.subject +
               u"\" đã được thêm vào hệ thống. Bạn có thể sử dụng tối đa "_s +
               QString::number(n.number) + u" từ điển một lúc!"_s;
    case NoticeKind::DictionaryInvalidContent:
        return u"File \""_s + n.subject +
               u"\".dic chứa dữ liệu không hợp lệ và không phải là dữ liệu của MIVOdic."_s +
               u"\n\r"_s + u"Bạn vui lòng liên hệ nơi cung cấp file này để được giải đáp!"_s;
    }
    // A kind not handled by any case above gets an empty text.
    return QString();
}

MessageKind NoticeSeverity(const Notice& n)
{
    // Any kind not named below, such as MainStoreMissing or HistoryNotWritten, falls to the
    // default and is an Error.
    switch (n.kind) {
    case NoticeKind::DataFolderInsideCurrent:
    case NoticeKind::DataFolderUnchanged:
    case NoticeKind::HistoryCreated:
    case NoticeKind::HistoryRenewed:
    case NoticeKind::DictionaryUnreadable:
    case NoticeKind::DictionaryFileExists:
        return MessageKind::Warning;
    case NoticeKind::DataMoving:
    case NoticeKind::DataMoved:
    case NoticeKind::RestartNeeded:
    case NoticeKind::DictionaryFileMissing:
    case NoticeKind::DictionaryShownAgain:
        return MessageKind::Information;
    case NoticeKind::DictionaryNotRemovable:
    case NoticeKind::DictionaryInUse:
    case NoticeKind::DictionaryLimitReached:
        return MessageKind::Plain;
    default:
        return MessageKind::Error;
    }
}

StatusTone NoticeTone(const Notice& n)
{
    // DataMoved and DataMoving are decided first; otherwise both would go through Information and
    // come out as Notice.
    switch (n.kind) {
    case NoticeKind::DataMoved:
        return StatusTone::Success;
    case NoticeKind::DataMoving:
        return StatusTone::Notice;
    default:
        break;
    }
    // Information and Plain both give the Notice tone.
    switch (NoticeSeverity(n)) {
    case MessageKind::Error:
        return StatusTone::Error;
    case MessageKind::Warning:
        return StatusTone::Warning;
    default:
        return StatusTone::Notice;
    }
}

} // namespace mivo
