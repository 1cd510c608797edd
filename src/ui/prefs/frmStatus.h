#pragma once

#include "platform/dialogs.h"

#include <QColor>
#include <QRect>
#include <QWidget>

#include <optional>

class QLabel;
class QPropertyAnimation;
class QTimer;

namespace mivo {

// The colour of a badge tone: success #0bb00b, notice #b312b3, warning
// #faa61a, error pure red.
QColor StatusToneColor(StatusTone tone);

// Where a badge of size goes: inside the definition window's bottom-right
// corner, 10 pixels in, when that window is given (visible and no history
// browser open); otherwise centred on the work area, halves rounded toward zero.
QPoint StatusBadgePosition(const QSize& size, const std::optional<QRect>& definitionWindow,
                           const QRect& workArea);

// The status badge: a small borderless coloured label that fades in, stays 5
// seconds (longer while the mouse rests on it) and fades out. A click closes it.
class TFormStatus : public QWidget
{
    Q_OBJECT

public:
    explicit TFormStatus(QWidget* parent = nullptr);

    // Sets text and colour, sizes the badge to the label plus 5 pixels each
    // way, places it (see StatusBadgePosition) and shows it. A badge already
    // showing takes the new text, colour and size and starts its 5 seconds again.
    void ShowStatus(const QString& text, const QColor& colour,
                    const std::optional<QRect>& definitionWindow);

    QString text() const;
    QColor colour() const { return m_colour; }
    bool hideTimerActive() const;

public slots:
    // The hide timer fired: fade out, then hide.
    void TimerHideTimer();
    // A click on the badge or its label: close at once.
    void LabelInfoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fadeTo(qreal opacity, bool hideAfter);

    QLabel* m_labelInfo = nullptr;
    QTimer* m_timerHide = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    QColor m_colour;
    bool m_hideAfterFade = false;
};

} // namespace mivo
