#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mivo {

class Dialogs;
class Stores;

// The word editor of the personal dictionary "Cá nhân": one word with its
// phonetics, category and meaning. Created once and reused; the two modes
// differ in their captions and in what the fields hold when the window opens.
class TAddWordForm : public QWidget
{
    Q_OBJECT

public:
    TAddWordForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);

    // "Thêm từ mới": empty fields, then show and raise the window.
    void ShowForNewWord();
    // "Sửa từ": the fields hold the "Cá nhân" entry titled title (its first
    // row), then show and raise the window. False, with only the word field
    // filled, when there is no such entry.
    bool ShowForEdit(const QString& title);
    bool isEditMode() const { return m_editMode; }

    // btnSave is enabled exactly when the word and the meaning are not blank.
    void Validate();
    // Empties the word, phonetic, meaning and category fields.
    void Reset();
    // Adds the word, or updates it after asking when "Cá nhân" holds it under
    // the same category (in edit mode: when it is still the loaded word).
    void btnSaveClick();
    void btnCloseClick();
    // Leaving the word or category field cleans it like a typed search word.
    void EditWordExit();
    void EditCatExit();

    // The text of the question asked before an existing word is updated.
    static QString ExistsQuestion(const QString& word);

    QLineEdit* EditWord() const { return m_word; }
    QLineEdit* EditPhonetic() const { return m_phonetic; }
    QLineEdit* EditCat() const { return m_cat; }
    QPlainTextEdit* EditMeaning() const { return m_meaning; }
    QPushButton* btnSave() const { return m_save; }
    QPushButton* btnClose() const { return m_close; }
    QLabel* LabelWord() const { return m_labelWord; }

signals:
    // A word was added or updated in "Cá nhân".
    void wordSaved(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMode(bool edit);
    void showAndRaise();

    Stores& m_stores;
    Dialogs& m_dialogs;
    bool m_editMode = false;
    QString m_editedTitle; // the word ShowForEdit loaded
    QLabel* m_labelWord = nullptr;
    QLineEdit* m_word = nullptr;
    QLineEdit* m_phonetic = nullptr;
    QLineEdit* m_cat = nullptr;
    QPlainTextEdit* m_meaning = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace mivo
