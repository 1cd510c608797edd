// The grammar reader's frame: the floating search panel with its images,
// dragging, the stay-on-top pin and the placement kept in "MIVO: Grammar".

#include "ui/grammar/frmGrammar.h"

#include "config/configError.h"
#include "config/mivoError.h"
#include "config/preferences.h"
#include "config/settings.h"
#include "config/windowPlacement.h"
#include "dispatch/lookupOutcome.h"
#include "ui/grammar/grammarPlacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSizeGrip>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Settings section that setIniPref reads the Left, Top, Width and Height keys from and
// writerPending writes them to.
const QString kSection = u"MIVO: Grammar"_s;
// Fixed width of the search box in pixels. layoutPanel sizes the panel from its size hint, so this
// value largely sets the panel's width.
constexpr int kSearchWidth = 180;

// Builds one 16x16 glyph label for the panel. The label does not handle its own clicks: hover and
// release reach eventFilter once buildPanel installs the form as its filter.
QLabel* imageLabel(QWidget* parent, const QString& name, const QString& glyph, const QString& hint)
{
    auto* label = new QLabel(glyph, parent);
    label->setObjectName(name);
    label->setToolTip(hint);
    label->setFixedSize(16, 16);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// Creates the panel that floats over the page, the search box, the seven images, the size grip and
// the save timer. layoutPanel and eventFilter use these widgets, so this has to run before either
// of them.
void TGrammarForm::buildPanel()
{
    m_panelTop = new QFrame(this);
    m_panelTop->setObjectName(u"PanelTop"_s);
    m_panelTop->setAutoFillBackground(true);
    m_panelTop->setStyleSheet(u"#PanelTop { background: white; border: 1px solid #c8d8ea; }"_s);
    auto* row = new QHBoxLayout(m_panelTop);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);

    m_q = new QLineEdit(m_panelTop);
    m_q->setObjectName(u"q"_s);
    m_q->setFrame(false);
    m_q->setFixedWidth(kSearchWidth);
    m_q->setPlaceholderText(u"Tìm trong ngữ pháp"_s);
    // The form filters the search box's events so eventFilter can clear the box on a press and
    // send key presses to qKeyPress.
    m_q->installEventFilter(this);
    row->addWidget(m_q);

    m_imageMove = imageLabel(m_panelTop, u"ImageMove"_s, u"✥"_s, u"Di chuyển"_s);
    // Pressing this image drags the window instead of clicking it, so it replaces the
    // pointing-hand cursor set by imageLabel.
    m_imageMove->setCursor(Qt::SizeAllCursor);
    m_imageAutoHide =
        imageLabel(m_panelTop, u"ImageAuto_Hide"_s, u"▶"_s, u"Nhổ neo (Cửa sổ sẽ tự đóng)"_s);
    m_imageStopAutoHide = imageLabel(m_panelTop, u"ImageStop_Auto_Hide"_s, u"◼"_s,
                                     u"Neo lại (Cửa sổ luôn nằm trên cùng)"_s);
    m_imageMinimize = imageLabel(m_panelTop, u"ImageMinimize"_s, u"–"_s, u"Thu nhỏ"_s);
    m_imageMaximize = imageLabel(m_panelTop, u"ImageMaximize"_s, u"□"_s, u"Phóng to"_s);
    m_imageRestore = imageLabel(m_panelTop, u"ImageRestore"_s, u"❐"_s, u"Phục hồi"_s);
    m_imageClose = imageLabel(m_panelTop, u"ImageClose"_s, u"×"_s, u"Đóng"_s);
    // Every image gets the form as its event filter. eventFilter recognises an image by its parent
    // being m_panelTop, then applies the hover shift and dispatches the click.
    for (QLabel* image : {m_imageMove, m_imageAutoHide, m_imageStopAutoHide, m_imageMinimize,
                          m_imageMaximize, m_imageRestore, m_imageClose}) {
        row->addWidget(image);
        image->installEventFilter(this);
    }
    // Restore and Maximize share a role. Restore starts hidden, and toggleMaximized shows exactly
    // one of the two.
    m_imageRestore->hide();
    // Filtering the panel itself lets a press on its empty area start a window drag and a
    // double-click toggle maximizing.
    m_panelTop->installEventFilter(this);

    // The grip is not in a layout and no member points to it. layoutPanel finds it by object name
    // and pins it to the bottom-right corner on every relayout.
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(u"SizeGrip"_s);
    grip->resize(14, 14);

    // Each resize or move restarts this 300 ms single-shot timer, so a drag writes the placement
    // once, 300 ms after its last event, through writePending.
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(300);
    connect(m_saveTimer, &QTimer::timeout, this, &TGrammarForm::writePending);
}

void TGrammarForm::layoutPanel()
{
    // The page fills the window inside a one-pixel frame.
    m_browser->setGeometry(1, 1, width() - 2, height() - 2);
    // stop is true when auto-close is off. In that case the image that turns auto-close on is
    // shown, otherwise the one that turns it off is shown, so only the image that switches away
    // from the current state is visible.
    const bool stop = !settings::AutoCloseEnabled();
    m_imageAutoHide->setVisible(stop);
    m_imageStopAutoHide->setVisible(!stop);
    // The panel is resized first so its width reflects which of the two images was just made
    // visible.
    m_panelTop->adjustSize();
    const int panelWidth = m_panelTop->sizeHint().width();
    // The panel's right edge sits 20 px inside the page's right edge and 2 px from the top.
    // Example: an 850 px window gives an 848 px page; a 300 px panel then goes to x = 848 - 300 -
    // 20 = 528.
    m_panelTop->setGeometry(m_browser->width() - panelWidth - 20, 2, panelWidth,
                            m_panelTop->sizeHint().height());
    // The page covers the same area, so the panel and grip are raised above it on every layout.
    m_panelTop->raise();
    if (auto* grip = findChild<QSizeGrip*>(u"SizeGrip"_s)) {
        // The grip's corner is kept one pixel inside the window so the border drawn by paintEvent
        // stays visible. Example: an 850x650 window with a 14 px grip puts it at (835, 635).
        grip->move(width() - grip->width() - 1, height() - grip->height() - 1);
        grip->raise();
    }
}

void TGrammarForm::applyStayOnTop()
{
    // Auto-close on: an ordinary window; off: it stays above the others.
    const bool onTop = !settings::AutoCloseEnabled();
    // Returns early when the flag already matches. Changing window flags hides a shown window, so
    // this avoids a needless hide and show.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Visibility is captured before the flag changes, because the change hides the window. Only a
    // reader that was showing is shown again.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        show();
}

// Turns auto-close on. A failed settings write is reported, and the window still updates its flag
// and images from whatever the setting now reads.
void TGrammarForm::ImageAuto_HideClick()
{
    try {
        settings::SetAutoCloseEnabled(true);
    } catch (const SettingsWriteError& e) {
        ReportError(e);
    }
    // Both calls read the setting again: applyStayOnTop sets the window flag, and layoutPanel
    // swaps the pair of images.
    applyStayOnTop();
    layoutPanel();
}

// Mirror of ImageAuto_HideClick that turns auto-close off, which makes the reader stay on top.
void TGrammarForm::ImageStop_Auto_HideClick()
{
    try {
        settings::SetAutoCloseEnabled(false);
    } catch (const SettingsWriteError& e) {
        ReportError(e);
    }
    applyStayOnTop();
    layoutPanel();
}

void TGrammarForm::toggleMaximized()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    // isMaximized is read again after the switch. This leaves Maximize visible in the normal state
    // and Restore visible when maximized.
    m_imageMaximize->setVisible(!isMaximized());
    m_imageRestore->setVisible(isMaximized());
}

// --- Placement ------------------------------------------------------------

void TGrammarForm::setIniPref()
{
    // Each key falls back on its own default. Example: if only Width=500 is stored, the rect is
    // (10, 10, 500, 650).
    const QRect d = kGrammarDefaultGeometry;
    const QRect stored(ReadIntSetting(kSection, u"Left"_s, d.left()),
                       ReadIntSetting(kSection, u"Top"_s, d.top()),
                       ReadIntSetting(kSection, u"Width"_s, d.width()),
                       ReadIntSetting(kSection, u"Height"_s, d.height()));
    // Keeps the size as stored, before it grows to the minimum, so GrammarResized compares against
    // what the settings really hold.
    m_storedSize = stored.size();
    // m_restoring makes resizeEvent and moveEvent ignore the events caused by this setGeometry, so
    // restoring the placement does not schedule a write of it.
    m_restoring = true;
    setGeometry(GrammarRestoredGeometry(stored));
    m_restoring = false;
    m_placementLoaded = true;
    // The dirty flags are cleared so the next timer tick writes nothing until the user actually
    // moves or resizes the window.
    m_sizeDirty = false;
    m_moveDirty = false;
}

void TGrammarForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
    // Layout runs for every resize, but a resize only counts as a change once the placement has
    // been loaded and is not being restored.
    if (!m_placementLoaded || m_restoring)
        return;
    m_sizeDirty = true;
    m_saveTimer->start();
}

void TGrammarForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A move onto the parked x coordinate is never recorded as a new place.
    if (!m_placementLoaded || m_restoring || x() == kParkedLeft)
        return;
    m_moveDirty = true;
    m_saveTimer->start();
}

void TGrammarForm::SaveIniPref()
{
    // Writes any pending change now rather than waiting for the timer. writePending stops the
    // timer, so it does not fire a second time.
    writePending();
}

void TGrammarForm::writePending()
{
    m_saveTimer->stop();
    // While maximized the flags stay set, so the change is written on the first call after the
    // window leaves the maximized state.
    if (!m_placementLoaded || (!m_sizeDirty && !m_moveDirty) || isMaximized())
        return;
    QList<std::pair<QString, QString>> values;
    // When both a resize and a move are pending, the resize branch handles them.
    if (m_sizeDirty) {
        // A resize: the size under its rules, the position always.
        const GrammarResize r = GrammarResized(size(), m_storedSize);
        if (r.width)
            values.append({u"Width"_s, QString::number(*r.width)});
        if (r.height)
            values.append({u"Height"_s, QString::number(*r.height)});
        values.append({u"Left"_s, QString::number(x())});
        values.append({u"Top"_s, QString::number(y())});
        // Tracks what the settings now hold. A dimension that was not written keeps its old value,
        // so in the example the stored size becomes 850x500.
        m_storedSize = {r.width.value_or(m_storedSize.width()),
                        r.height.value_or(m_storedSize.height())};
    } else if (x() != kParkedLeft) {
        // A move: the size, and the position unless an edge is at 0.
        values.append({u"Width"_s, QString::number(width())});
        values.append({u"Height"_s, QString::number(height())});
        // Example: a window at (0, 120) writes only Width and Height.
        if (GrammarPositionSavable(pos())) {
            values.append({u"Left"_s, QString::number(x())});
            values.append({u"Top"_s, QString::number(y())});
        }
        m_storedSize = size();
    }
    // Flags are cleared before writing, so a failed write is not retried until another change
    // happens.
    m_sizeDirty = false;
    m_moveDirty = false;
    // Only empty when the window sits at the parked x coordinate: each branch that runs appends at
    // least two keys.
    if (values.isEmpty())
        return;
    try {
        WriteSettings(kSection, values);
    } catch (const SettingsWriteError& e) {
        ReportError(e); // the window stays where the user put it
    }
}

// --- Painting and input ---------------------------------------------------

void TGrammarForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0x00, 0xB9, 0xFE));
    // With a one-pixel pen a rect is drawn one pixel wider and taller, so it is shrunk by one to
    // keep the right and bottom lines inside. This is the frame layoutPanel leaves around the
    // page.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TGrammarForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* image = qobject_cast<QLabel*>(watched);
    // qobject_cast gives null for anything that is not a label. Hover and click handling apply
    // only to labels inside the panel.
    const bool isImage = image && image->parentWidget() == m_panelTop;
    switch (event->type()) {
    case QEvent::Enter:
        // Shifts the image one pixel down-right on hover. The Leave case undoes the shift, so the
        // two always come in pairs.
        if (isImage)
            image->move(image->pos() + QPoint(1, 1));
        break;
    case QEvent::Leave:
        if (isImage)
            image->move(image->pos() - QPoint(1, 1));
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_q) {
            // Breaks rather than returning true, so the press still reaches the box after it is
            // cleared.
            m_q->clear();
            break;
        }
        // windowHandle can be null before the native window exists. startSystemMove hands the drag
        // to the window manager, and returning true consumes the press.
        if ((watched == m_imageMove || watched == m_panelTop) && windowHandle()) {
            windowHandle()->startSystemMove();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // A click counts only if the release lands inside the image, so dragging off the image
        // cancels it.
        if (!isImage ||
            !image->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            break;
        if (image == m_imageClose)
            close();
        else if (image == m_imageMinimize)
            showMinimized();
        else if (image == m_imageMaximize || image == m_imageRestore)
            toggleMaximized();
        else if (image == m_imageAutoHide)
            ImageAuto_HideClick();
        else if (image == m_imageStopAutoHide)
            ImageStop_Auto_HideClick();
        else
            break;
        return true;
    case QEvent::MouseButtonDblClick:
        if (watched == m_panelTop) {
            toggleMaximized();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_q) {
            qKeyPress(static_cast<QKeyEvent*>(event));
            // qKeyPress accepts Enter, Escape, Ctrl+D and Ctrl+Q, and those are consumed here.
            // Other keys are ignored by it and reach the line edit normally.
            return event->isAccepted();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TGrammarForm::qKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // Enter: text that splits into a dictionary choice with a word becomes a lookup, other
    // non-empty text becomes a grammar search, and empty text does nothing. The key is accepted in
    // all three cases.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString text = m_q->text().trimmed();
        const std::optional<DictionaryChoice> choice = SplitDictionaryChoice(text);
        if (choice && !choice->word.isEmpty()) {
            // After splitting, the box shows only the word, without the dictionary choice.
            m_q->setText(choice->word);
            emit lookupRequested(choice->word, choice->dictionary);
        } else if (!text.isEmpty()) {
            emit grammarSearchRequested(text);
        }
        event->accept();
        return;
    }
    // Accepting these keys makes eventFilter consume them, so the line edit never receives them.
    if (key == Qt::Key_Escape || (ctrl && (key == Qt::Key_D || key == Qt::Key_Q))) {
        event->accept();
        return;
    }
    event->ignore();
}

} // namespace mivo
