/*
 * Shows short coloured messages in a small frameless window that stays on top without taking
 * focus. ShowStatus sets the text, colour and place. It then either shows the window, whose
 * showEvent starts the hide timer and a fade-in, or, when the window is already visible, cancels
 * any fade and restarts the timer. The timer's timeout fades the window out, and the animation's
 * finished handler hides it only when that fade-out set m_hideAfterFade. The pointer resting on
 * the badge stops the timer and leaving restarts it; a left click hides the badge at once.
 */
#include "ui/prefs/frmStatus.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Counted from each show or restart, so the 200 ms fade-in falls inside it; a pointer leaving the
// badge restarts the full span.
constexpr int kHideAfterMs = 5000;
constexpr int kFadeMs = 200; // about the system's blend animation
constexpr int kPadding = 5;
constexpr int kCornerInset = 10;

} // namespace

QColor StatusToneColor(StatusTone tone)
{
    // Error, and any value outside the listed tones, reaches the red after the switch.
    switch (tone) {
    case StatusTone::Success:
        return QColor(0x0b, 0xb0, 0x0b);
    case StatusTone::Notice:
        return QColor(0xb3, 0x12, 0xb3);
    case StatusTone::Warning:
        return QColor(0xfa, 0xa6, 0x1a);
    case StatusTone::Error:
        break;
    }
    return QColor(0xff, 0, 0);
}

QPoint StatusBadgePosition(const QSize& size, const std::optional<QRect>& definitionWindow,
                           const QRect& workArea)
{
    if (definitionWindow) {
        const QRect& d = *definitionWindow;
        // Example: a definition window at (100, 100) sized 800 by 600 and a 200 by 40 badge give
        // (690, 650).
        return {d.x() + d.width() - size.width() - kCornerInset,
                d.y() + d.height() - size.height() - kCornerInset};
    }
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    // Example: a work area at (0, 0) sized 1920 by 1040 and a 200 by 40 badge give (860, 500).
    return {(right - size.width()) / 2, (bottom - size.height()) / 2};
}

TFormStatus::TFormStatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(u"FormStatus"_s);
    setWindowTitle(u"Thống kê"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without auto-fill, the Window colour set in ShowStatus would not paint the background.
    setAutoFillBackground(true);

    m_labelInfo = new QLabel(this);
    m_labelInfo->setObjectName(u"LabelInfo"_s);
    // Tips carry words and file names from outside: shown as written, never as markup.
    m_labelInfo->setTextFormat(Qt::PlainText);
    QFont font(u"Arial"_s);
    font.setPointSize(13);
    m_labelInfo->setFont(font);
    QPalette labelPalette = m_labelInfo->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_labelInfo->setPalette(labelPalette);
    // Clicks on the label close the badge like clicks on the window.
    m_labelInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_labelInfo->move(kPadding, kPadding);

    m_timerHide = new QTimer(this);
    m_timerHide->setSingleShot(true);
    m_timerHide->setInterval(kHideAfterMs);
    connect(m_timerHide, &QTimer::timeout, this, &TFormStatus::TimerHideTimer);

    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (m_hideAfterFade) {
            m_hideAfterFade = false;
            hide();
        }
    });
}

void TFormStatus::ShowStatus(const QString& text, const QColor& colour,
                             const std::optional<QRect>& definitionWindow)
{
    m_colour = colour;
    m_labelInfo->setText(text);
    m_labelInfo->adjustSize();
    // adjustSize runs first so the label is as large as its new text; a 150 by 22 label gives a
    // 160 by 32 badge.
    resize(m_labelInfo->width() + 2 * kPadding, m_labelInfo->height() + 2 * kPadding);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(StatusBadgePosition(size(), definitionWindow, workArea));
    raise();
    // A window that is already visible gets no new showEvent, so the timer restart and full
    // opacity are done here.
    if (isVisible()) {
        // Already showing: a fade-out under way gives way to the new text.
        m_fade->stop();
        m_hideAfterFade = false;
        setWindowOpacity(1.0);
        m_timerHide->start();
    } else {
        show();
    }
}

QString TFormStatus::text() const
{
    return m_labelInfo->text();
}

bool TFormStatus::hideTimerActive() const
{
    return m_timerHide->isActive();
}

void TFormStatus::fadeTo(qreal opacity, bool hideAfter)
{
    m_fade->stop();
    m_hideAfterFade = hideAfter;
    // Starting from the current opacity lets a fade reverse midway without a jump.
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void TFormStatus::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timerHide->start();
    setWindowOpacity(0.0);
    fadeTo(1.0, false);
}

void TFormStatus::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_timerHide->stop();
}

void TFormStatus::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A badge that is already fading out is not given a new timer.
    if (isVisible() && !m_hideAfterFade)
        m_timerHide->start();
}

void TFormStatus::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        LabelInfoClick();
}

void TFormStatus::TimerHideTimer()
{
    m_timerHide->stop();
    fadeTo(0.0, true);
}

void TFormStatus::LabelInfoClick()
{
    m_timerHide->stop();
    m_fade->stop();
    m_hideAfterFade = false;
    hide();
}

} // namespace mivo
