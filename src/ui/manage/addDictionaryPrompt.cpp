/*
 * Adds a dictionary file to the nodes database. If the first try reports that a file of that name
 * exists, the user is asked, and only a yes repeats the add with the replace flag. The final
 * notice is then shown, and the result says whether the add took effect.
 */
#include "ui/manage/addDictionaryPrompt.h"

#include "store/maintenance.h"
#include "ui/noticePresenter.h"

namespace mivo {

bool AddDictionaryWithQuestion(TNodesDatabase& db, const QString& path, Dialogs& dialogs)
{
    DictionaryChange change = AddDictionaryFile(db, path);
    if (!change.done && change.notice && change.notice->kind == NoticeKind::DictionaryFileExists) {
        if (!AskNotice(dialogs, *change.notice))
            return false;
        change = AddDictionaryFile(db, path, true);
    }
    ShowNotice(dialogs, change.notice);
    return change.done;
}

} // namespace mivo
