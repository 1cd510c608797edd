/*
 * Implements the program's dialog calls with Qt: message boxes, a folder picker and a status
 * callback. Each box goes through runBox. It puts the application name in the title and picks the
 * icon from the message kind. It gives the Yes, No and Cancel buttons Vietnamese captions, keeps
 * the box on top and runs it modally. askOkCancel and askYesNo return true only for Ok or Yes, so
 * closing a box any other way counts as false.
 */
#include "ui/widgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Plain:
        // A plain message falls through to the no-icon return after the switch.
        break;
    }
    return QMessageBox::NoIcon;
}

int runBox(QWidget* parent, MessageKind kind, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(iconFor(kind), QApplication::applicationName(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Qt ships no Vietnamese button texts.
    const std::pair<QMessageBox::StandardButton, const char16_t*> captions[] = {
        {QMessageBox::Yes, u"Có"}, {QMessageBox::No, u"Không"}, {QMessageBox::Cancel, u"Hủy"}};
    // Only buttons the box holds are renamed; box.button returns null for the others.
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf16(caption));
    // The definition windows stay on top; a box under them could not be answered.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec();
}

} // namespace

WidgetDialogs::WidgetDialogs(QWidget* parent) : m_parent(parent) {}

void WidgetDialogs::showMessage(MessageKind kind, const QString& text)
{
    runBox(m_parent, kind, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool WidgetDialogs::askOkCancel(MessageKind kind, const QString& text)
{
    return runBox(m_parent, kind, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

bool WidgetDialogs::askYesNo(MessageKind kind, const QString& text)
{
    return runBox(m_parent, kind, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

QString WidgetDialogs::chooseFolder(const QString& title)
{
    const QString folder = QFileDialog::getExistingDirectory(m_parent, title);
    // A chosen folder always ends in '/' so callers can append file names; a cancelled dialog
    // returns the empty string unchanged.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

void WidgetDialogs::showStatus(const QString& text, StatusTone tone)
{
    // With no status callback set, the status text is dropped.
    if (m_status)
        m_status(text, tone);
}

} // namespace mivo
