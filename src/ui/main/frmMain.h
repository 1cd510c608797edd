#pragma once

#include "dispatch/lookupController.h"
#include "platform/dialogs.h"
#include "render/multiWordPage.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QProgressDialog;
class QTimer;
class QToolButton;

namespace mivo {

class HelperProcess;
class Pronunciation;
class Stores;
class SuggestionList;
class TAddWordForm;
class TDMForm;
class TFormHelp;
class TFormHistory;
class TGrammarForm;
class TFormQuickView;
class TFormStatus;
class TPrefForm;
class TfrmWordDesc;
class TVoices;

// The input box: a small borderless window with the edit `q`, the suggestion
// list `cb` and the main menu. Every lookup of the program goes through its
// Lookup, which asks the lookup controller and acts on the outcome: entries
// and lists go to the definition window, addresses to the browser, phrases no
// dictionary holds to the multi-word page.
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    TMainForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    QLineEdit* q() const { return m_q; }
    SuggestionList* cb() const { return m_cb; }
    // The definition window, created on first use (after the box shows).
    TfrmWordDesc* definitionWindow() { return desc(); }
    // "MIVO Google Translate": translation pages (mode 2).
    // The translation window, created on first use.
    TfrmWordDesc* translationWindow();
    // The history browser; null until first opened.
    TFormHistory* historyWindow() const { return m_history; }
    // The grammar reader; null until first opened.
    TGrammarForm* grammarWindow() const { return m_grammar; }
    // The help window last opened; null when none is open.
    TFormHelp* helpWindow() const;
    // The dictionary manager; null until first opened.
    TDMForm* dictionaryManager() const { return m_dictManager; }
    // The word editor; null until first opened.
    TAddWordForm* wordEditor() const { return m_addWord; }
    // The pop-up for a second entry; null until first used.
    TfrmWordDesc* extraDefinitionWindow() const { return m_extra; }
    TFormStatus* statusBadge() const { return m_status; }
    // The preferences window; null until first opened.
    TPrefForm* preferencesWindow() const { return m_prefs; }
    // Opens the preferences on tab (0 general, 1 hotkeys, reading and data folder).
    void ShowPreferences(int tab);
    // "MIVO Quick View"; null until first used ("Select" with MiniTranslate
    // on, "Mini", "Read").
    TFormQuickView* quickViewWindow() const { return m_quickView; }
    // The program's speech engine, which the quick view reads with; none in
    // most tests (the quick view then says it cannot read).
    void setVoices(TVoices* voices) { m_voices = voices; }
    QMenu* dictionaryMenu() const { return m_mnuDict; }
    // The "Tra nhanh" switches for double click and selection.
    QAction* doubleClickSwitch() const { return m_mnuDoubleClick; }
    QAction* selectionSwitch() const { return m_mnuSelection; }
    LookupController& lookupController() { return m_lookup; }
    // The last lookup's outcome (what the definition window was handed).
    const LookupOutcome& lastResult() const { return m_lastResult; }

    // --- Lookup ---
    // Runs the lookup (the box shows the text while it runs and the outcome's
    // box text afterwards) and acts on the outcome. Store errors are shown.
    LookupOutcome Lookup(const LookupRequest& request);
    // Hands the last result to the definition window: mode 1 entry or list,
    // 3 the multi-word page, 4 the web page at address.
    void ShowDefinition(const QString& address, int mode);
    // Shows entry in the pop-up window near the pointer.
    void ShowExtraDefinition(const TNodeRec& entry);

    // --- Multi-word page ("Tra Tất") ---
    // Keeps the words of passage the user does not know yet and shows them in
    // mode 3.
    void RunMultiLookup(const QString& passage);
    const QStringList& unknownWords() const { return m_unknownWords; }
    // "Multi" and the quick view's "Tra Tất": a phrase goes to the multi-word
    // page, a word is looked up; the box is emptied.
    void MultiWordLookup(const QString& passage);
    // The phrase of the last Phrase outcome (also of a hidden lookup).
    QString PendingMultiWordText;

    // Lookup-flow flags read by the pop-up placement.
    bool SkipNextCursorPlacement = false;
    bool CursorPlacementArmed = false;
    bool FirstShowPending = true;

    // "/x" typed into the box: runs the launcher entry for x and answers
    // whether x is one (the key is then swallowed). Unset: no launcher.
    void setShortcutRunner(std::function<bool(QChar)> run) { m_runShortcut = std::move(run); }

    // --- Commands of the hook helper and of a second start ---
    // Presses the command button with this caption: "Quick", "Select",
    // "Auto", "Read", "Multi", "Mini", "Google", "ConfigMivo", "Detect",
    // "ShowInput", and "SecondStart" (another start of the program). Other
    // captions are ignored.
    void RunCommand(const QString& caption);
    // 1: look the captured text up; 2: look it up when it is an English
    // headword, else translate it.
    void QuickLookup(int kind);
    // Set while a quick-lookup command runs: a lookup that finds nothing ends silently.
    bool QuickCommandActive = false;
    // The helper the quick-lookup switches restart; none in tests.
    void setHookHelper(HelperProcess* helper);
    // The player of the definition windows' play icons; none in most tests.
    void setPronunciation(Pronunciation* pronunciation);
    // Starts the hook helper after start-up and places the box: the first
    // time near the top of the screen, later parked when the helper runs.
    void StartQuickLookup();
    // The launcher entry of "/" + key; false when key is not one.
    bool RunShortcut(QChar key);
    // The translation site's page for text in the translation window.
    void TranslateInWindow(const QString& text);
    void OpenTranslationWindow(const QString& address);

    // --- Status badge ---
    void ShowStatus(const QString& text, const QColor& colour);
    void ShowStatusOk(const QString& text);
    void ShowStatusNotice(const QString& text);
    void ShowStatusWarning(const QString& text);
    void ShowStatusError(const QString& text);
    void ShowStatusTone(const QString& text, StatusTone tone);

    // --- Typing support ---
    void StopAutoComplete();
    // One suggestion round for the text of q (two or more characters), into
    // cb, or into the definition window's list while that window is typed in.
    void RunSuggestions();

    // --- Menus ---
    void CreateMenuDictItems();
    void ReloadDicAndMenu();

    // --- Showing and placing ---
    void HideMivo();
    bool IsHiding() const;
    void GotoDefaultLoc();
    // Brings the box back on screen, active, with q focused (second start).
    void ShowInputBox();
    // Empties the box and shows it near the pointer (the definition window's
    // search image).
    void ShowInputBoxNearPointer();
    void SetAppearance(bool keepWidth);
    void changeWidth(int width);
    // Opacity for a transparency in percent (FormAlpha).
    void ApplyTransparency(int percent);

    bool hidden() const { return m_hidden; }

signals:
    // The box was closed: the program ends.
    void closed();
    // A downloaded sound store is in place: the player forgets what it knew.
    void soundStoreReplaced();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // First show: ShowInput, warm-up of the definition windows.
    void FirstShow();
    void showMultiWordPage(const QString& body);
    void showPhraseWithoutTranslation(const UnknownWords& words);
    // The translation page of a typed phrase loaded, or failed to.
    void translationPageLoaded(bool ok);
    void showUnknownWords(const UnknownWords& found);
    MultiWordPageOptions multiWordOptions(bool vocabularyPage);
    TfrmWordDesc* desc();
    // The quick view, created on first use (frmMainQuickView.cpp).
    TFormQuickView* quickView();
    // The translation window's switch-back: the quick view takes its text.
    void switchBackToQuickView();

    void buildControls();
    void buildPopupMenu();
    void connectDefinitionWindow();

    // Page commands that change the user's words (frmMainPageCommands.cpp).
    void handlePageCommand(const QString& command);
    void markLearned(const QString& word, bool known);
    void markAllLearned();
    void markCommonLearned(const QString& word);

    // The drill program's commands (frmMainDrill.cpp).
    // False, after the message where to get it unless quiet, when `pravo` is
    // not installed.
    bool requirePravo(bool quiet = false);
    void addToDrill(const QString& word);
    void addHistoryWordToDrill(const QString& word, const QString& dictionary, const QString& note);
    qint64 sendToDrill(const TNodeRec& entry);
    void editInDrill(const QString& argument);
    void openDrillWorkbook();

    // Typing (frmMainTyping.cpp).
    bool qKeyPress(QKeyEvent* event);
    void qKeyUp(QKeyEvent* event);
    void qChange(const QString& text);
    bool lookupTyped(const QString& text);
    bool isDictionaryChoice(const QString& name);
    void TimerMainTimer();
    void cbChange(QListWidgetItem* item);
    void moveSuggestion(int step);
    bool shortcutKey(QKeyEvent* event);

    // Menus (frmMainMenus.cpp).
    void mnuDictAutoClick(QAction* action);
    void mnuVocabularyClick();
    void mnuHistoryClick();
    void mnuManageClick();
    // Grammar reader and help (frmMainGrammar.cpp).
    void mnuGrammarClick();
    void mnuHelpClick();
    TGrammarForm* grammarForm();
    // A unit link of a definition page ("title|grammar+").
    void openGrammarUnit(const QString& title, const QString& dictionary);
    // "grammar.html": the theme's unit list in the definition window (mode 4).
    void showGrammarList();
    // "Nhập từ Excel": a manager of its own, modal, with the file dialog at once.
    void mnuImportExcelClick();
    // "Thêm từ mới" / "Sửa từ" (the word shown, else the box's text).
    void openWordEditor(bool edit);

    // The list browsers, a new window per request (frmMainBrowsers.cpp).
    void mnuKaraokeClick();
    void openCoreVocabulary(const QString& text);
    void keepListWindow(QWidget* window);
    void closeListWindows();

public:
    // "Tải âm thanh...": the offline sound store, with a progress window.
    void mnuDownloadSoundsClick();

private:
    // Re-reads the learned total for the menu's "Vốn từ" and returns it (0
    // when it cannot be read).
    int updateVocabularyCaption();
    void updateQuickLookupSwitches();

    // Placement (frmMain.cpp).
    void park();
    void startMove();
    void storeGeometry();
    void jumpSideways();
    void setTopMost(bool on);
    void ImageStop_Auto_HideClick();
    void ImageAuto_HideClick();
    void ImageCloseClick();
    void updateAutoHideImages();

    // Commands (frmMainCommands.cpp).
    QString CapturedText();
    void bringDefinitionToFront();
    // "Read": the quick view reads text at once and shows it when visible.
    void ReadCapturedText(const QString& captured);
    // "mivh" with a drill-program switch, when the drill program is installed.
    void RunDrillSwitch(const QString& argument);
    void restartHelper();

    std::optional<QRect> statusAnchor() const;
    void openAddress(const QString& address);

    Stores& m_stores;
    Dialogs& m_dialogs;
    LookupController m_lookup;
    LookupOutcome m_lastResult;

    QLineEdit* m_q = nullptr;
    SuggestionList* m_cb = nullptr;
    QWidget* m_panelCover = nullptr;
    QWidget* m_panelMainMenu = nullptr;
    QLabel* m_labelMenu = nullptr;
    QToolButton* m_imageAutoHide = nullptr;
    QToolButton* m_imageStopAutoHide = nullptr;
    QToolButton* m_imageClose = nullptr;
    QToolButton* m_clearButton = nullptr;
    QTimer* m_timerMain = nullptr;
    QTimer* m_storeTimer = nullptr; // stores the geometry once a move has settled
    QMenu* m_popupMenu = nullptr;
    QMenu* m_mnuDict = nullptr;
    QAction* m_mnuVocabulary = nullptr;
    QAction* m_mnuKaraoke = nullptr;
    QMenu* m_mnuHotkeys = nullptr;
    QAction* m_mnuDoubleCtrl = nullptr;
    QAction* m_mnuCtrlRight = nullptr;
    QAction* m_mnuQuickRead = nullptr;
    QAction* m_mnuDoubleClick = nullptr;
    QAction* m_mnuSelection = nullptr;

    TfrmWordDesc* m_desc = nullptr;
    TfrmWordDesc* m_translation = nullptr;
    TfrmWordDesc* m_extra = nullptr;
    TFormHistory* m_history = nullptr;
    TGrammarForm* m_grammar = nullptr;
    QPointer<QWidget> m_help; // deletes itself when closed
    TDMForm* m_dictManager = nullptr;
    TAddWordForm* m_addWord = nullptr;
    QList<QPointer<QWidget>> m_listWindows;     // open list browsers
    QProgressDialog* m_soundProgress = nullptr; // while the sound store downloads
    bool m_extraPlaced = false;
    QStringList m_unknownWords;
    QString m_multiWordPage;
    bool m_suggestForDefinition = false; // the definition window's input armed the timer
    bool m_firstShowQueued = false;
    bool m_keyTyped = false; // the next change of q is one typed character
    std::function<bool(QChar)> m_runShortcut;
    HelperProcess* m_helper = nullptr;
    Pronunciation* m_pronunciation = nullptr;
    // What a read-all run on the multi-word page reads: its words.
    QStringList m_readList;
    // A typed phrase went to the translation page; shown instead when that fails.
    UnknownWords m_translationFallback;
    QString m_translationFallbackText;          // "Select": its words are found on failure only
    bool m_translationFallbackNotFound = false; // a typed phrase: its not-found page
    bool m_translationPending = false;
    // Set when a phrase went to translation; the next "Detect" consumes it.
    bool m_placeBelowInputBox = false;
    TFormStatus* m_status = nullptr;
    TPrefForm* m_prefs = nullptr;
    TFormQuickView* m_quickView = nullptr;
    TVoices* m_voices = nullptr;

    QElapsedTimer m_clock;
    qint64 m_lastKeyTick = 0;
    QChar m_jumpSide = u'R';
    bool m_hidden = false;
    bool m_mouseOverQ = false;
};

} // namespace mivo
