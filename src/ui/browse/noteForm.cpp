/*
 * Builds a small tool dialog with a plain-text memo and two buttons. setNote loads the text, every
 * edit re-checks whether saving is allowed, and "Lưu" emits the trimmed text through noteSaved
 * before the dialog is accepted. "Đóng" only rejects the dialog.
 */
#include "ui/browse/noteForm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {

// Qt::Tool makes it a tool window over its parent.
TNoteForm::TNoteForm(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(u"NoteForm"_s);
    m_mmNote = new QPlainTextEdit(this);
    m_mmNote->setObjectName(u"mmNote"_s);
    m_btnSave = new QPushButton(u"Lưu"_s, this);
    m_btnSave->setObjectName(u"btnSave"_s);
    m_btnClose = new QPushButton(u"Đóng"_s, this);
    m_btnClose->setObjectName(u"btnClose"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_mmNote);
    layout->addLayout(buttons);

    // Read right after the memo is created, so this is the memo's starting text and not the note
    // passed in later through setNote.
    m_initialText = m_mmNote->toPlainText();
    m_btnSave->setEnabled(false);
    // setPlainText also emits textChanged, so a note loaded with setNote re-evaluates the save
    // button at once.
    connect(m_mmNote, &QPlainTextEdit::textChanged, this, &TNoteForm::mmNoteChange);
    connect(m_btnSave, &QPushButton::clicked, this, &TNoteForm::btnSaveClick);
    connect(m_btnClose, &QPushButton::clicked, this, &TNoteForm::btnCloseClick);

    // Centres the dialog on the primary screen. A 360×220 dialog has rect().center() at (179,109),
    // so on a screen whose available centre is (960,540) it moves to (781,431). Without a primary
    // screen it stays where it is.
    resize(360, 220);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TNoteForm::setNote(const QString& note)
{
    m_mmNote->setPlainText(note);
    m_mmNote->moveCursor(QTextCursor::End);
    m_mmNote->setFocus();
}

void TNoteForm::mmNoteChange()
{
    // Surrounding spaces and blank lines do not count as a change.
    m_btnSave->setEnabled(m_mmNote->toPlainText().trimmed() != m_initialText);
}

void TNoteForm::btnSaveClick()
{
    const QString note = m_mmNote->toPlainText().trimmed();
    // The memo is given the trimmed text, so it shows exactly what is handed out.
    m_mmNote->setPlainText(note);
    // Emitted before accept(), so receivers run while the dialog is still open.
    emit noteSaved(note);
    accept();
}

void TNoteForm::btnCloseClick()
{
    reject();
}

} // namespace mivo
