/*
 * Builds the main input box: a frameless tool window holding a line edit, a suggestion list, a
 * clear button and a small menu strip. It creates the definition and translation windows only when
 * they are first needed, and wires their signals back to itself. The box is hidden by parking it
 * at (kParked, kParked), and IsHiding tests exactly that spot. The always-on-top setting decides
 * whether HideMivo parks the box or just pins it on top. Moves are debounced by a single-shot
 * timer into the MainForm placement and are skipped while parked.
 */
#include "ui/main/frmMain.h"

#include "config/mivoError.h"
#include "config/settings.h"
#include "config/transparency.h"
#include "config/windowPlacement.h"
#include "render/multiWordPage.h"
#include "store/stores.h"
#include "ui/browse/frmHistory.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/widgetPlacement.h"
#include "ui/grammar/frmGrammar.h"
#include "ui/manage/frmAddWord.h"
#include "ui/manage/frmDictMgmt.h"
#include "ui/prefs/frmPref.h"
#include "ui/prefs/frmStatus.h"
#include "ui/quickview/frmQuickView.h"
#include "ui/suggestionList.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// The window title, and also the key ReadSavedWidth uses to look up the box's saved width.
const QString kCaption = u"MIVO Dictionary"_s;
// Used for both coordinates. Only a window at exactly (kParked, kParked) counts as hidden.
constexpr int kParked = -1500;
// The box's fixed height. SetAppearance resets the height to this on every call.
constexpr int kBoxHeight = 42;
constexpr int kClearSize = 16;
// How far in pixels a double-click on the line edit shifts the box sideways.
constexpr int kJump = 155;

// Adapts this widget to TransparentWindow so SetWindowTransparency can work through
// setWindowOpacity. It holds a reference, so ApplyTransparency only uses it on the stack.
class WidgetTransparency : public TransparentWindow
{
public:
    explicit WidgetTransparency(QWidget& w) : m_w(w) {}
    bool supportsOpacity() const override { return true; }
    void setOpacity(double opacity) override { m_w.setWindowOpacity(opacity); }

private:
    QWidget& m_w;
};

// The small flat picture buttons of the box.
QToolButton* imageButton(QWidget* parent, const QString& name, const QString& text,
                         const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

QRect workArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to a 1024x768 area when there is no primary screen.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

TMainForm::TMainForm(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_stores(stores), m_dialogs(dialogs),
      m_lookup(stores)
{
    m_clock.start();
    setObjectName(u"MainForm"_s);
    setWindowTitle(kCaption);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setCursor(Qt::SizeAllCursor);

    // Controls and the popup menu are built before anything that lays them out or reads them.
    // GotoDefaultLoc places the window, and SetAppearance(false) then applies the saved width.
    buildControls();
    buildPopupMenu();

    m_status = new TFormStatus(this);

    CreateMenuDictItems();
    updateVocabularyCaption();
    GotoDefaultLoc();
    SetAppearance(false);
    ApplyTransparency(settings::Display().formAlpha);
    updateAutoHideImages();
    m_runShortcut = [this](QChar key) { return RunShortcut(key); };
}

TMainForm::~TMainForm()
{
    // These windows are deleted by hand here. Deleting a null pointer does nothing, so windows
    // that were never opened need no check.
    closeListWindows();
    delete m_prefs;
    delete m_addWord;
    delete m_dictManager;
    delete m_history;
    delete m_grammar;
    delete m_help;
    delete m_extra;
    delete m_translation;
    delete m_desc;
    delete m_quickView;
}

void TMainForm::buildControls()
{
    // Created first, so the later siblings stack above it. It fills the window, takes presses that
    // miss the other controls, and opens the popup menu on a right-click at the mapped global
    // point.
    m_panelCover = new QWidget(this);
    m_panelCover->setObjectName(u"PanelCover"_s);
    m_panelCover->installEventFilter(this);
    m_panelCover->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_panelCover, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popupMenu->popup(m_panelCover->mapToGlobal(pos)); });

    m_q = new QLineEdit(this);
    m_q->setObjectName(u"q"_s);
    m_q->setFrame(false);
    QFont font(u"Tahoma"_s);
    font.setPixelSize(17);
    m_q->setFont(font);
    m_q->setPlaceholderText(u"Nhập từ cần tra & Enter"_s);
    m_q->setCursor(Qt::IBeamCursor);
    m_q->installEventFilter(this);
    connect(m_q, &QLineEdit::textChanged, this, &TMainForm::qChange);

    m_cb = new SuggestionList(this);
    m_cb->setObjectName(u"cb"_s);
    m_cb->setToolTip(u"Gõ Ctrl+Enter nếu bạn muốn Search Google"_s);
    connect(m_cb, &QListWidget::itemClicked, this, &TMainForm::cbChange);

    m_clearButton = imageButton(this, u"PanelClearBtn"_s, u"×"_s, u"Clear (Ctrl+D)"_s);
    m_clearButton->setFixedSize(kClearSize, kClearSize);
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->hide();
    connect(m_clearButton, &QToolButton::clicked, this, [this] {
        m_q->clear();
        m_q->setFocus();
    });

    m_panelMainMenu = new QWidget(this);
    m_panelMainMenu->setObjectName(u"PanelMainMenu"_s);
    m_panelMainMenu->setCursor(Qt::ArrowCursor);
    m_labelMenu = new QLabel(u"menu"_s, m_panelMainMenu);
    m_labelMenu->setObjectName(u"LabelMenu"_s);
    m_labelMenu->setStyleSheet(u"QLabel { color: #42c0fb; } QLabel:hover { color: #fe6d85; }"_s);
    m_labelMenu->installEventFilter(this);
    m_imageAutoHide =
        imageButton(m_panelMainMenu, u"ImageAuto_Hide"_s, u"▲"_s, u"Luôn hiện ô nhập: Bật"_s);
    connect(m_imageAutoHide, &QToolButton::clicked, this, &TMainForm::ImageAuto_HideClick);
    m_imageStopAutoHide =
        imageButton(m_panelMainMenu, u"ImageStop_Auto_Hide"_s, u"△"_s, u"Luôn hiện ô nhập: Tắt"_s);
    connect(m_imageStopAutoHide, &QToolButton::clicked, this, &TMainForm::ImageStop_Auto_HideClick);
    m_imageClose = imageButton(m_panelMainMenu, u"ImageClose"_s, u"✕"_s, QString());
    connect(m_imageClose, &QToolButton::clicked, this, &TMainForm::ImageCloseClick);

    // Hand-placed strip, 66x16: the menu label spans 0–34, both auto-hide buttons share 34–50
    // (updateAutoHideImages shows at most one), and the close button spans 50–66.
    m_labelMenu->setGeometry(0, 0, 34, 16);
    m_imageAutoHide->setGeometry(34, 0, 16, 16);
    m_imageStopAutoHide->setGeometry(34, 0, 16, 16);
    m_imageClose->setGeometry(50, 0, 16, 16);
    m_panelMainMenu->resize(66, 16);

    // A repeating 500 ms timer, not single-shot. A key release in the definition window's input
    // starts it.
    m_timerMain = new QTimer(this);
    m_timerMain->setInterval(500);
    connect(m_timerMain, &QTimer::timeout, this, &TMainForm::TimerMainTimer);

    // Each qualifying move restarts this 300 ms timer, so a drag stores its position once, through
    // storeGeometry.
    m_storeTimer = new QTimer(this);
    m_storeTimer->setSingleShot(true);
    m_storeTimer->setInterval(300);
    connect(m_storeTimer, &QTimer::timeout, this, &TMainForm::storeGeometry);
}

void TMainForm::connectDefinitionWindow()
{
    // Lookups from the definition window (its input, word links, history
    // pages) go through the box like typed ones.
    connect(m_desc, &TfrmWordDesc::lookupRequested, this,
            [this](const QString& word, const QString& dictionary) {
                Lookup({.text = word, .dictionary = dictionary});
            });
    connect(m_desc, &TfrmWordDesc::pageCommand, this, &TMainForm::handlePageCommand);
    connect(m_desc, &TfrmWordDesc::grammarUnitRequested, this, &TMainForm::openGrammarUnit);
    connect(m_desc, &TfrmWordDesc::exhaustiveSearchRequested, this,
            [this](const QString& word) { Lookup({.text = word, .fullText = true}); });
    // The definition window calls this whenever it needs the box's current text, so it always sees
    // the text as it is at that moment.
    m_desc->setMainInputText([this] { return m_q->text(); });
    connect(m_desc, &TfrmWordDesc::tipRequested, this, &TMainForm::ShowStatusNotice);
    connect(m_desc, &TfrmWordDesc::statusRequested, this, &TMainForm::ShowStatusTone);
    connect(m_desc, &TfrmWordDesc::mainWindowToDefaultPlace, this, &TMainForm::GotoDefaultLoc);
    connect(m_desc, &TfrmWordDesc::inputBoxRequested, this, &TMainForm::ShowInputBoxNearPointer);
    connect(m_desc, &TfrmWordDesc::quickLookupSwitchesChanged, this, [this] {
        updateQuickLookupSwitches();
        restartHelper();
    });
    // The window's input box works through the box's typing support.
    connect(m_desc, &TfrmWordDesc::inputEdited, this,
            [this](const QString& text) { m_q->setText(text); });
    // Records when the last key was released and restarts m_timerMain, with the flag saying the
    // suggestions are for the definition window.
    connect(m_desc, &TfrmWordDesc::inputKeyReleased, this, [this] {
        m_suggestForDefinition = true;
        m_timerMain->start();
        m_lastKeyTick = m_clock.elapsed();
    });
    connect(m_desc, &TfrmWordDesc::suggestionChosen, this,
            [this](const QString& word) { Lookup({.text = word, .dictionary = u"AVA"_s}); });
    connect(m_desc, &TfrmWordDesc::multiWordResultRequested, this, [this] {
        // With no unknown words recorded, there is no page to build.
        if (m_unknownWords.isEmpty())
            return;
        MultiWordPageOptions options = multiWordOptions(false);
        try {
            showMultiWordPage(BuildMultiWordPage(m_stores.nodes(), m_unknownWords, options));
        } catch (const std::exception& e) {
            // Build failures are shown in an error dialog rather than propagating out of the slot.
            m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        }
    });
}

// --- Layout ---------------------------------------------------------------

void TMainForm::SetAppearance(bool keepWidth)
{
    // The height is always kBoxHeight, and the width is either the saved width or the current one.
    // Example: at width 300 the edit is 273x34 at (1, 4), the menu strip is at x 222, and the
    // clear button is at (281, 10).
    if (!keepWidth)
        resize(ReadSavedWidth(kCaption), kBoxHeight);
    else
        resize(width(), kBoxHeight);
    const int w = width();
    const int h = height();
    m_panelCover->setGeometry(0, 0, w, h);
    m_q->setGeometry(1, 4, w - kClearSize - 11, h - 8);
    m_cb->hide();
    m_panelMainMenu->move(w - m_panelMainMenu->width() - 12, 1);
    // The menu strip shows only when the box is at least 70 px wide and the edit is empty.
    m_panelMainMenu->setVisible(w >= 70 && m_q->text().trimmed().isEmpty());
    m_clearButton->move(w - kClearSize - 3, (h - kClearSize) / 2 - 3);
    m_panelMainMenu->raise();
    m_clearButton->raise();
}

void TMainForm::changeWidth(int w)
{
    resize(w + 2, height());
    SetAppearance(true);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the cover is refitted here. The other children are placed by SetAppearance.
    m_panelCover->setGeometry(rect());
}

void TMainForm::ApplyTransparency(int percent)
{
    WidgetTransparency t(*this);
    SetWindowTransparency(t, percent);
}

// --- Showing, hiding, placing ---------------------------------------------

bool TMainForm::IsHiding() const
{
    return x() == kParked && y() == kParked;
}

void TMainForm::park()
{
    move(kParked, kParked);
    // m_hidden is set too, so ShowInputBox reopens the box at its default place.
    m_hidden = true;
}

void TMainForm::setTopMost(bool on)
{
    const bool wasVisible = isVisible();
    // Setting a window flag hides a shown window, so it is shown again if it was visible before.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible)
        show();
}

void TMainForm::HideMivo()
{
    StopAutoComplete();
    // With always-on-top set, the box stays visible and pinned. Otherwise it is unpinned and
    // parked, unless it is already parked.
    if (settings::Display().mainTopMost) {
        updateAutoHideImages();
        setTopMost(true);
        return;
    }
    updateAutoHideImages();
    setTopMost(false);
    if (!IsHiding())
        park();
}

void TMainForm::updateAutoHideImages()
{
    const bool topMost = settings::Display().mainTopMost;
    const bool empty = m_q->text().trimmed().isEmpty();
    // Both images are hidden while the edit has text. When it is empty, the one matching the
    // current always-on-top state shows.
    m_imageAutoHide->setVisible(empty && topMost);
    m_imageStopAutoHide->setVisible(empty && !topMost);
}

void TMainForm::ImageStop_Auto_HideClick()
{
    setTopMost(true);
    // The setting is written, then copied into the in-memory Display so code that reads it later
    // in this process sees the new value.
    settings::SetMainTopMost(true);
    settings::Display().mainTopMost = true;
    ShowStatusOk(u"Ô nhập của Mivo sẽ luôn nằm trên cùng. Gõ Alt+Space để ẩn"_s);
    updateAutoHideImages();
    m_q->setFocus();
}

void TMainForm::ImageAuto_HideClick()
{
    setTopMost(false);
    settings::SetMainTopMost(false);
    settings::Display().mainTopMost = false;
    ShowStatusNotice(u"Ô nhập sẽ luôn ẩn. Gõ Alt+Space khi cần dùng!"_s);
    updateAutoHideImages();
    // The setting is now off, so HideMivo unpins the box and parks it.
    HideMivo();
}

void TMainForm::ImageCloseClick()
{
    // When not on top, the box hides the usual way. When on top, it parks but keeps the on-top
    // flag.
    if (!settings::Display().mainTopMost)
        HideMivo();
    else
        park();
}

void TMainForm::GotoDefaultLoc()
{
    // Uses the same MainForm placement key that storeGeometry writes.
    WidgetPlacement placement(*this, u"MainForm"_s);
    RestoreWindowPlacement(placement, 0);
    m_hidden = false;
}

void TMainForm::ShowInputBox()
{
    // A parked or hidden box first returns to its default place and saved width. Otherwise it is
    // shown where it already is.
    if (IsHiding() || m_hidden) {
        GotoDefaultLoc();
        SetAppearance(false);
    }
    show();
    raise();
    activateWindow();
    m_q->setFocus();
    m_q->selectAll();
}

void TMainForm::ShowInputBoxNearPointer()
{
    m_q->clear();
    // InputBoxNearPointer works out the position from the pointer, the box's size and the work
    // area.
    move(InputBoxNearPointer(QCursor::pos(), size(), workArea()));
    m_hidden = false;
    show();
    raise();
    activateWindow();
    m_q->setFocus();
}

void TMainForm::storeGeometry()
{
    // A parked box is never stored, so parking can't overwrite the saved placement.
    if (IsHiding())
        return;
    WidgetPlacement placement(*this, u"MainForm"_s);
    try {
        SaveWindowPlacement(placement, 0);
    } catch (const std::exception&) {
        // A read-only settings file only loses the position.
    }
}

void TMainForm::startMove()
{
    // The window manager moves the box; moveEvent stores where it ends.
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
}

void TMainForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Keeps an open suggestion list attached below the box while the box moves.
    if (m_cb->isVisible())
        m_cb->openBelow(*this, width());
    // Only visible moves that don't end parked schedule a store, so park() itself never does.
    if (isVisible() && !IsHiding())
        m_storeTimer->start();
}

void TMainForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        startMove();
    QWidget::mousePressEvent(event);
}

void TMainForm::jumpSideways()
{
    // Alternates direction. Side R moves left only if x ≥ 156; side L moves right only if the left
    // edge stays inside the work area. Example: x 400 goes to 245 and then back to 400.
    if (m_jumpSide == u'R') {
        if (x() >= kJump + 1)
            move(x() - kJump, y());
        m_jumpSide = u'L';
    } else {
        const QRect area = workArea();
        if (x() + kJump < area.x() + area.width())
            move(x() + kJump, y());
        m_jumpSide = u'R';
    }
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The box first; the start-up lookup and the warm-up right after, keys
    // typed meanwhile wait in the event queue.
    if (FirstShowPending && !m_firstShowQueued) {
        // The flag ensures the queued call happens once, even if the box is shown again before it
        // runs. The zero-delay timer runs FirstShow after this show finishes.
        m_firstShowQueued = true;
        QTimer::singleShot(0, this, [this] { FirstShow(); });
    }
}

TfrmWordDesc* TMainForm::desc()
{
    // Created after the box shows: a web view takes a tenth of a second.
    if (!m_desc) {
        // Created without a parent; the destructor deletes it.
        m_desc = new TfrmWordDesc(WordDescRole::Main, m_stores, m_dialogs);
        m_desc->setStartupParking(FirstShowPending);
        m_desc->setPopupMenu(m_popupMenu);
        m_desc->setPronunciation(m_pronunciation, [this] { return m_readList; });
        connectDefinitionWindow();
    }
    return m_desc;
}

void TMainForm::setPronunciation(Pronunciation* pronunciation)
{
    m_pronunciation = pronunciation;
    // Windows created later pick up m_pronunciation when they are made; existing ones are updated
    // here. The translation window always gets an empty read list.
    if (m_desc)
        m_desc->setPronunciation(pronunciation, [this] { return m_readList; });
    if (m_translation)
        m_translation->setPronunciation(pronunciation, [] { return QStringList(); });
}

TfrmWordDesc* TMainForm::translationWindow()
{
    // Created on first use: a web view costs memory and a renderer process.
    if (!m_translation) {
        m_translation = new TfrmWordDesc(WordDescRole::Translation, m_stores, m_dialogs);
        m_translation->setPopupMenu(m_popupMenu);
        // The translation window's input text comes from the lookup's translation source, not from
        // the box.
        m_translation->setMainInputText([this] { return m_lookup.translationSource(); });
        m_translation->setPronunciation(m_pronunciation, [] { return QStringList(); });
        connect(m_translation, &TfrmWordDesc::statusRequested, this, &TMainForm::ShowStatusTone);
        connect(m_translation, &TfrmWordDesc::documentComplete, this,
                &TMainForm::translationPageLoaded);
        connect(m_translation, &TfrmWordDesc::quickViewRequested, this,
                &TMainForm::switchBackToQuickView);
    }
    return m_translation;
}

void TMainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // On activation, a box pushed above the screen top is moved down to y 0. A parked box has
        // a negative y too, so it is left alone.
        if (y() < 0 && !IsHiding())
            move(x(), 0);
        m_q->setFocus();
        if (!m_q->text().trimmed().isEmpty())
            m_q->selectAll();
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Both timers are stopped so neither fires after closing, and the position is stored directly
    // instead of through the timer.
    m_timerMain->stop();
    m_storeTimer->stop();
    StopAutoComplete();
    storeGeometry();
    if (m_desc)
        m_desc->close();
    m_status->hide();
    QWidget::closeEvent(event);
    emit closed();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_q) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Only key presses can be consumed, depending on qKeyPress's result. Every other event
            // returns false so the line edit still receives it.
            return qKeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            qKeyUp(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
            ReloadDicAndMenu();
            break;
        case QEvent::MouseButtonDblClick:
            jumpSideways();
            break;
        case QEvent::Enter:
            m_mouseOverQ = true;
            // The box is fully opaque while the pointer is over the edit, and returns to the
            // configured transparency when the pointer leaves.
            ApplyTransparency(0);
            break;
        case QEvent::Leave:
            m_mouseOverQ = false;
            ApplyTransparency(settings::Display().formAlpha);
            break;
        default:
            break;
        }
        return false;
    }
    // A left press on the cover focuses the edit and selects its text, then starts the drag.
    // Returning false lets the press through.
    if (watched == m_panelCover && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_q->setFocus();
            m_q->selectAll();
            startMove();
        }
        return false;
    }
    if (watched == m_labelMenu && event->type() == QEvent::MouseButtonRelease) {
        // Releasing the menu label opens the popup menu at the pointer and consumes the event.
        m_popupMenu->popup(QCursor::pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mivo
