/*
 * Maps any exception to the text a window shows and the line the log gets: a MivoError supplies
 * both, any other exception logs its what() and shows the fixed generic sentence.
 */
#include "config/mivoError.h"

#include "config/log.h"

using namespace Qt::StringLiterals;

namespace mivo {

QString UserMessage(const std::exception& error)
{
    if (const auto* ours = dynamic_cast<const MivoError*>(&error))
        return ours->userMessage();
    return u"Mivo gặp lỗi không mong đợi. Chi tiết đã được ghi vào tệp Mivo.log."_s;
}

QString ReportError(const std::exception& error)
{
    const auto* ours = dynamic_cast<const MivoError*>(&error);
    WriteLog(ours ? ours->message() : QString::fromUtf8(error.what()));
    return UserMessage(error);
}

} // namespace mivo
