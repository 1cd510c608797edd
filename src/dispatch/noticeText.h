#pragma once

#include "config/notice.h"
#include "platform/dialogs.h"

namespace mivo {

// The words of each notice: the one place that says them, for the windows
// and the terminal alike.
QString NoticeText(const Notice& notice);

// How grave a notice is when it shows in a box (or on the badge).
MessageKind NoticeSeverity(const Notice& notice);
StatusTone NoticeTone(const Notice& notice);

} // namespace mivo
