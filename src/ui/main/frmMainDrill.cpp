// Page commands of the drill program `pravo`: add the word shown, edit a word
// it holds, open its word list. The program is someone else's; without it next to this one every
// drill command only says where to get it.

#include "config/dictionaryNames.h"
#include "config/log.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "format/escape.h"
#include "format/pageCommand.h"
#include "net/vendorService.h"
#include "render/drillRecord.h"
#include "store/drillLesson.h"
#include "store/lookup.h"
#include "store/pravoSettings.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {

bool TMainForm::requirePravo(bool quiet)
{
    if (PravoInstalled())
        return true;
    if (!quiet)
        m_dialogs.showMessage(MessageKind::Warning,
                              u"Máy bạn chưa có Pravo!\n\rVui lòng truy cập: "_s +
                                  VendorService::FromSettings().siteAddress() +
                                  u" để tải và cài Pravo cùng thư mục với Mivo."_s);
    return false;
}

void TMainForm::addToDrill(const QString& word)
{
    if (!requirePravo() || word.isEmpty())
        return;
    const QString selected = m_lookup.selectedDictionary();
    const QString dictionary = LearnedDictionaryFor(selected);
    TNodeRec entry;
    try {
        mivo::Lookup(m_stores.nodes(), word, dictionary, entry);
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    // The page shown may come from another dictionary than the selection.
    if (entry.isEmpty() && desc()->currentEntry().title == word)
        entry = desc()->currentEntry();
    if (entry.isEmpty()) {
        ShowStatusWarning(u"Không tìm thấy từ "_s + word + u" để đưa vào Pravo."_s);
        return;
    }

    const qint64 id = sendToDrill(entry);
    if (id == 0)
        return;
    const QString edit =
        FormatPageCommand(KeywordCommand(PageCommandKind::EditPravo, QString::number(id)));
    // A page without the button (the multi-word page) only stops the script.
    desc()->ExecuteScript(
        u"theAction = \""_s + JsStringEscape(edit) +
        u"\"; document.getElementById(\"hoc_btn\").innerHTML = \"<a class='dic pravo' "
        u"href='javascript:external.ShowURL(theAction)' title='Sửa thông tin của từ trong "
        u"Pravo'>sửa</a>\";"_s);
    if (settings::PravoRightAway())
        RunDrillSwitch(u"-h"_s);
}

// Adds an entry to the current lesson and tells the user how it went; the
// word leaves the unknown-word list. The lesson word's id, 0 when none.
qint64 TMainForm::sendToDrill(const TNodeRec& entry)
{
    const DrillAddResult added = AddToDrill(DrillRecordFor(entry), settings::PravoRightAway());
    switch (added.outcome) {
    case DrillAddResult::Outcome::NotAdded:
        return 0;
    case DrillAddResult::Outcome::Failed:
        m_dialogs.showMessage(MessageKind::Error, added.message);
        return 0;
    case DrillAddResult::Outcome::Existing:
        ShowStatusWarning(added.message);
        break;
    case DrillAddResult::Outcome::Added:
        ShowStatusOk(added.message);
        break;
    }
    m_unknownWords.removeAll(entry.title);
    return added.id;
}

// "Học" in the history browser: the word of the row's dictionary, its note
// (when it has one) in place of the meaning.
void TMainForm::addHistoryWordToDrill(const QString& word, const QString& dictionary,
                                      const QString& note)
{
    if (!requirePravo() || word.isEmpty())
        return;
    TNodeRec entry;
    try {
        const bool any = dictionary.isEmpty() || dictionary == kAuto;
        mivo::Lookup(m_stores.nodes(), word, any ? u"AVA"_s : dictionary, entry);
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    if (entry.isEmpty()) {
        ShowStatusWarning(u"Không tìm thấy từ "_s + word + u" để đưa vào Pravo."_s);
        return;
    }
    if (!note.trimmed().isEmpty())
        entry.body = note;
    if (sendToDrill(entry) != 0 && settings::PravoRightAway())
        RunDrillSwitch(u"-h"_s);
}

void TMainForm::editInDrill(const QString& argument)
{
    if (!requirePravo())
        return;
    bool number = false;
    const qint64 id = argument.trimmed().toLongLong(&number);
    if (!number) {
        WriteLog(u"Drill edit command without a word id: "_s + argument);
        return;
    }
    if (id == 0)
        return;
    if (!WritePravoSetting(u"MivoNID"_s, QString::number(id))) {
        m_dialogs.showMessage(MessageKind::Error,
                              u"Không ghi được thiết lập của Pravo: "_s + PravoSettingsFile());
        return;
    }
    RunDrillSwitch(u"-e"_s);
}

void TMainForm::openDrillWorkbook()
{
    if (!requirePravo())
        return;
    // The drill program's word list, opened with the user's spreadsheet program.
    const QString workbook = ProgramFolder() + u"Pravo.xls"_s;
    if (!QFileInfo(workbook).isFile())
        ShowStatusWarning(u"Không tìm thấy file "_s + workbook + u"!"_s);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(workbook)))
        ShowStatusWarning(u"Không mở được file "_s + workbook + u"."_s);
}

} // namespace mivo
