#include "dispatch/errorReport.h"

#include "config/log.h"
#include "store/maintenance.h"
#include "store/nodesDatabase.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Who users write to about an error.
const QString kContact = u"mivo.dictionary"_s;

} // namespace

QString ErrorLocation(const QString& message)
{
    const qsizetype start = message.indexOf(u"at address"_s);
    if (start < 0)
        return QString();
    const qsizetype from = start + 10;
    const qsizetype end = message.indexOf(u"in module"_s, from);
    if (end < 0)
        return QString();
    return message.mid(from, end - from).trimmed();
}

QString ErrorReportText(const QString& message)
{
    return u"Mivo phát hiện lỗi: "_s + message + u"\n\r"_s + u"Liên hệ tác giả qua Skype: "_s +
           kContact + u" để được sớm khắc phục."_s + u"\n\r"_s +
           u"-------------------------------------------"_s + u"\n\r"_s + u"Bỏ qua lỗi này? "_s +
           u"\n\r"_s + u"Nếu lỗi không nghiêm trọng, bạn có thể chọn Yes để bỏ qua."_s;
}

bool ErrorWantsReport(const QString& message, TNodesDatabase& db)
{
    try {
        WriteLog(message);
        return !IsErrorIgnored(db, ErrorLocation(message));
    } catch (...) {
        // An unreadable store still lets the user see the error.
        return true;
    }
}

void IgnoreErrorAt(const QString& message, TNodesDatabase& db)
{
    try {
        IgnoreError(db, ErrorLocation(message));
    } catch (...) {
        // The last handler must not fail in turn; the question comes again.
    }
}

} // namespace mivo
