/*
 * Runs the frameless, always-on-top window that shows a dictionary entry, a multi-word search
 * result or a translation in a web view, under a toolbar of clickable labels. The window's role
 * chooses its object name, its caption and which controls are visible, while m_mode records what
 * is being shown and drives the toolbar layout. Display calls compose a page from the stores into
 * m_context, load it into the program page, which is the only page that carries the script bridge,
 * and then show and raise the window. Placement is saved once a move or resize has settled, and at
 * once on hide and on destruction. Page clicks come back through Document_OnMouseClick as commands
 * that become lookup signals.
 */
#include "ui/definition/frmWordDesc.h"

#include "config/configError.h"
#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "config/transparency.h"
#include "dispatch/lookupOutcome.h"
#include "format/pageCommand.h"
#include "platform/dialogs.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"
#include "render/resultPage.h"
#include "store/dictionaryResources.h"
#include "store/historiesDatabase.h"
#include "store/storeError.h"
#include "store/stores.h"
#include "ui/definition/guardedPage.h"
#include "ui/definition/pageBridge.h"
#include "ui/definition/pageRequestFilter.h"
#include "ui/definition/readAloud.h"
#include "ui/definition/resourceSchemeHandler.h"
#include "ui/definition/widgetPlacement.h"
#include "ui/suggestionList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Window title used only for the Translation role.
const QString kTranslationCaption = u"MIVO Google Translate"_s;

// A drag moves the window pixel by pixel: its placement is saved once it has
// been still this long (and at once when the window hides).
constexpr int kPlacementSettleMs = 300;

// The program's main definition window, or null; set by the first Main window built and cleared
// when that window is destroyed.
TfrmWordDesc* g_mainWindow = nullptr;

// Lets SetWindowTransparency set a widget's opacity. It holds a reference, so it is only used as a
// local that lives shorter than its widget, as in InitDisplay.
class WidgetTransparency : public TransparentWindow
{
public:
    explicit WidgetTransparency(QWidget& widget) : m_widget(widget) {}
    bool supportsOpacity() const override { return true; }
    void setOpacity(double opacity) override { m_widget.setWindowOpacity(opacity); }

private:
    QWidget& m_widget;
};

// Toolbar "buttons" are plain labels: a hand cursor and hover colours on a style sheet. Their
// clicks are handled through this window's event filter, which buildControls installs on them.
QLabel* toolLabel(QWidget* parent, const QString& text, const QString& hint, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setToolTip(hint);
    label->setCursor(Qt::PointingHandCursor);
    label->setStyleSheet(u"QLabel { color: #42c0fb; padding: 0 2px; }"
                         u"QLabel:hover { color: #fe6d85; }"_s);
    return label;
}

} // namespace

TfrmWordDesc::TfrmWordDesc(WordDescRole role, Stores& stores, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_role(role), m_stores(stores), m_dialogs(dialogs)
{
    // The role's component name is both the object name and, through WidgetPlacement, the key the
    // window's size and position are stored under.
    setObjectName(componentName());
    setWindowTitle(role == WordDescRole::Translation ? kTranslationCaption : kDefinitionCaption);
    m_placement = std::make_unique<WidgetPlacement>(*this, componentName());
    m_placementTimer = new QTimer(this);
    m_placementTimer->setSingleShot(true);
    m_placementTimer->setInterval(kPlacementSettleMs);
    connect(m_placementTimer, &QTimer::timeout, this, &TfrmWordDesc::SavePlacement);
    // Set before buildControls, so anything built there that reads the context already sees the
    // role.
    m_context.secondaryWindow = role == WordDescRole::Secondary;
    buildControls();
    // Must follow buildControls, which creates m_programPage, the page the bridge is installed on.
    installBridge();
    if (role == WordDescRole::Main) {
        // One per program; the first one created keeps the page commands.
        if (!g_mainWindow)
            g_mainWindow = this;
        // Every key press of the program is examined while this window has it.
        qApp->installEventFilter(this);
    }
}

TfrmWordDesc::~TfrmWordDesc()
{
    // Writes any placement still waiting on the settle timer.
    flushPlacement();
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    // m_resourceHandler is set only when this window installed the handler, so a handler installed
    // by another window is left in place.
    if (m_resourceHandler && m_browser)
        m_browser->page()->profile()->removeUrlSchemeHandler(m_resourceHandler);
    // The page goes before the channel and the bridge object it refers to.
    delete m_browser;
    m_browser = nullptr;
}

TfrmWordDesc* TfrmWordDesc::mainWindow()
{
    return g_mainWindow;
}

QString TfrmWordDesc::componentName() const
{
    // Secondary, and any value the switch does not list, get "frmWordDesc_2".
    switch (m_role) {
    case WordDescRole::Main:
        return u"frmWordDesc"_s;
    case WordDescRole::Translation:
        return u"frmWordDesc_1"_s;
    case WordDescRole::Secondary:
        break;
    }
    return u"frmWordDesc_2"_s;
}

void TfrmWordDesc::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    // Any size the user drags to; the toolbar's own width is no minimum.
    outer->setSizeConstraint(QLayout::SetNoConstraint);

    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(u"PanelTop"_s);
    m_toolbar->setAutoFillBackground(true);
    m_toolbar->setStyleSheet(u"#PanelTop { background: #ECE9D8; }"_s);
    m_toolbar->setCursor(Qt::SizeAllCursor);
    m_toolbar->setToolTip(u"Di chuyển đến vị trí thích hợp"_s);
    auto* bar = new QHBoxLayout(m_toolbar);
    // 20 px kept free at the toolbar's right end.
    bar->setContentsMargins(4, 1, 20, 1);
    bar->setSpacing(2);

    m_menuLabel = toolLabel(m_toolbar, u"Menu"_s, u"Menu"_s, u"LabelMenu"_s);
    m_previous = toolLabel(m_toolbar, u"<"_s, u"Từ trước (phím tắt: <-)"_s, u"LabelPrevious"_s);
    m_next = toolLabel(m_toolbar, u">"_s, u"Từ sau (phím tắt: ->)"_s, u"LabelNext"_s);
    m_infoMarker = new QLabel(m_toolbar);
    m_infoMarker->setObjectName(u"ShapeInfo"_s);
    m_infoMarker->setFixedSize(8, 8);
    m_infoMarker->setCursor(Qt::PointingHandCursor);
    m_doubleClick = toolLabel(m_toolbar, QString(), QString(), u"LabelDoubleClick"_s);
    m_selectionLookup = toolLabel(m_toolbar, QString(), QString(), u"LabelSelection"_s);
    m_autoClose = toolLabel(m_toolbar, QString(), QString(), u"ImageAutoClose"_s);
    m_multiResult =
        toolLabel(m_toolbar, u"Tra Tất"_s, u"Kết quả \"Tra Tất\""_s, u"ImageMultiSearchResult"_s);
    // Hidden until a multi-word result asks for it.
    m_multiResult->hide();
    m_search = toolLabel(m_toolbar, u"⌕"_s, u"Mở ô nhập"_s, u"ImageSearch"_s);
    m_switchBack = toolLabel(m_toolbar, u"⇄"_s, u"Xem ở Mivo Speak"_s, u"ImageSwitch"_s);
    m_switchBack->setVisible(m_role == WordDescRole::Translation);
    m_input = new QLineEdit(m_toolbar);
    m_input->setObjectName(u"EditWord"_s);
    m_input->setFixedWidth(110);
    m_clear = toolLabel(m_toolbar, u"⌫"_s, u"Clear"_s, u"ImageClear"_s);
    m_minimise = toolLabel(m_toolbar, u"_"_s, u"Thu nhỏ"_s, u"ImageMinimize"_s);
    m_maximise = toolLabel(m_toolbar, QString(), QString(), u"ImageMaximize"_s);
    m_close = toolLabel(m_toolbar, u"×"_s, u"Đóng"_s, u"ImageClose"_s);

    bar->addWidget(m_menuLabel);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addWidget(m_infoMarker);
    bar->addWidget(m_doubleClick);
    bar->addWidget(m_selectionLookup);
    bar->addStretch(1);
    bar->addWidget(m_autoClose);
    bar->addWidget(m_multiResult);
    bar->addWidget(m_switchBack);
    bar->addWidget(m_search);
    bar->addWidget(m_input);
    bar->addWidget(m_clear);
    bar->addWidget(m_minimise);
    bar->addWidget(m_maximise);
    bar->addWidget(m_close);
    // The toolbar itself and each listed label pass their events to this window's event filter.
    for (QWidget* w :
         {static_cast<QWidget*>(m_toolbar), static_cast<QWidget*>(m_previous),
          static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_close),
          static_cast<QWidget*>(m_infoMarker), static_cast<QWidget*>(m_autoClose),
          static_cast<QWidget*>(m_doubleClick), static_cast<QWidget*>(m_selectionLookup),
          static_cast<QWidget*>(m_multiResult), static_cast<QWidget*>(m_search),
          static_cast<QWidget*>(m_clear), static_cast<QWidget*>(m_minimise),
          static_cast<QWidget*>(m_maximise), static_cast<QWidget*>(m_switchBack)})
        w->installEventFilter(this);
    updateMaximiseImage();
    // The main window's filter already sees every event of the program.
    if (role() != WordDescRole::Main)
        m_input->installEventFilter(this);
    // The secondary window has no input box or search image of its own.
    m_input->setVisible(m_role != WordDescRole::Secondary);
    m_search->setVisible(m_role != WordDescRole::Secondary);
    m_clear->setVisible(m_role != WordDescRole::Secondary);
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        // Blank input after trimming starts no lookup; otherwise the word is looked up with the
        // dictionary of the current selection context.
        const QString text = m_input->text().trimmed();
        if (!text.isEmpty())
            emit lookupRequested(text, m_context.selection);
    });
    // textEdited fires only for user edits, so the setText call below does not run this handler
    // again.
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        // "word|dictionary" typed into the box looks the word up there.
        const std::optional<DictionaryChoice> choice = SplitDictionaryChoice(text);
        if (!choice) {
            emit inputEdited(text);
            return;
        }
        // Keeps the part before the first '|', so "cat|X" leaves "cat" in the box and looks "cat"
        // up in the dictionary LearnedDictionaryFor gives for "X".
        m_input->setText(text.section(u'|', 0, 0));
        emit lookupRequested(choice->word, LearnedDictionaryFor(choice->dictionary));
    });

    m_suggest = new SuggestionList(this);
    m_suggest->setObjectName(u"cbWord"_s);
    connect(m_suggest, &QListWidget::itemClicked, this, &TfrmWordDesc::chooseSuggestion);

    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(u"WebBrowser"_s);
    m_browser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_browser, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // With no popup menu set, a right click shows nothing.
        if (m_popupMenu)
            m_popupMenu->popup(m_browser->mapToGlobal(at));
    });
    // The program's own pages; an outside address gets a page of its own
    // (useOutsidePage), so no outside document ever shares the bridge.
    m_programPage = new GuardedPage(GuardedPage::Kind::Program, this);
    m_browser->setPage(m_programPage);
    // Pages may play sounds without a click first.
    m_programPage->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Script reads of files stop at the theme folder.
    m_requestFilter = new PageRequestFilter(this);
    m_programPage->setUrlRequestInterceptor(m_requestFilter);
    // Must come after the filter and the program page exist, since it configures both.
    refreshProgramFolders();
    // Pictures, sounds and style sheets of imported dictionaries come from
    // their files through the program's own scheme.
    QWebEngineProfile* profile = m_programPage->profile();
    // The profile may already hold a handler for this scheme from another window; this window then
    // uses that handler and keeps m_resourceHandler null.
    if (!profile->urlSchemeHandler(QByteArray(kResourceScheme.data(), kResourceScheme.size()))) {
        m_resourceHandler = new ResourceSchemeHandler(
            [this](const QString& dictionary, const QString& key) {
                // Every resource request is answered from this window's node store.
                return DictionaryResource(m_stores.nodes(), dictionary, key);
            },
            this);
        profile->installUrlSchemeHandler(QByteArray(kResourceScheme.data(), kResourceScheme.size()),
                                         m_resourceHandler);
    }
    connect(m_browser, &QWebEngineView::loadFinished, this, &TfrmWordDesc::onLoadFinished);

    outer->addWidget(m_toolbar);
    // Stretch 1: the browser takes all height the toolbar leaves.
    outer->addWidget(m_browser, 1);
    setStyleSheet(u"TfrmWordDesc { background: #F5F5F5; }"_s);
}

void TfrmWordDesc::installBridge()
{
    // The bridge object is exposed only on the program page; outside pages never get the channel.
    m_channel = new QWebChannel(this);
    m_external = new TMyExternal(*this, *m_programPage);
    InstallPageBridge(*m_programPage, *m_channel, *m_external);
}

void TfrmWordDesc::setUrlOpener(GuardedPage::UrlOpener opener)
{
    // Kept so that an outside page created later by useOutsidePage receives the same opener.
    m_openUrl = std::move(opener);
    m_programPage->setUrlOpener(m_openUrl);
    if (m_outsidePage)
        m_outsidePage->setUrlOpener(m_openUrl);
}

void TfrmWordDesc::refreshProgramFolders()
{
    // A theme folder held in the display context takes precedence over the current setting; both
    // the request filter and the program page get the same folder.
    const QString theme =
        m_context.themeFolder.isEmpty() ? CurrentThemeFolder() : m_context.themeFolder;
    m_requestFilter->setThemeFolder(theme);
    m_programPage->setProgramFolders(theme, PageFolder());
}

void TfrmWordDesc::useProgramPage()
{
    // Switching back does not recreate the program page, so its bridge and settings remain.
    if (m_browser->page() != m_programPage)
        m_browser->setPage(m_programPage);
}

void TfrmWordDesc::useOutsidePage()
{
    // Created on first use and then reused for each later outside address.
    if (!m_outsidePage) {
        m_outsidePage = new GuardedPage(GuardedPage::Kind::Outside, this);
        if (m_openUrl)
            m_outsidePage->setUrlOpener(m_openUrl);
    }
    if (m_browser->page() != m_outsidePage)
        m_browser->setPage(m_outsidePage);
}

void TfrmWordDesc::InitDisplay()
{
    WidgetTransparency transparency(*this);
    // The opacity is re-read from the settings on every display, so a change in the settings
    // applies to the next page shown.
    SetWindowTransparency(transparency, settings::FormDescAlpha());
    m_input->setVisible(m_role != WordDescRole::Secondary);
    layoutToolbar();
}

void TfrmWordDesc::layoutToolbar()
{
    const InfoPanelMarker marker = InfoMarkerFor(m_context);
    // The info marker can show only on entry pages of non-secondary windows, and then only when
    // InfoMarkerFor says it is visible; it is lime while on and black while off.
    const bool entryPage = m_mode == kModeEntry && m_role != WordDescRole::Secondary;
    m_infoMarker->setVisible(entryPage && marker.visible);
    m_infoMarker->setToolTip(marker.hint.isEmpty() ? u"Click để giấu hoặc hiển thị thông tin"_s
                                                   : marker.hint);
    m_infoMarker->setStyleSheet(marker.on ? u"background: lime;"_s : u"background: black;"_s);
    m_previous->setVisible(m_role != WordDescRole::Secondary);
    m_next->setVisible(m_role != WordDescRole::Secondary);
    m_menuLabel->setVisible(m_role != WordDescRole::Secondary);

    // The stop picture while the flag is on, the start picture while it is off.
    const bool autoClose = autoCloseFlag();
    // The auto-close label is hidden in multi-word mode, and its picture and tip follow the flag
    // chosen for the current mode.
    m_autoClose->setVisible(m_mode != kModeMultiWord);
    m_autoClose->setText(autoClose ? u"◼"_s : u"▶"_s);
    m_autoClose->setToolTip(autoClose ? u"Cửa sổ luôn nằm trên cùng: Tắt"_s
                                      : u"Cửa sổ luôn nằm trên cùng: Bật"_s);
    const bool doubleClick = settings::DoubleClickEnabled();
    const bool selection = settings::GoogleTranslateEnabled();
    const QString doubleText = doubleClick ? u"Nhấp đôi: bật"_s : u"Nhấp đôi: tắt"_s;
    m_doubleClick->setText(doubleText);
    m_doubleClick->setToolTip(doubleText);
    // The double-click label is hidden in translation mode; both state labels name the current
    // setting in their text and tip.
    m_doubleClick->setVisible(m_mode != kModeTranslation);
    const QString selectionText = selection ? u"Bôi chọn: bật"_s : u"Bôi chọn: tắt"_s;
    m_selectionLookup->setText(selectionText);
    m_selectionLookup->setToolTip(selectionText);
}

bool TfrmWordDesc::autoCloseFlag() const
{
    const settings::DisplaySettings& d = settings::Display();
    // Translation and multi-word modes each have their own setting; entry mode and any other mode
    // use the general one.
    switch (m_mode) {
    case kModeTranslation:
        return d.googleAutoCloseEnabled;
    case kModeMultiWord:
        return d.multiSearchAutoCloseEnabled;
    default:
        return d.autoCloseEnabled;
    }
}

void TfrmWordDesc::DisplayHTML(const TNodeRec& entry)
{
    m_mode = kModeEntry;
    m_pageAddress.clear();
    m_context.entry = entry;
    // Reset on every display, so the context keeps matching the window's role.
    m_context.secondaryWindow = m_role == WordDescRole::Secondary;
    m_highlight = entry.highlight;
    QString body;
    try {
        m_context.loadSettings();
        // Settings are reloaded and the drill state checked before composing, so a StoreError from
        // any of these steps skips the whole display.
        m_context.inDrillProgram = m_stores.InPravoLesson(entry.title);
        // With pronunciation after each page, the icons follow the last playback.
        m_context.lastPlaybackLength = m_readAloud ? m_readAloud->lastLength() : 0;
        body = ComposeResultPage(m_stores.nodes(), m_context);
    } catch (const StoreError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        // On a store error the page, mode changes aside, is not replaced and a hidden window stays
        // hidden.
        return;
    }
    InitDisplay();
    loadComposed(body);
    // Size and position are applied only when the window first appears; a visible window keeps the
    // place the user gave it.
    if (!isVisible()) {
        setSizeAndLocation();
        show();
    }
    raise();
    if (m_readAloud) {
        // Told of every new page, and auto-pronunciation follows only outside the Secondary role.
        m_readAloud->pageComposed();
        if (settings::AutoPronounce() && m_role != WordDescRole::Secondary)
            m_readAloud->AutoPronounce(entry.title);
    }
}

void TfrmWordDesc::DisplayMultiSearch(const QString& body)
{
    m_mode = kModeMultiWord;
    m_pageAddress.clear();
    m_highlight.clear();
    InitDisplay();
    loadComposed(body);
    m_infoMarker->hide();
    // The list has a placement of its own, also when the window is showing an entry.
    setSizeAndLocation();
    keepInputBoxFree();
    if (!isVisible())
        show();
    raise();
}

void TfrmWordDesc::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    savePlacementAfterChange();
}

void TfrmWordDesc::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The toolbar is re-laid out on every resize, along with saving the new size after it settles.
    layoutToolbar();
    savePlacementAfterChange();
}

void TfrmWordDesc::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Keeps the maximise label in step with the maximised state, however that state changed.
    if (event->type() == QEvent::WindowStateChange)
        updateMaximiseImage();
}

void TfrmWordDesc::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // In translation mode showing neither raises the window nor takes the keyboard focus.
    if (m_mode != kModeTranslation) {
        raise();
        m_browser->setFocus();
    }
}

void TfrmWordDesc::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Sound stops, placement is saved at once, the suggestions close and the page is blanked, so a
    // hidden window shows nothing stale when it appears again.
    if (m_readAloud)
        m_readAloud->StopAll();
    flushPlacement();
    m_suggest->hide();
    blankPage();
}

void TfrmWordDesc::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Emitted only when the main window is set to stay on top.
    if (settings::MainTopMost())
        emit mainWindowToDefaultPlace();
}

void TfrmWordDesc::Document_OnMouseClick(const QString& command)
{
    // Every command is emitted raw first, whether or not it is handled below.
    emit pageCommand(command);
    const PageCommand parsed = ParsePageCommand(command);
    if (readAloudCommand(parsed))
        return;
    if (parsed.kind != PageCommandKind::Word)
        return; // keyword commands are handled elsewhere
    m_context.resultList = false;
    switch (parsed.load) {
    case WordLoad::FromMemory:
        m_context.loadThroughFile = false;
        break;
    case WordLoad::ThroughFile:
        // Grammar units keep the window's choice also without a suffix.
        if (parsed.dictionary != u"grammar"_s)
            m_context.loadThroughFile = true;
        break;
    case WordLoad::KeepChoice:
        break;
    }
    // A command with no word or no dictionary changes the context but starts no lookup and leaves
    // the input box as it is.
    if (parsed.word.isEmpty() || parsed.dictionary.isEmpty())
        return;
    // KeepChoice commands open a grammar unit; the other two load kinds look the word up.
    if (parsed.load == WordLoad::KeepChoice)
        emit grammarUnitRequested(parsed.word, parsed.dictionary);
    else
        emit lookupRequested(parsed.word, parsed.dictionary);
    m_input->clear();
}

void TfrmWordDesc::HideURL()
{
    // The shown entry's title takes precedence over the main input box text, which takes
    // precedence over the context's original word. With no entry title and " cat " in the box, the
    // search is for "cat".
    QString word = m_mainInputText ? m_mainInputText().trimmed() : QString();
    if (!m_context.entry.title.isEmpty())
        word = m_context.entry.title;
    if (word.isEmpty())
        word = m_context.originalWord;
    emit exhaustiveSearchRequested(word);
}

void TfrmWordDesc::PreviousWord()
{
    TNodeRec entry;
    try {
        // The histories store fills entry; on a store error the message is shown and nothing else
        // changes.
        m_stores.histories().PreviousEntry(m_stores.nodes(), entry);
    } catch (const StoreError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    showHistoryEntry(entry, true);
}

void TfrmWordDesc::NextWord()
{
    TNodeRec entry;
    try {
        m_stores.histories().NextEntry(m_stores.nodes(), entry);
    } catch (const StoreError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    showHistoryEntry(entry, false);
}

void TfrmWordDesc::showHistoryEntry(const TNodeRec& entry, bool previous)
{
    // nid -1 shows a tip that depends on the direction; nid 0 shows another tip. In both cases
    // nothing is displayed.
    if (entry.nid == -1) {
        tip(previous ? u" Không có từ nào trước từ này! "_s : u" Đây là từ cuối cùng bạn tra! "_s);
        return;
    }
    if (entry.nid == 0) {
        tip(u" Bỏ qua từ này... "_s);
        return;
    }
    m_context.resultList = false;
    DisplayHTML(entry);
}

void TfrmWordDesc::ShowCurrentAgain()
{
    if (m_context.entry.title.isEmpty())
        return;
    // Copied because DisplayHTML assigns its argument to m_context.entry; passing the member
    // itself would make it assign the entry to itself.
    const TNodeRec entry = m_context.entry;
    DisplayHTML(entry);
}

void TfrmWordDesc::tip(const QString& text)
{
    // The tip is only emitted; showing it is left to the signal's receivers.
    emit tipRequested(text);
}

} // namespace mivo
