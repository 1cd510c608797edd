// The main menu and the dictionary menu of the input box.

#include "config/configError.h"
#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "net/vendorService.h"
#include "render/multiWordPage.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/learnedWords.h"
#include "store/stores.h"
#include "ui/browse/frmHistory.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/manage/frmAddWord.h"
#include "ui/manage/frmDictMgmt.h"
#include "ui/noticePresenter.h"
#include "ui/quickview/frmQuickView.h"

#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Menu data of the automatic item. The listed dictionaries take 0, 1, 2 … in menu order instead,
// so this tag stays apart from theirs.
constexpr int kAutoTag = 254;

// The menu caption with every '&' removed, e.g. "&Oxford" gives "Oxford". mnuDictAutoClick uses
// the result as the dictionary name, so a caption must match a dictionary's name once the
// ampersands are gone.
QString plainCaption(const QAction* action)
{
    QString caption = action->text();
    caption.remove(u'&');
    return caption;
}

// A quick-lookup switch kept in the settings file; changed lets the hook
// helper read the new state.
QAction* addSwitch(QMenu* menu, const QString& caption, bool on, void (*store)(bool),
                   const std::function<void()>& changed)
{
    // The tick starts from the stored state. On each toggle the new state is stored first and
    // changed runs after it, even when storing failed, so the helper always restarts with whatever
    // the settings now hold.
    QAction* a = menu->addAction(caption);
    a->setCheckable(true);
    a->setChecked(on);
    QObject::connect(a, &QAction::toggled, menu, [store, changed](bool checked) {
        try {
            store(checked);
        } catch (const SettingsWriteError& e) {
            // No exception may leave a slot; the tick holds for this session.
            ReportError(e);
        }
        changed();
    });
    return a;
}

} // namespace

// Creates every submenu and action pointer that updateQuickLookupSwitches, updateVocabularyCaption
// and CreateMenuDictItems later use. It must therefore run before any of them, and the dictionary
// submenu stays empty until CreateMenuDictItems fills it.
void TMainForm::buildPopupMenu()
{
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(u"PopupMenu"_s);

    // Shared by the quick-lookup switches: after a switch is stored, the helper is restarted so it
    // picks up the new state.
    const auto restart = [this] { restartHelper(); };
    m_mnuHotkeys = m_popupMenu->addMenu(u"Tra nhanh"_s);
    m_mnuHotkeys->setObjectName(u"MnuHotkeyEnabled"_s);
    m_mnuDoubleCtrl =
        addSwitch(m_mnuHotkeys, u"Bôi chọn và gõ Ctrl 2 lần"_s, settings::DoubleCtrlEnabled(),
                  &settings::SetDoubleCtrlEnabled, restart);
    m_mnuCtrlRight =
        addSwitch(m_mnuHotkeys, u"Giữ phím Ctrl và nhấp chuột Phải"_s,
                  settings::CtrlRightMouseEnabled(), &settings::SetCtrlRightMouseEnabled, restart);
    m_mnuDoubleClick =
        addSwitch(m_mnuHotkeys, u"Tra nhanh: Nhấp đôi"_s, settings::DoubleClickEnabled(),
                  &settings::SetDoubleClickEnabled, restart);
    m_mnuSelection =
        addSwitch(m_mnuHotkeys, u"Tra nhanh: Bôi chọn"_s, settings::GoogleTranslateEnabled(),
                  &settings::SetGoogleTranslateEnabled, restart);
    // Unlike the other switches, this one first stops any reading in progress when it is turned
    // off. It stops nothing when it is turned on.
    m_mnuQuickRead = addSwitch(m_mnuHotkeys, u"Đọc ngay (Bôi là đọc) "_s, settings::QuickRead(),
                               &settings::SetQuickRead, [this] {
                                   // Switched off: a reading it started stops too.
                                   if (!settings::QuickRead() && m_quickView)
                                       m_quickView->StopAllSlots();
                                   restartHelper();
                               });
    m_mnuHotkeys->addSeparator();
    QAction* hotkeys = m_mnuHotkeys->addAction(u"Cấu hình phím nóng..."_s);
    hotkeys->setObjectName(u"mnuHotkeyConfig"_s);
    connect(hotkeys, &QAction::triggered, this, [this] { ShowPreferences(1); });
    QAction* help = m_mnuHotkeys->addAction(u"Hướng dẫn tra nhanh..."_s);
    connect(help, &QAction::triggered, this,
            [this] { openAddress(VendorService::FromSettings().quickSearchHelpUrl()); });
    // Each time the menu opens, the ticks are set again from the settings, because other windows
    // may have changed them since.
    connect(m_popupMenu, &QMenu::aboutToShow, this, &TMainForm::updateQuickLookupSwitches);
    m_popupMenu->addSeparator();

    m_mnuDict = m_popupMenu->addMenu(u"Từ điển"_s);
    m_mnuDict->setObjectName(u"mnuDict"_s);
    // An item whose window this program lacks is disabled.
    QAction* history = m_popupMenu->addAction(u"Lịch sử..."_s);
    history->setObjectName(u"mnuHistory"_s);
    connect(history, &QAction::triggered, this, &TMainForm::mnuHistoryClick);
    QAction* preferences = m_popupMenu->addAction(u"Cấu hình..."_s);
    preferences->setObjectName(u"mnuConfig"_s);
    connect(preferences, &QAction::triggered, this, [this] { ShowPreferences(0); });
    m_popupMenu->addSeparator();
    QAction* grammar = m_popupMenu->addAction(u"Ngữ pháp..."_s);
    grammar->setObjectName(u"mnuGrammar"_s);
    connect(grammar, &QAction::triggered, this, &TMainForm::mnuGrammarClick);
    m_mnuKaraoke = m_popupMenu->addAction(u"Karaoke..."_s);
    m_mnuKaraoke->setObjectName(u"mnuKaraoke"_s);
    connect(m_mnuKaraoke, &QAction::triggered, this, &TMainForm::mnuKaraokeClick);
    // Shown only when a karaoke dictionary is present. mnuManageClick checks again each time the
    // manager reports a change.
    m_mnuKaraoke->setVisible(DictionaryAvailable(u"karaoke"_s));
    m_popupMenu->addSeparator();
    m_mnuVocabulary = m_popupMenu->addAction(u"Vốn từ"_s);
    m_mnuVocabulary->setObjectName(u"mnuVocabulary"_s);
    connect(m_mnuVocabulary, &QAction::triggered, this, &TMainForm::mnuVocabularyClick);
    QAction* sounds = m_popupMenu->addAction(u"Tải âm thanh (nghe không cần mạng)..."_s);
    sounds->setObjectName(u"mnuDownloadSounds"_s);
    connect(sounds, &QAction::triggered, this, &TMainForm::mnuDownloadSoundsClick);
    m_popupMenu->addSeparator();
    QAction* guide = m_popupMenu->addAction(u"Hướng dẫn..."_s);
    guide->setObjectName(u"mnuHelp"_s);
    connect(guide, &QAction::triggered, this, &TMainForm::mnuHelpClick);
    QAction* quit = m_popupMenu->addAction(u"Đóng"_s);
    quit->setObjectName(u"mnuQuit"_s);
    // Closing the main window from here is how the program quits.
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void TMainForm::updateQuickLookupSwitches()
{
    // The settings are the truth: the definition window's toggles and the
    // preferences write them too.
    const std::pair<QAction*, bool> switches[] = {
        {m_mnuDoubleCtrl, settings::DoubleCtrlEnabled()},
        {m_mnuCtrlRight, settings::CtrlRightMouseEnabled()},
        {m_mnuDoubleClick, settings::DoubleClickEnabled()},
        {m_mnuSelection, settings::GoogleTranslateEnabled()},
        {m_mnuQuickRead, settings::QuickRead()},
    };
    for (const auto& [action, on] : switches) {
        // Without the blocker, setChecked would emit toggled. addSwitch would then write the value
        // back and restart the helper on every menu opening.
        const QSignalBlocker block(action);
        action->setChecked(on);
    }
    // The master hot-key setting enables or disables the whole submenu. Besides that, three items
    // are switched directly; the two Ctrl items follow only the submenu.
    const bool enabled = settings::HotKeyEnabled();
    m_mnuHotkeys->menuAction()->setEnabled(enabled);
    for (QAction* action : {m_mnuDoubleClick, m_mnuSelection, m_mnuQuickRead})
        action->setEnabled(enabled);
}

// Returns the learned-word count and puts it in the caption, e.g. 37 gives "Vốn từ: 37". If the
// count fails, the caption loses its number and the method returns 0.
int TMainForm::updateVocabularyCaption()
{
    try {
        const int total = LearnedCount(m_stores.nodes());
        m_mnuVocabulary->setText(u"Vốn từ: "_s + QString::number(total));
        return total;
    } catch (const std::exception& e) {
        ReportError(e);
        m_mnuVocabulary->setText(u"Vốn từ"_s);
        return 0;
    }
}

void TMainForm::mnuManageClick()
{
    HideMivo();
    // One manager is created and kept for later openings. Its change signal rebuilds the
    // dictionary menu and checks karaoke again.
    if (!m_dictManager) {
        m_dictManager = new TDMForm(m_stores, m_dialogs);
        connect(m_dictManager, &TDMForm::dictionariesChanged, this, [this] {
            CreateMenuDictItems();
            m_mnuKaraoke->setVisible(DictionaryAvailable(u"karaoke"_s));
        });
    }
    m_dictManager->show();
    m_dictManager->raise();
    m_dictManager->activateWindow();
}

void TMainForm::mnuImportExcelClick()
{
    HideMivo();
    // A separate manager each time, modal, which deletes itself when closed. The import starts
    // from the event loop, after show has returned.
    auto* manager = new TDMForm(m_stores, m_dialogs);
    manager->setAttribute(Qt::WA_DeleteOnClose);
    manager->setWindowModality(Qt::ApplicationModal);
    connect(manager, &TDMForm::dictionariesChanged, this, [this] { CreateMenuDictItems(); });
    // The manager opened from "Quản lý từ điển" shows the new word count too.
    connect(manager, &TDMForm::importFinished, this, [this] {
        if (m_dictManager)
            m_dictManager->DisplayList();
    });
    manager->show();
    QTimer::singleShot(0, manager, &TDMForm::btnImportExcelClick);
}

// When edit is false, the word is looked up but never used, because a new word starts from an
// empty form.
void TMainForm::openWordEditor(bool edit)
{
    // The word on show, else what the box holds.
    QString word = m_lastResult.entry.title;
    if (word.isEmpty())
        word = m_q->text().trimmed();
    HideMivo();
    // The editor is built once and reused; its save signal is connected only at that point.
    if (!m_addWord) {
        m_addWord = new TAddWordForm(m_stores, m_dialogs);
        connect(m_addWord, &TAddWordForm::wordSaved, this,
                [this](const QString& title) { ShowStatusOk(u"Đã lưu: "_s + title); });
    }
    if (edit)
        m_addWord->ShowForEdit(word);
    else
        m_addWord->ShowForNewWord();
}

void TMainForm::mnuHistoryClick()
{
    HideMivo();
    // Built once. Its lookups, learned-word changes and drill requests are sent back into this
    // window.
    if (!m_history) {
        m_history = new TFormHistory(m_stores, m_dialogs);
        connect(m_history, &TFormHistory::lookupRequested, this,
                [this](const QString& word, const QString& dictionary) {
                    Lookup({.text = word, .dictionary = dictionary});
                });
        connect(m_history, &TFormHistory::learnedChanged, this,
                [this] { updateVocabularyCaption(); });
        connect(m_history, &TFormHistory::drillRequested, this, &TMainForm::addHistoryWordToDrill);
    }
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

void TMainForm::mnuVocabularyClick()
{
    QStringList words;
    try {
        // A failure to read the learned words counts as having none, so the user sees the "no
        // words" message instead of an error.
        words = LearnedTitles(m_stores.nodes());
    } catch (const std::exception&) {
    }
    if (words.isEmpty()) {
        ShowStatusError(u"Bạn chưa biết từ nào!"_s);
        return;
    }
    ShowStatusOk(u"Vốn từ..."_s);
    m_readList = words;
    // The unknown-word page stays what the "Tra Tất" result image shows.
    const QString unknownPage = m_multiWordPage;
    try {
        showMultiWordPage(BuildMultiWordPage(m_stores.nodes(), words, multiWordOptions(true)));
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
    }
    // The vocabulary page was already displayed inside showMultiWordPage. Restoring the field
    // afterwards means the next ShowDefinition call draws the unknown-word page again.
    m_multiWordPage = unknownPage;
}

// Rebuilds the dictionary submenu from scratch each time. The steps are: repair the catalogue,
// take the stored current dictionary as the selection, add the automatic item, add one item per
// listed dictionary, then add the management items.
void TMainForm::CreateMenuDictItems()
{
    m_mnuDict->clear();
    // Dictionaries whose files have gone leave the menu (not the catalogue) first.
    try {
        ShowNotices(m_dialogs, m_stores.nodes().RepairCatalogue().notices);
    } catch (const std::exception&) {
        // The menu lists what the catalogue holds now.
    }
    // The selection is reset to the store's current dictionary on every rebuild, so the ticks
    // below follow the store, not the previous menu.
    m_lookup.setSelectedDictionary(m_stores.nodes().currentDictionaryHeld());

    auto* group = new QActionGroup(m_mnuDict);
    // Exclusive, so ticking one dictionary unticks the rest. The tick is matched by name, so two
    // items with the same name could both start out ticked.
    group->setExclusive(true);
    auto addItem = [&](const QString& name, int tag) {
        QAction* a = m_mnuDict->addAction(name);
        a->setCheckable(true);
        a->setData(tag);
        a->setChecked(name == m_lookup.selectedDictionary());
        group->addAction(a);
        // Every item, the automatic one included, goes through mnuDictAutoClick, which reads the
        // name back from the caption.
        connect(a, &QAction::triggered, this, [this, a] { mnuDictAutoClick(a); });
    };
    addItem(kAuto, kAutoTag);
    m_mnuDict->addSeparator();
    int tag = 0;
    // kAuto is skipped here because it already heads the menu. With a list of kAuto, A, B, the
    // items are: automatic 254, A 0, B 1.
    for (const TDictRec& d : std::as_const(DictionaryList())) {
        if (d.name != kAuto)
            addItem(d.name, tag++);
    }
    m_mnuDict->menuAction()->setText(u"Từ điển ("_s + m_lookup.selectedDictionary() + u")"_s);

    m_mnuDict->addSeparator();
    QAction* manage = m_mnuDict->addAction(u"Quản lý từ điển"_s);
    manage->setObjectName(u"mnuManageDictionaries"_s);
    connect(manage, &QAction::triggered, this, &TMainForm::mnuManageClick);
    m_mnuDict->addSeparator();
    QAction* addWord = m_mnuDict->addAction(u"Thêm từ mới"_s);
    addWord->setObjectName(u"mnuAddWord"_s);
    connect(addWord, &QAction::triggered, this, [this] { openWordEditor(false); });
    QAction* editWord = m_mnuDict->addAction(u"Sửa từ"_s);
    editWord->setObjectName(u"mnuEditWord"_s);
    connect(editWord, &QAction::triggered, this, [this] { openWordEditor(true); });
    QAction* importExcel = m_mnuDict->addAction(u"Nhập từ Excel"_s);
    importExcel->setObjectName(u"mnuImportExcel"_s);
    connect(importExcel, &QAction::triggered, this, &TMainForm::mnuImportExcelClick);
}

void TMainForm::mnuDictAutoClick(QAction* action)
{
    const QString name = plainCaption(action);
    action->setChecked(true);
    try {
        // If the store rejects the change, the error is shown, but the in-memory selection and the
        // caption below still switch to the new name.
        m_stores.nodes().SetCurrentDictionary(name);
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
    }
    m_lookup.setSelectedDictionary(name);
    m_mnuDict->menuAction()->setText(u"Từ điển ("_s + name + u")"_s);
    // Text in the box is looked up again in the new dictionary. Lookup trims it, so text that is
    // only spaces never gets this far.
    if (!m_q->text().trimmed().isEmpty())
        Lookup({.text = m_q->text(), .dictionary = name});
}

void TMainForm::ReloadDicAndMenu()
{
    // Order matters: the folder scan, then the catalogue load, then attaching. A failure in
    // loading skips attaching, and the menu is rebuilt either way.
    ScanDicFolder();
    try {
        ShowNotices(m_dialogs, m_stores.nodes().LoadDictionaryList());
        ShowNotices(m_dialogs, m_stores.nodes().AttachDictionaries());
    } catch (const std::exception&) {
        // Whatever could be attached is used; the menu shows the catalogue.
    }
    CreateMenuDictItems();
    // Focus returns to the definition window's own input box if that window is showing, otherwise
    // to this window's box.
    if (m_desc && m_desc->isVisible()) {
        m_desc->raise();
        m_desc->inputBox()->selectAll();
    } else {
        m_q->setFocus();
    }
}

} // namespace mivo
