#pragma once

#include "dispatch/lookupDispatcher.h"
#include "platform/dialogs.h"

#include <QElapsedTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTimer;
class QToolButton;

namespace mivo {

class Stores;
class TFormStatus;
class TfrmWordDesc;

// The input box: a small borderless window with the edit `q`, the suggestion
// list `cb` and the main menu. Every lookup of the program goes through its
// ProcessSearch, which asks the dispatcher and hands the result to the
// definition window.
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    TMainForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    QLineEdit* q() const { return m_q; }
    QListWidget* cb() const { return m_cb; }
    TfrmWordDesc* definitionWindow() const { return m_desc; }
    TFormStatus* statusBadge() const { return m_status; }
    QMenu* popupMenu() const { return m_popupMenu; }
    QMenu* dictionaryMenu() const { return m_mnuDict; }
    TLookupDispatcher& dispatcher() { return m_dispatcher; }
    // The last lookup's result (what the definition window was handed).
    const LookupResult& lastResult() const { return m_lastResult; }

    // --- Lookup ---
    // Looks up the text of q in dictionary and records the history row.
    void ProcessSearch(bool fullText, const QString& dictionary);
    void SearchWord(bool fullText, const QString& dictionary, bool recordHistory);
    // Hands the last result to the definition window: mode 1 entry or list,
    // 4 the web page at address.
    void ShowDefinition(const QString& address, int mode);

    // --- Status badge ---
    void ShowStatus(const QString& text, const QColor& colour);
    void ShowStatusOk(const QString& text);
    void ShowStatusNotice(const QString& text);
    void ShowStatusWarning(const QString& text);
    void ShowStatusError(const QString& text);
    void ShowStatusTone(const QString& text, StatusTone tone);

    // --- Typing support ---
    void StopAutoComplete();
    // One suggestion round for the text of q (two or more characters).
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
    void SetAppearance(bool keepWidth);
    void changeWidth(int width);
    // Opacity for a transparency in percent (FormAlpha).
    void ApplyTransparency(int percent);

    bool hidden() const { return m_hidden; }

signals:
    // The box was closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildPopupMenu();
    void connectDefinitionWindow();

    // Typing (frmMainTyping.cpp).
    bool qKeyPress(QKeyEvent* event);
    void qKeyUp(QKeyEvent* event);
    void qChange(const QString& text);
    void TimerMainTimer();
    void cbChange(QListWidgetItem* item);
    void moveSuggestion(int step);
    void placeSuggestionList();

    // Menus (frmMainMenus.cpp).
    void mnuDictAutoClick(QAction* action);
    void mnuVocabularyClick();
    void updateVocabularyCaption();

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

    std::optional<QRect> statusAnchor() const;
    void openAddress(const QString& address);

    Stores& m_stores;
    Dialogs& m_dialogs;
    TLookupDispatcher m_dispatcher;
    LookupResult m_lastResult;

    QLineEdit* m_q = nullptr;
    QListWidget* m_cb = nullptr;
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

    TfrmWordDesc* m_desc = nullptr;
    TFormStatus* m_status = nullptr;

    QElapsedTimer m_clock;
    qint64 m_lastKeyTick = 0;
    QChar m_jumpSide = u'R';
    bool m_hidden = false;
    bool m_firstShowPending = true;
    bool m_mouseOverQ = false;
};

} // namespace mivo
