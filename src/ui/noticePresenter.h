#pragma once

#include "config/notice.h"

#include <optional>

namespace mivo {

class Dialogs;

// Where the windows show what the back ends reported: a box for what needs
// the user's eyes now (start-up, the dictionary manager, the preferences), the
// status badge for what happens while looking words up.
void ShowNotices(Dialogs& dialogs, const Notices& notices);
void ShowNotice(Dialogs& dialogs, const std::optional<Notice>& notice);
void ShowNoticesOnBadge(Dialogs& dialogs, const Notices& notices);

// A notice that is a question (a dictionary file that would be replaced):
// true when the user answers Yes.
bool AskNotice(Dialogs& dialogs, const Notice& notice);

} // namespace mivo
