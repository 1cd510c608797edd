#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mivo {

// The note editor of the history browser: a memo with "Lưu" and "Đóng". It
// only edits; whoever opens it stores the text it hands out with noteSaved.
class TNoteForm : public QDialog
{
    Q_OBJECT

public:
    explicit TNoteForm(QWidget* parent = nullptr);

    // The note to edit; the caret goes to its end.
    void setNote(const QString& note);

    QPlainTextEdit* mmNote() const { return m_mmNote; }
    QPushButton* btnSave() const { return m_btnSave; }
    QPushButton* btnClose() const { return m_btnClose; }

signals:
    // The trimmed text, when "Lưu" is pressed; the editor closes after it.
    void noteSaved(const QString& note);

private:
    void mmNoteChange();
    void btnSaveClick();
    void btnCloseClick();

    QPlainTextEdit* m_mmNote = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnClose = nullptr;
    // The memo's text when the editor was made (empty): saving is offered
    // once the trimmed text differs from it, so a note is never emptied here.
    QString m_initialText;
};

} // namespace mivo
