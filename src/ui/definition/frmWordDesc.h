#pragma once

#include "platform/dialogs.h"
#include "render/pageContext.h"
#include "render/pageHead.h"
#include "store/nodeRec.h"
#include "ui/definition/guardedPage.h"

#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidgetItem;
class QMenu;
class QLineEdit;
class QTimer;
class QWebEngineView;
class QWebChannel;

namespace mivo {

class Dialogs;
class ResourceSchemeHandler;
class Stores;
class PageRequestFilter;
class SuggestionList;
class TMyExternal;
class WidgetPlacement;
struct PopupRequest;

// What a lookup hands a definition window along with the entry: the parts of
// the page that depend on the lookup rather than on the settings.
struct LookupDisplay
{
    QString selection{};     // the selected dictionary: which tab the page marks
    bool resultList = false; // the entry is a list of hits or near matches
    QString originalWord{};  // the typed word shown above its base form's entry
    QString inputText{};     // what the window's own input box shows
    QRect keepClear{};       // the input box on screen, which a list must not cover
};

// The caption of the main definition window, also the settings section of its
// entry-page placement (the secondary pop-up takes its size from there).
inline const QString kDefinitionCaption = QStringLiteral("MIVO Definition");

// Which of the three definition windows an instance is.
enum class WordDescRole
{
    Main,        // "frmWordDesc": every lookup result; keyboard commands; page commands
    Translation, // "frmWordDesc_1": machine-translation pages, caption "MIVO Google Translate"
    Secondary,   // "frmWordDesc_2": one entry opened from a list or link; placement never saved
};

// Display modes.
enum WordDescMode : int
{
    kModeNone = 0,
    kModeEntry = 1,
    kModeTranslation = 2,
    kModeMultiWord = 3,
    kModeWebPage = 4,
};

// The borderless, always-on-top window that shows result pages in a web view.
// Pages reach the program through window.external (ShowURL, HideURL),
// injected into every document and forwarded over a QWebChannel.
class Pronunciation;
class ReadAloud;
struct PageCommand;

class TfrmWordDesc : public QWidget
{
    Q_OBJECT

public:
    TfrmWordDesc(WordDescRole role, Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfrmWordDesc() override;

    // The main definition window, once created (page commands go there).
    static TfrmWordDesc* mainWindow();

    WordDescRole role() const { return m_role; }
    // "frmWordDesc", "frmWordDesc_1" or "frmWordDesc_2".
    QString componentName() const;
    int mode() const { return m_mode; }
    // The main window sets 2 or 4 before showing a translation or web page.
    void setMode(int mode) { m_mode = mode; }

    // The page context the caller fills before DisplayHTML (input text, the
    // dictionary selection, the original word, result-list and load-by-file
    // flags ...). Settings are refreshed by DisplayHTML itself.
    PageContext& context() { return m_context; }
    const TNodeRec& currentEntry() const { return m_context.entry; }

    // A lookup's result: mode 1 (entry or list) or 3 (multiWordBody, the
    // multi-word page), with the lookup's display fields; shows the window
    // with its input box focused.
    void ShowLookupPage(int mode, const TNodeRec& entry, const QString& multiWordBody,
                        const LookupDisplay& display);
    // Modes 2 and 4: the page at address, the input box emptied; shows the window.
    void ShowAddress(const QUrl& address);
    // The web page shown (modes 2 and 4); empty for a composed page.
    QUrl pageAddress() const { return m_pageAddress; }

    // Mode 1: make entry the current entry, compose its page and load it; shows
    // the window. Store or page-file failures are shown through Dialogs.
    void DisplayHTML(const TNodeRec& entry);
    // Mode 3: loads a multi-word page body (BuildMultiWordPage) behind the page
    // head; the information marker stays hidden.
    void DisplayMultiSearch(const QString& body);
    // Moves the window off the input box (LookupDisplay::keepClear).
    void keepInputBoxFree();
    // Loads a complete document (head included) from memory; it must stay
    // below setHtml's 2 MB (composed pages choose the page file themselves).
    // An empty baseUrl stands for the theme folder.
    void WB_LoadHTML(const QString& html, const QUrl& baseUrl = QUrl());
    // Loads a page with the current head and a line of sample text, so that
    // the first page only replaces its body; pagePrepared() when it is in.
    // Nothing when a page is showing or loading.
    void PreparePage();
    // Shown, and nothing but the prepared page since.
    bool showsPreparedPage() const;
    // Modes 2 and 4: navigate to an address instead of a composed page.
    void NavigateTo(const QUrl& address);

    // Display reset: transparency, toggles, toolbar.
    void InitDisplay();
    // Runs a script in the current document; errors are swallowed.
    void ExecuteScript(const QString& script);
    // Reads the saved placement of the current mode (never for the secondary window).
    void setSizeAndLocation();
    // Secondary window: moves it near the pointer or under the main window
    // (see PopupPosition); the lookup flow fills the request.
    void PlaceAsPopup(const PopupRequest& request);
    // The auto-close flag of the current mode (modes 1..3), as the toolbar shows it.
    bool autoCloseFlag() const;
    // The toolbar toggle: flips the flag and its setting for the current mode.
    void ToggleAutoClose();
    // Saves the placement of the current mode under the window's rules, at
    // once. Moves and resizes save by themselves once they have settled
    // (300 ms), and at the latest when the window hides.
    void SavePlacement();
    // The pull-back-on-screen rule applied after every move.
    void PullBackOnScreen();

    // Page commands from external.ShowURL (and the keyboard). Only word
    // commands ("word|dict-" and friends) act for now; pageCommand is emitted
    // for every command the visible main window receives.
    void Document_OnMouseClick(const QString& command);
    // external.HideURL: exhaustive search for the current word.
    void HideURL();

    // Previous and next word through the history store.
    void PreviousWord();
    void NextWord();

    // F7 / F8: FontSize -/+ 5 within its range, saved, page shown again; at an
    // end of the range the tip says so.
    void ChangeFontSize(int delta);
    // F6: flips SoundLoop and says so in the tip line (playback itself is
    // the audio side's).
    void ToggleSoundLoop();
    // Shows the current entry again (F5).
    void ShowCurrentAgain();

    // The window's own input box and its suggestion list (the main window
    // fills the list while the user types here).
    QLineEdit* inputBox() const { return m_input; }
    SuggestionList* suggestionBox() const { return m_suggest; }
    // Places and opens the suggestion list under the input box; closes it when empty.
    void openSuggestions();
    // Closes the suggestion list (the main window stops its timer itself).
    void StopAutoComplete();
    // While the program starts, a window that is shown parks left of the screen.
    void setStartupParking(bool on) { m_startupParking = on; }
    // The "Tra Tất" result image shows while the unknown-word list has words.
    void setMultiWordResultAvailable(bool available);
    QWebEngineView* browser() const { return m_browser; }
    // The page of the program's own pages (the only one with the bridge).
    GuardedPage* programPage() const { return m_programPage; }
    // Where outside links of every page of this window go (QDesktopServices
    // unless set).
    void setUrlOpener(GuardedPage::UrlOpener opener);

    // The main window's popup menu: shown by the menu label and as the page's
    // context menu. Not owned.
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    // The main window's input box text (HideURL reads it); empty until set.
    void setMainInputText(std::function<QString()> read) { m_mainInputText = std::move(read); }
    // The player of the play icons, Space and read-all; none: those stay silent
    // with a tip. words: the list a read-all run reads.
    void setPronunciation(Pronunciation* pronunciation, std::function<QStringList()> words);
    ReadAloud* readAloud() const { return m_readAloud; }
    // Text marked after each load of a page address (composed pages mark the
    // entry's own highlight text).
    void setHighlightText(const QString& text) { m_highlight = text; }

    // True while the current page load has not completed yet.
    bool isLoading() const { return m_loading; }

signals:
    // Every command a page sent through external.ShowURL while this window was visible.
    void pageCommand(const QString& command);
    // A word command "word|dictionary" with "-" (from memory) or nothing
    // (load through the page file): look word up in
    // dictionary ("Auto": all visible ones). The window's context() has its
    // result-list flag cleared and loadThroughFile set as the command asks.
    // Apostrophes written as "11011980" arrive decoded.
    void lookupRequested(const QString& word, const QString& dictionary);
    // A word command with "+" (a grammar unit link): the grammar reader
    // opens word of dictionary.
    void grammarUnitRequested(const QString& word, const QString& dictionary);
    // external.HideURL: the main window runs an exhaustive search for word.
    void exhaustiveSearchRequested(const QString& word);
    // The page of the current display finished loading (after the highlight).
    void documentComplete(bool ok);
    // The page of PreparePage is in.
    void pagePrepared();
    // A tip for the main window's tip line (" Bỏ qua từ này... " ...).
    void tipRequested(const QString& text);
    // A tip in a tone of its own (read-aloud: green while reading, purple when stopped).
    void statusRequested(const QString& text, mivo::StatusTone tone);
    // The user edited the window's input box (the main window mirrors it into
    // its own box and runs its suggestion logic).
    void inputEdited(const QString& text);
    // The double-click or selection-lookup toggle changed its setting (the main
    // window ticks its menu items and tells the hook helper).
    void quickLookupSwitchesChanged();
    // Escape or close while MainTopMost is on: the main window goes back to
    // its default place.
    void mainWindowToDefaultPlace();
    // Moved or resized (the main window re-lays itself out).
    void geometryChangedByUser();
    // A key other than Up, Down and Enter was released in the input box: the
    // main window restarts its suggestion timer for this window.
    void inputKeyReleased();
    // An item of the suggestion list was chosen: look it up in "AVA".
    void suggestionChosen(const QString& word);
    // The "Tra Tất" result image: show the unknown-word page again.
    void multiWordResultRequested();
    // The search image: the input box comes up near the pointer, empty.
    void inputBoxRequested();
    // The translation window's switch-back image: the quick view takes the
    // translation source over.
    void quickViewRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void installBridge();
    // The theme and page folders the program page and the request filter trust.
    void refreshProgramFolders();
    // Shows the program page (composed pages, the theme's files) or the page
    // for an outside address in the browser.
    void useProgramPage();
    void useOutsidePage();
    void layoutToolbar();
    void onLoadFinished(bool ok);
    void showHistoryEntry(const TNodeRec& entry, bool previous);
    void blankPage();
    void tip(const QString& text);
    bool handleKey(QKeyEvent* event);
    bool inputKey(QKeyEvent* event);
    void chooseSuggestion(QListWidgetItem* item);
    void toggleMaximised();
    void updateMaximiseImage();
    void savePlacementAfterChange();
    // A save still waiting for the move to settle is written now.
    void flushPlacement();
    void writePlacement(int mode);
    PageStyle pageStyle();
    void loadComposed(const QString& body);
    // Bookkeeping of a whole-document load; head: ours, loaded from memory.
    void startLoad(const QString& head);
    void replaceBody(const QString& body);
    // After a page is in place: highlight, toolbar, documentComplete.
    void pageShown(bool ok);

    WordDescRole m_role;
    Stores& m_stores;
    Dialogs& m_dialogs;
    int m_mode = kModeNone;
    PageContext m_context;
    QUrl m_pageAddress;
    QString m_highlight;
    bool m_loading = false;
    bool m_replacing = false;      // a body replacement is under way
    bool m_blankOnArrival = false; // hidden while a document loads
    bool m_preparing = false;      // the document loading is PreparePage's
    bool m_prepared = false;       // the document showing is PreparePage's
    quint64 m_displaySerial = 0;   // which display a late script answer belongs to
    QString m_shownHead;           // head of the page showing, when this window loaded it whole
    QString m_loadingHead;         // head of the memory load under way
    bool m_restoring = false;
    QRect m_keepClear; // see LookupDisplay::keepClear

    QWebEngineView* m_browser = nullptr;
    GuardedPage* m_programPage = nullptr;
    GuardedPage* m_outsidePage = nullptr; // made at the first outside address
    GuardedPage::UrlOpener m_openUrl;
    PageRequestFilter* m_requestFilter = nullptr;
    // Installed on the page's profile by this window when the profile had none.
    ResourceSchemeHandler* m_resourceHandler = nullptr;
    Pronunciation* m_pronunciation = nullptr;
    QWebChannel* m_channel = nullptr;
    TMyExternal* m_external = nullptr;
    QWidget* m_toolbar = nullptr;
    QLineEdit* m_input = nullptr;
    QLabel* m_previous = nullptr;
    QLabel* m_next = nullptr;
    QLabel* m_close = nullptr;
    QLabel* m_infoMarker = nullptr;
    QMenu* m_popupMenu = nullptr;
    QLabel* m_menuLabel = nullptr;
    QLabel* m_autoClose = nullptr;
    QLabel* m_multiResult = nullptr;
    QLabel* m_search = nullptr;
    QLabel* m_switchBack = nullptr;
    QLabel* m_clear = nullptr;
    QLabel* m_minimise = nullptr;
    QLabel* m_maximise = nullptr;
    SuggestionList* m_suggest = nullptr;
    bool m_startupParking = false;
    QLabel* m_doubleClick = nullptr;
    QLabel* m_selectionLookup = nullptr;
    std::unique_ptr<WidgetPlacement> m_placement;
    QTimer* m_placementTimer = nullptr;
    int m_pendingPlacementMode = kModeNone;

    std::function<QString()> m_mainInputText;
    ReadAloud* m_readAloud = nullptr;
    // The read-aloud page commands; false for the others.
    bool readAloudCommand(const PageCommand& command);
    // A dictionary's sound ("dictionary/resource") through the pronunciation.
    void playResource(const QString& argument);
};

} // namespace mivo
