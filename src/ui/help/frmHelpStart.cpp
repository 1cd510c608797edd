/*
 * Builds the frameless tips window: a bold heading, the tip text and an OK button in one column on
 * a tinted background. Each showing refills the text, sizes the window to fit it, and places it at
 * the bottom right of its screen's work area through TipsWindowPosition. OK turns the ShowHelp
 * setting off and closes the window, and it still closes when that setting can't be written.
 */
#include "ui/help/frmHelpStart.h"

#include "config/configError.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "ui/help/tipsPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {

TFormHelpStart::TFormHelpStart(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(u"FormHelpStart"_s);
    setWindowTitle(u"Bạn có biết:"_s);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xf4, 0xf4, 0xea));
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    auto* heading = new QLabel(u"Bạn có biết:"_s, this);
    heading->setObjectName(u"LabelHeading"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    m_labelTip = new QLabel(this);
    m_labelTip->setObjectName(u"LabelTip"_s);
    // Plain-text format so the tip text is shown exactly as written and is never interpreted as
    // rich text.
    m_labelTip->setTextFormat(Qt::PlainText);
    column->addWidget(m_labelTip);

    m_btnOK = new QPushButton(u"OK"_s, this);
    m_btnOK->setObjectName(u"btnOK"_s);
    m_btnOK->setToolTip(u"OK - Tôi biết rồi"_s);
    column->addWidget(m_btnOK, 0, Qt::AlignRight);
    connect(m_btnOK, &QPushButton::clicked, this, &TFormHelpStart::btnOKClick);
}

QString TFormHelpStart::TipText()
{
    // One line each; the "/" commands as this program's launcher runs them.
    return u"1. Gõ Alt+Space sẽ mở/đóng ô nhập.\n"
           u"2. Gõ đúp Ctrl sẽ tra nhanh từ/đoạn văn bạn chọn.\n"
           u"3. Giữ Ctrl và nhấp chuột Phải vào từ để tra nhanh.\n"
           u"4. Gõ Esc sẽ đóng nhanh cửa sổ.\n"
           u"5. Ở ô nhập, bạn có thể gõ: \n"
           u"  // (Tìm với Google)\n"
           u"  /s (Thêm từ mới với Pravo)\n"
           u"  /w (Mở trình soạn thảo văn bản)\n"
           u"  /e (Mở bảng tính)\n"
           u"  /c (Mở Calculator)\n"
           u"  /x (Mở trình quản lý tệp)\n"
           u"  /t (Dịch với Google Translate)"_s;
}

void TFormHelpStart::showEvent(QShowEvent* event)
{
    // The text is set before adjustSize so the window's size, and therefore its position from the
    // bottom-right corner, fits the text.
    m_labelTip->setText(TipText());
    adjustSize();
    // screen() can be null before the window has a native handle, so the primary screen is the
    // fallback. With neither, the window keeps its current position.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(TipsWindowPosition(screen->availableGeometry(), size()));
    QWidget::showEvent(event);
}

void TFormHelpStart::btnOKClick()
{
    try {
        settings::SetShowHelp(false);
    } catch (const SettingsWriteError& e) {
        // Closing is what the user asked for, so the window closes even if the setting could not
        // be saved.
        ReportError(e); // closing is what the user asked for
    }
    close();
}

} // namespace mivo
