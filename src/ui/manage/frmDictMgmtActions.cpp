// The manager's changes to the catalogue: show/hide, delete, add a file, the
// download page.

#include "ui/manage/frmDictMgmt.h"

#include "net/vendorService.h"
#include "platform/dialogs.h"
#include "store/dictPaths.h"
#include "store/maintenance.h"
#include "store/stores.h"
#include "ui/manage/addDictionaryPrompt.h"
#include "ui/manage/dictionaryListView.h"
#include "ui/noticePresenter.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {

void TDMForm::mnuShowHideClick()
{
    const QString name = selectedName();
    // The buttons are already disabled during an import; this guard also covers direct calls.
    if (name.isEmpty() || importRunning())
        return;
    TNodesDatabase& db = m_stores.nodes();
    try {
        // A hidden dictionary is made visible only once it is attached. When it is not attached,
        // attaching is tried first, its notice is shown, and a failed attach leaves it hidden.
        if (IsHidden(db, name)) {
            bool attached = db.IsAttached(name);
            if (!attached) {
                const DictionaryChange change = AttachNewDictionary(db, name);
                ShowNotice(m_dialogs, change.notice);
                attached = change.done;
            }
            if (attached) {
                ToggleVisible(db, name);
                // Its file may have changed while it was hidden.
                SetEntryCount(db, name, CountEntries(db, name));
            }
        } else if (IsProtected(name)) {
            m_dialogs.showMessage(MessageKind::Information,
                                  u"Bạn không thể ẩn từ điển Cá Nhân, Ngữ Pháp, Karaoke và từ "
                                  u"điển AVA (Anh Việt Anh)!"_s);
            // Returning here skips the redisplay and the menu reset, since nothing changed.
            return;
        } else {
            ToggleVisible(db, name);
            // A hidden dictionary is detached only when it is attached, so an unattached one is
            // left alone.
            if (db.IsAttached(name))
                db.Detach(name);
        }
    } catch (const std::exception& e) {
        reportError(e);
    }
    // This runs after errors as well, so the list and the menus show what the store now holds.
    DisplayList();
    ResetMenuData();
}

void TDMForm::mnuDeleteClick()
{
    const QString name = selectedName();
    if (name.isEmpty() || importRunning())
        return;
    if (!m_dialogs.askYesNo(MessageKind::Warning,
                            u"Bạn có chắc chắn muốn xóa từ điển \""_s + name + u"\" không?"_s +
                                u"\n\r\n\r"_s +
                                u"Nếu bạn chọn [Yes], file dữ liệu tương ứng của từ điển này sẽ "
                                u"bị xóa."_s +
                                u"\n\r"_s + u"Chọn [No] nếu bạn đổi ý."_s))
        return;
    // The current status is saved and restored around the delete. repaint() paints "Deleting..."
    // at once, because no events are processed while DeleteDictionary runs.
    const QString status = statusText();
    SetStatus(u"Deleting..."_s);
    repaint();
    bool deleted = false;
    try {
        const DictionaryChange change = DeleteDictionary(m_stores.nodes(), name);
        ShowNotice(m_dialogs, change.notice);
        deleted = change.done;
    } catch (const std::exception& e) {
        reportError(e);
    }
    SetStatus(status);
    // The list and the menus are refreshed only when the delete reports it was done.
    if (deleted) {
        DisplayList();
        ResetMenuData();
    }
}

void TDMForm::BtnAddNewDicClick()
{
    const QString filter = u"MIVOdic (*.dic)"_s;
    const QString path =
        m_chooseFile ? m_chooseFile(filter)
                     : QFileDialog::getOpenFileName(this, u"Thêm từ điển"_s, QString(), filter);
    if (path.isEmpty())
        return;
    AddDic(path);
}

bool TDMForm::AddDic(const QString& path)
{
    // During an import, nothing is added and the result is false, without a message.
    if (importRunning())
        return false;
    bool added = false;
    try {
        added = AddDictionaryWithQuestion(m_stores.nodes(), path, m_dialogs);
    } catch (const std::exception& e) {
        reportError(e);
    }
    // The list is redisplayed even when adding failed or threw.
    DisplayList();
    if (added) {
        ResetMenuData();
        // The new row is found by the name DictNameFromFile derives from the file name, and is
        // made current.
        if (QTreeWidgetItem* item = m_list->itemNamed(DictNameFromFile(QFileInfo(path).fileName())))
            m_list->setCurrentItem(item);
    }
    return added;
}

void TDMForm::LabelDownloadClick()
{
    // Opens the download page with the desktop's default handler, usually the web browser.
    QDesktopServices::openUrl(QUrl(VendorService::FromSettings().downloadDictionariesUrl()));
}

} // namespace mivo
