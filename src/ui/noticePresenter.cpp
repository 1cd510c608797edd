/*
 * Turns back-end notices into Dialogs calls: a message box with each notice's severity, a
 * status-badge entry with its tone, or a yes/no question. Several notices are shown one after
 * another in list order, and an empty optional shows nothing.
 */
#include "ui/noticePresenter.h"

#include "dispatch/noticeText.h"
#include "platform/dialogs.h"

namespace mivo {

void ShowNotices(Dialogs& dialogs, const Notices& notices)
{
    for (const Notice& notice : notices)
        dialogs.showMessage(NoticeSeverity(notice), NoticeText(notice));
}

void ShowNotice(Dialogs& dialogs, const std::optional<Notice>& notice)
{
    if (notice)
        dialogs.showMessage(NoticeSeverity(*notice), NoticeText(*notice));
}

void ShowNoticesOnBadge(Dialogs& dialogs, const Notices& notices)
{
    for (const Notice& notice : notices)
        dialogs.showStatus(NoticeText(notice), NoticeTone(notice));
}

bool AskNotice(Dialogs& dialogs, const Notice& notice)
{
    return dialogs.askYesNo(NoticeSeverity(notice), NoticeText(notice));
}

} // namespace mivo
