// The quick view window: construction, layout, placement and the window
// commands. Meaning and reading: frmQuickViewReading.cpp.

#include "ui/quickview/frmQuickView.h"

#include "audio/voices.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "net/httpClient.h"
#include "net/translationClient.h"
#include "ui/quickview/quickViewLayout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Each move of the window restarts the single-shot position timer, so a drag writes the position
// once, 300 ms after the last move.
constexpr int kPositionSettleMs = 300;

// A text label acting as a clickable image: its colours come from the style sheet and its click
// from the window's event filter, which each caller installs separately.
QLabel* imageLabel(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setToolTip(hint);
    label->setCursor(Qt::PointingHandCursor);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"QLabel { color: #5c8ecd; } QLabel:hover { color: #fe6d85; }"_s);
    return label;
}

// A press on the strip is caught by the window's event filter, which starts a system move.
QWidget* dragStrip(QWidget* parent, const QString& name, int height)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(name);
    strip->setFixedHeight(height);
    strip->setCursor(Qt::SizeAllCursor);
    return strip;
}

// Callers change settings::Display() first and then write through here, so a failed write still
// leaves the window in the new state.
void writeSetting(const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception& e) {
        // The window goes on as asked; the reason goes to the log.
        ReportError(e);
    }
}

} // namespace

// m_http is a Qt child deleted by the QWidget base destructor, which runs after the member
// m_translator is destroyed, so the client handed to the translator outlives it.
TFormQuickView::TFormQuickView(TVoices* voices, QuickViewHost host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_voices(voices), m_host(std::move(host))
{
    setObjectName(u"FormQuickView"_s);
    setWindowTitle(u"MIVO Quick View"_s);
    m_http = new HttpClient(this);
    m_translator = std::make_unique<TranslationClient>(*m_http);
    m_loopTimer = new QTimer(this);
    m_loopTimer->setSingleShot(true);
    connect(m_loopTimer, &QTimer::timeout, this, [this] {
        // LoopRead: the same slot reads again.
        const int slot = m_speakingSlot;
        m_speakingSlot = 0;
        m_currentSlot = slot;
        if (!ReadQuickViewText())
            setSlotPicture(slot, SlotPicture::Idle);
    });
    m_positionTimer = new QTimer(this);
    m_positionTimer->setSingleShot(true);
    m_positionTimer->setInterval(kPositionSettleMs);
    connect(m_positionTimer, &QTimer::timeout, this, &TFormQuickView::storePosition);
    // m_voices may be null, and both uses here check it.
    if (m_voices)
        connect(m_voices, &TVoices::speechFinished, this, &TFormQuickView::onSpeechFinished);
    // buildControls creates the slot widgets that refreshVoiceSlots fills, so this order is
    // required.
    buildControls();
    refreshVoiceSlots();
    resize(settings::QuickViewWidth(), settings::QuickViewHeight());
    // host.status is optional; without it, the unavailable message is not shown.
    if (m_voices && !m_voices->available() && m_host.status)
        m_host.status(TVoices::unavailableMessage(), StatusTone::Error);
}

TFormQuickView::~TFormQuickView()
{
    // Otherwise a move that is still settling would be lost along with the timer.
    if (m_positionTimer->isActive())
        storePosition();
    StopAllSlots();
}

void TFormQuickView::buildControls()
{
    // The window background shows through the 2 px side margins and the drag strips, framing the
    // white client panel.
    setStyleSheet(u"#FormQuickView { background: #5c8ecd; }"
                  u"#PanelClient { background: white; }"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 0, 2, 0);
    outer->setSpacing(0);
    // The layout does not clamp the window to its size hints, so resizeByProgram can set any size.
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    m_panelMoveTop = dragStrip(this, u"PanelMoveTop"_s, kQuickViewTopStrip);
    outer->addWidget(m_panelMoveTop);

    m_client = new QWidget(this);
    m_client->setObjectName(u"PanelClient"_s);
    m_client->setAttribute(Qt::WA_StyledBackground);
    auto* client = new QVBoxLayout(m_client);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    // With stretch 1, the client panel takes all the height the strips do not use.
    outer->addWidget(m_client, 1);

    buildHeader();
    client->addWidget(m_panelHeader);

    m_panelSource = new QWidget(m_client);
    m_panelSource->setObjectName(u"PanelSource"_s);
    auto* source = new QVBoxLayout(m_panelSource);
    // The text box sits one pixel lower and 8 pixels narrower than its pane.
    source->setContentsMargins(0, 1, 8, 0);
    m_reText = new QTextEdit(m_panelSource);
    m_reText->setObjectName(u"reText"_s);
    // Pasted formatted text arrives as plain text.
    m_reText->setAcceptRichText(false);
    // The scroll bar always shows, so the text width does not change as lines are added.
    m_reText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reText->setFrameShape(QFrame::NoFrame);
    QFont sourceFont(u"Verdana"_s);
    sourceFont.setPixelSize(15);
    m_reText->setFont(sourceFont);
    source->addWidget(m_reText);
    // The source pane takes the client's spare height; the meaning pane below it has a fixed
    // height.
    client->addWidget(m_panelSource, 1);

    m_panelMeaning = new QWidget(m_client);
    m_panelMeaning->setObjectName(u"PanelMeaning"_s);
    auto* meaning = new QHBoxLayout(m_panelMeaning);
    meaning->setContentsMargins(4, 0, 4, 0);
    m_labelMeaning = new QLabel(m_panelMeaning);
    m_labelMeaning->setObjectName(u"LabelMeaning"_s);
    // Outside text: shown as it is, never as markup.
    m_labelMeaning->setTextFormat(Qt::PlainText);
    m_labelMeaning->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_labelMeaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont meaningFont = m_labelMeaning->font();
    meaningFont.setPointSize(13);
    m_labelMeaning->setFont(meaningFont);
    m_labelMeaning->setStyleSheet(u"color: #034071;"_s);
    meaning->addWidget(m_labelMeaning, 1);
    m_btnGoogleTranslate = new QPushButton(u"Google Translate"_s, m_panelMeaning);
    m_btnGoogleTranslate->setObjectName(u"btnGoogleTranslate"_s);
    m_btnGoogleTranslate->setToolTip(u"Dịch ở cửa sổ Google Translate"_s);
    m_btnGoogleTranslate->hide();
    connect(m_btnGoogleTranslate, &QPushButton::clicked, this,
            &TFormQuickView::SwitchToTranslation);
    meaning->addWidget(m_btnGoogleTranslate, 0, Qt::AlignTop);
    // Fixed at 1 until layOut gives the meaning pane its computed height.
    m_panelMeaning->setFixedHeight(1);
    client->addWidget(m_panelMeaning);

    auto* bottom = new QHBoxLayout();
    bottom->setContentsMargins(0, 0, 0, 0);
    m_panelMoveBottom = dragStrip(this, u"PanelMoveBottom"_s, kQuickViewBottomStrip);
    bottom->addWidget(m_panelMoveBottom, 1);
    // Frameless on X11: the corner grip is the sizing frame.
    auto* grip = new QSizeGrip(this);
    grip->setFixedSize(kQuickViewBottomStrip, kQuickViewBottomStrip);
    bottom->addWidget(grip);
    outer->addLayout(bottom);

    m_popupVoice = new QMenu(this);
    m_popupVoice->setObjectName(u"PopupVoice"_s);

    // Presses on these go to eventFilter, which starts a system move of the window.
    for (QWidget* w : {m_panelMoveTop, m_panelMoveBottom, m_panelHeader})
        w->installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // No menu shows while m_popupMenu is null.
        if (m_popupMenu)
            m_popupMenu->popup(mapToGlobal(at));
    });
}

void TFormQuickView::buildHeader()
{
    m_panelHeader = new QWidget(m_client);
    m_panelHeader->setObjectName(u"PanelHeader"_s);
    m_panelHeader->setFixedHeight(kQuickViewHeader);
    auto* row = new QHBoxLayout(m_panelHeader);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(4);

    m_googleOn =
        imageLabel(m_panelHeader, u"ImageGoogleTranslate_On"_s, u"Bôi: bật"_s, u"Bôi chọn: bật"_s);
    m_googleOff =
        imageLabel(m_panelHeader, u"ImageGoogleTranslate_Off"_s, u"Bôi: tắt"_s, u"Bôi chọn: tắt"_s);
    m_imageSwitch =
        imageLabel(m_panelHeader, u"ImageSwitch"_s, u"⇄"_s, u"Xem ở Google Translate"_s);
    row->addWidget(m_googleOn);
    row->addWidget(m_googleOff);
    row->addWidget(m_imageSwitch);
    // Three voice slots: object names end in 01 to 03, and click handlers use the 1-based slot
    // number.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        VoiceSlot& slot = m_slots[i];
        slot.panel = new QWidget(m_panelHeader);
        slot.panel->setObjectName(u"PanelSound0"_s + n);
        auto* box = new QHBoxLayout(slot.panel);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(1);
        slot.image = imageLabel(slot.panel, u"ImageSound0"_s + n, QString(), QString());
        slot.label = imageLabel(slot.panel, u"LabelSound0"_s + n, QString(), QString());
        // The slot's label drops imageLabel's colours; eventFilter turns it blue while the pointer
        // is on the slot's drop-down arrow.
        slot.label->setStyleSheet(QString());
        slot.accent = new QLabel(slot.panel);
        slot.accent->setObjectName(u"LabelAccent0"_s + n);
        QFont small = slot.accent->font();
        small.setPointSize(7);
        slot.accent->setFont(small);
        slot.dropDown = imageLabel(slot.panel, u"ImageDropDown0"_s + n, u"▾"_s, QString());
        box->addWidget(slot.image);
        box->addWidget(slot.label);
        box->addWidget(slot.accent);
        box->addWidget(slot.dropDown);
        // The accent label gets no filter, so clicks on it do nothing.
        for (QWidget* w : {slot.image, slot.label, slot.dropDown})
            w->installEventFilter(this);
        row->addWidget(slot.panel);
    }
    m_btnMultiSearch = new QPushButton(u"Tra Tất"_s, m_panelHeader);
    m_btnMultiSearch->setObjectName(u"btnMultiSearch"_s);
    m_btnMultiSearch->setToolTip(u"Tra những từ bạn chưa biết"_s);
    connect(m_btnMultiSearch, &QPushButton::clicked, this, [this] {
        const QString text = sourceText().trimmed();
        // Whitespace-only text sends no request.
        if (!text.isEmpty())
            emit multiWordRequested(text);
    });
    row->addWidget(m_btnMultiSearch);
    // The stretch keeps the row's controls on the left; the tool panel is a child of the header
    // but not part of its layout, so arrangeToolRow places it by hand.
    row->addStretch(1);

    m_panelTool = new QWidget(m_panelHeader);
    m_panelTool->setObjectName(u"PanelTool"_s);
    auto* tools = new QHBoxLayout(m_panelTool);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(2);
    m_imageSearch = imageLabel(m_panelTool, u"ImageSearch"_s, u"⌕"_s, u"Mở ô nhập"_s);
    m_imageAutoHide =
        imageLabel(m_panelTool, u"ImageAuto_Hide"_s, u"▶"_s, u"Cửa sổ tự đóng: Bật"_s);
    m_imageStopAutoHide =
        imageLabel(m_panelTool, u"ImageStop_Auto_Hide"_s, u"◼"_s, u"Cửa sổ tự đóng: Tắt"_s);
    m_imageMinimize = imageLabel(m_panelTool, u"ImageMinimize"_s, u"_"_s, u"Thu nhỏ"_s);
    m_imageMaximize = imageLabel(m_panelTool, u"ImageMaximize"_s, u"□"_s, u"Phóng to"_s);
    m_imageRestore = imageLabel(m_panelTool, u"ImageRestore"_s, u"❐"_s, u"Phục hồi"_s);
    m_imageClose = imageLabel(m_panelTool, u"ImageClose"_s, u"×"_s, u"Đóng (ESC)"_s);
    for (QLabel* l : {m_imageSearch, m_imageAutoHide, m_imageStopAutoHide, m_imageMinimize,
                      m_imageMaximize, m_imageRestore, m_imageClose}) {
        tools->addWidget(l, 0, Qt::AlignTop);
        l->installEventFilter(this);
    }
    m_imageRestore->hide();
    // Only the button that switches to the other state is shown: with auto close on, that is the
    // stop button.
    const bool autoClose = settings::Display().quickViewAutoCloseEnabled;
    m_imageAutoHide->setVisible(!autoClose);
    m_imageStopAutoHide->setVisible(autoClose);
    m_panelTool->setFixedHeight(kQuickViewHeader + 1);

    // The pane switches are also outside the row layout: arrangeToolRow places them, and they show
    // only while the pointer is over the header.
    m_switchSource = imageLabel(m_panelHeader, u"PanelHideShowSource"_s, QString(), QString());
    m_switchMeaning = imageLabel(m_panelHeader, u"PanelHideShowMeaning"_s, QString(), QString());
    for (QLabel* l : {m_googleOn, m_googleOff, m_imageSwitch, m_switchSource, m_switchMeaning}) {
        l->installEventFilter(this);
        l->setFixedHeight(14);
    }
    m_switchSource->hide();
    m_switchMeaning->hide();
    updateSwitchImages();
}

void TFormQuickView::arrangeToolRow()
{
    // adjustSize runs first so ArrangeToolRow gets the panel's current size together with the
    // current header width.
    m_panelTool->adjustSize();
    const QuickViewToolRow row = ArrangeToolRow(m_panelHeader->width(), m_panelTool->size());
    m_panelTool->move(row.tool);
    m_panelTool->raise();
    m_switchSource->adjustSize();
    m_switchMeaning->adjustSize();
    m_switchSource->move(row.sourceSwitch);
    m_switchMeaning->move(row.meaningSwitch);
    m_switchSource->raise();
    m_switchMeaning->raise();
    // The row's own controls stay left of the tool panel.
    if (auto* row0 = m_panelHeader->layout())
        row0->setContentsMargins(4, 0, m_panelTool->width() + 4, 0);
}

void TFormQuickView::updateSwitchImages()
{
    const bool source = settings::Display().showSource;
    const bool meaning = settings::Display().showMeaning;
    // The arrow shows the pane's current state; pressing the switch flips it.
    m_switchSource->setText(source ? u"▴"_s : u"▾"_s);
    m_switchSource->setToolTip(source ? u"Ẩn nguồn"_s : u"Hiện nguồn"_s);
    m_switchMeaning->setText(meaning ? u"▴"_s : u"▾"_s);
    m_switchMeaning->setToolTip(meaning ? u"Ẩn nghĩa"_s : u"Hiện nghĩa"_s);
    // Exactly one of the two selection labels is visible.
    const bool selection = settings::GoogleTranslateEnabled();
    m_googleOn->setVisible(selection);
    m_googleOff->setVisible(!selection);
}

bool TFormQuickView::meaningAbsent() const
{
    // Any one of these conditions puts the window in its no-meaning shape.
    return TranslationClient::BudgetExceeded() || !settings::Display().showMeaning ||
           m_labelMeaning->text().isEmpty();
}

void TFormQuickView::resizeByProgram(const QSize& size)
{
    // No resize event follows an unchanged size, so setting m_programResizing here would leave it
    // set, and the next resize by hand would go unsaved.
    if (size == this->size())
        return;
    m_programResizing = true;
    resize(size);
}

void TFormQuickView::layOut()
{
    QuickViewPanes panes;
    // Without meaning, the window takes the stored size; with meaning, the label is rewrapped
    // first so its size hint matches the current width.
    if (meaningAbsent()) {
        panes = PanesWithoutMeaning(QSize(settings::QuickViewWidth(), settings::QuickViewHeight()));
    } else {
        rewrapMeaning();
        panes =
            PanesWithMeaning(width(), m_panelSource->height(), m_labelMeaning->sizeHint().height());
    }
    m_panelSource->setVisible(settings::Display().showSource);
    m_panelMeaning->setVisible(settings::Display().showMeaning);
    m_panelMeaning->setFixedHeight(panes.meaningHeight);
    resizeByProgram(panes.window);
    arrangeToolRow();
}

void TFormQuickView::applyPaneSwitches()
{
    const bool showSource = settings::Display().showSource;
    const bool showMeaning = settings::Display().showMeaning;
    // The panes as they were: a pane that comes back adds its height.
    const PaneSwitchResult r = ApplyPaneSwitches({.showSource = showSource,
                                                  .showMeaning = showMeaning,
                                                  .meaningPresent = !meaningAbsent(),
                                                  .labelHasText = !m_labelMeaning->text().isEmpty(),
                                                  .sourceHeight = m_panelSource->height(),
                                                  .meaningHeight = m_panelMeaning->height(),
                                                  .storedHeight = settings::QuickViewHeight()});
    m_panelSource->setVisible(showSource);
    m_panelMeaning->setVisible(showMeaning);
    resizeByProgram(QSize(width(), r.windowHeight));
    // The vertical move is made under m_placing so it schedules no position write.
    if (const QScreen* screen = this->screen()) {
        m_placing = true;
        move(x(), KeptInsideVertically(y(), r.windowHeight, screen->availableGeometry()));
        m_placing = false;
    }
    updateSwitchImages();
    arrangeToolRow();
}

void TFormQuickView::HideSource(bool hide)
{
    // The in-memory value changes first so applyPaneSwitches reads it; a failed write does not
    // undo it.
    settings::Display().showSource = !hide;
    writeSetting([hide] { settings::SetShowSource(!hide); });
    applyPaneSwitches();
}

void TFormQuickView::HideMeaning(bool hide)
{
    settings::Display().showMeaning = !hide;
    writeSetting([hide] { settings::SetShowMeaning(!hide); });
    // Showing an empty meaning pane for existing source text fetches the meaning; layout and
    // refresh follow only if FillMeaning returns true.
    if (!hide && m_labelMeaning->text().isEmpty() && !sourceText().isEmpty()) {
        if (FillMeaning(sourceText())) {
            layOut();
            RefreshQuickView();
        }
    }
    applyPaneSwitches();
}

void TFormQuickView::place()
{
    // m_placing keeps moveEvent from scheduling a write of the position just read from settings.
    m_placing = true;
    move(settings::QuickViewLeft(), settings::QuickViewTop());
    m_placing = false;
}

void TFormQuickView::storePosition()
{
    // Stopping the timer keeps a pending timeout from writing the same position again.
    m_positionTimer->stop();
    const QPoint at = pos();
    writeSetting([at] {
        settings::SetQuickViewLeft(at.x());
        settings::SetQuickViewTop(at.y());
    });
}

void TFormQuickView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show refreshes the content.
    RefreshQuickView();
}

void TFormQuickView::closeEvent(QCloseEvent* event)
{
    // Reading stops, and a position that is still settling is written, before the window closes.
    StopAllSlots();
    if (m_positionTimer->isActive())
        storePosition();
    QWidget::closeEvent(event);
}

void TFormQuickView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The first resize event received is never saved, whatever its cause.
    if (!m_firstResizeSeen) {
        // The size the window was created with: nothing to remember.
        m_firstResizeSeen = true;
        m_programResizing = false;
        arrangeToolRow();
        return;
    }
    // m_programResizing is set only by resizeByProgram and cleared by the next resize event, so
    // sizes set by the program are never saved.
    if (m_programResizing) {
        m_programResizing = false;
        arrangeToolRow();
        return;
    }
    // A resize by hand: remembered (the height only with the source shown, as
    // the heights of the other shapes follow from it).
    const QSize size = this->size();
    writeSetting([size] {
        settings::SetQuickViewWidth(size.width());
        if (settings::Display().showSource)
            settings::SetQuickViewHeight(size.height());
    });
    // Rewrapped so the meaning's lines fit the width chosen by hand.
    rewrapMeaning();
    arrangeToolRow();
}

void TFormQuickView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Moves made by place or applyPaneSwitches, moves while hidden and moves while maximized do
    // not restart the timer, so the stored position stays that of the normal window.
    if (!m_placing && isVisible() && !isMaximized())
        m_positionTimer->start();
}

void TFormQuickView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Only one of the maximize and restore buttons shows, matching the new state.
        m_imageMaximize->setVisible(!isMaximized());
        m_imageRestore->setVisible(isMaximized());
    }
}

void TFormQuickView::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window; other keys go to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Works in three stages: header enter and leave show or hide the pane switches, hovering a slot's
// drop-down colours that slot's label, and mouse presses are dispatched by the watched object,
// with true returned to consume a press that was handled.
bool TFormQuickView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panelHeader) {
        // The pane switches show while the pointer is over the tool row.
        if (event->type() == QEvent::Enter) {
            updateSwitchImages();
            m_switchSource->show();
            m_switchMeaning->show();
        } else if (event->type() == QEvent::Leave) {
            m_switchSource->hide();
            m_switchMeaning->hide();
        }
    }
    if (event->type() == QEvent::Enter) {
        for (const VoiceSlot& slot : m_slots)
            if (watched == slot.dropDown)
                slot.label->setStyleSheet(u"color: blue;"_s);
    } else if (event->type() == QEvent::Leave) {
        for (const VoiceSlot& slot : m_slots)
            if (watched == slot.dropDown)
                slot.label->setStyleSheet(QString());
    }
    // Every event other than a press goes on to the base filter after the hover handling above.
    if (event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);

    if (watched == m_panelMoveTop || watched == m_panelMoveBottom || watched == m_panelHeader) {
        // If the platform starts no system move, the press passes on unhandled.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_imageClose) {
        close();
    } else if (watched == m_imageMinimize) {
        showMinimized();
    } else if (watched == m_imageMaximize || watched == m_imageRestore) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    } else if (watched == m_imageAutoHide) {
        settings::Display().quickViewAutoCloseEnabled = true;
        writeSetting([] { settings::SetQuickViewAutoCloseEnabled(true); });
        m_imageAutoHide->hide();
        m_imageStopAutoHide->show();
    } else if (watched == m_imageStopAutoHide) {
        // Turning auto close off restores stay-on-top if it was cleared; setWindowFlag hides a
        // visible window, so the window is shown again.
        if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
            show();
        }
        settings::Display().quickViewAutoCloseEnabled = false;
        writeSetting([] { settings::SetQuickViewAutoCloseEnabled(false); });
        m_imageStopAutoHide->hide();
        m_imageAutoHide->show();
    } else if (watched == m_imageSearch) {
        emit inputBoxRequested();
    } else if (watched == m_imageSwitch) {
        SwitchToTranslation();
    } else if (watched == m_googleOn || watched == m_googleOff) {
        writeSetting(
            [] { settings::SetGoogleTranslateEnabled(!settings::GoogleTranslateEnabled()); });
        updateSwitchImages();
        emit quickLookupSwitchesChanged();
    } else if (watched == m_switchSource) {
        // Passing the current state toggles it: a source that is shown gets hidden.
        HideSource(settings::Display().showSource);
    } else if (watched == m_switchMeaning) {
        HideMeaning(settings::Display().showMeaning);
    } else {
        // Slot numbers passed on are 1-based (i + 1).
        for (int i = 0; i < 3; ++i) {
            const VoiceSlot& slot = m_slots[i];
            if (watched == slot.image) {
                SlotClick(i + 1);
                return true;
            }
            if (watched == slot.label || watched == slot.dropDown) {
                m_currentSlot = i + 1;
                buildVoiceMenu();
                // Each popup is measured from the first slot's label plus a fixed offset per slot.
                // Example: a first panel at x 80 with its label at x 20 puts slot 2's menu at x
                // 158, 18 px below the drop-down's top.
                const int offsets[] = {-20, 58, 148};
                const QPoint at(m_slots[0].panel->x() + m_slots[0].label->x() + offsets[i],
                                m_panelHeader->y() + slot.dropDown->y() + 18);
                m_popupVoice->popup(mapToGlobal(at));
                return true;
            }
        }
        // Presses on any other watched object pass on.
        return QWidget::eventFilter(watched, event);
    }
    // A press handled above is consumed.
    return true;
}

} // namespace mivo
