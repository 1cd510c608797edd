/*
 * Builds the help window: a read-only text view filled from the help file, with a Tip button
 * floated over its top-right corner. The constructor builds the widgets, loads the file through
 * FormCreate and centres the window on the primary screen's work area. resizeEvent keeps the view
 * filling the window and the button pinned. The tips window is created on the first click as a
 * child of this window and reused on later clicks.
 */
#include "ui/help/frmHelp.h"

#include "config/programFolder.h"
#include "ui/help/frmHelpStart.h"

#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace mivo {

TFormHelp::TFormHelp(QWidget* parent) : QWidget(parent, Qt::Window | Qt::Tool)
{
    setObjectName(u"FormHelp"_s);
    setWindowTitle(u"Hướng dẫn"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 520);

    m_memoHelp = new QPlainTextEdit(this);
    m_memoHelp->setObjectName(u"MemoHelp"_s);
    m_memoHelp->setReadOnly(true);
    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    m_memoHelp->setFont(font);

    m_btnOK = new QPushButton(u"Tip"_s, this);
    m_btnOK->setObjectName(u"btnOK"_s);
    m_btnOK->setToolTip(u"Tip"_s);
    m_btnOK->resize(44, 22);
    connect(m_btnOK, &QPushButton::clicked, this, &TFormHelp::btnOKClick);

    FormCreate();
    // Centres using the 640x520 size set above. With no primary screen, the window keeps the
    // position it was given by default.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QString TFormHelp::HelpFilePath()
{
    return ProgramFolder() + u"help/huong-dan.txt"_s;
}

void TFormHelp::FormCreate()
{
    // From the program folder, never the current folder, which can be any.
    QFile file(HelpFilePath());
    // If the file can't be opened, the view shows the path and a reinstall hint instead of staying
    // empty.
    if (!file.open(QIODevice::ReadOnly)) {
        m_memoHelp->setPlainText(u"Không mở được tệp hướng dẫn:\n"_s + HelpFilePath() +
                                 u"\n\nTệp này được cài cùng Mivo. Vui lòng cài lại chương "
                                 u"trình để có lại phần hướng dẫn."_s);
        return;
    }
    m_memoHelp->setPlainText(QString::fromUtf8(file.readAll()));
}

void TFormHelp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_memoHelp->setGeometry(rect());
    // The button sits 22 px from the right edge and 4 px from the top. It is raised because the
    // text view covers the whole window.
    m_btnOK->move(width() - m_btnOK->width() - 22, 4);
    m_btnOK->raise();
}

void TFormHelp::btnOKClick()
{
    // The tips window is a child of this window, so it is deleted when this window closes. Until
    // then, each click reuses it.
    if (!m_tips)
        m_tips = new TFormHelpStart(this);
    m_tips->show();
    m_tips->raise();
}

} // namespace mivo
