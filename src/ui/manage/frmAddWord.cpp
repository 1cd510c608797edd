/*
 * A tool window for adding a word to the personal dictionary or editing one. Save is enabled only
 * while both the word and the meaning have non-blank text. ShowForNewWord opens empty fields;
 * ShowForEdit fills them from the stored entry. Saving cleans the word and category, builds a
 * record, asks before overwriting an existing headword and otherwise adds a new row with the next
 * nid. It then emits wordSaved and clears the form.
 */
#include "ui/manage/frmAddWord.h"

#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "format/bodyWriter.h"
#include "format/escape.h"
#include "platform/dialogs.h"
#include "render/bodyMarkup.h"
#include "store/lookup.h"
#include "store/maintenance.h"
#include "store/nodeRec.h"
#include "store/stores.h"
#include "text/htmlText.h"
#include "text/vietnamese.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Digits at the ends stay: a stored headword such as "mp3" or "B-52" must
// survive the clean-up whole.
QString cleaned(const QString& text)
{
    // Applies NormalizeQuery with DigitEnds::Keep to the word and category fields only.
    return NormalizeQuery(text, DigitEnds::Keep);
}

} // namespace

// The Qt::Tool flag makes this a small tool window.
TAddWordForm::TAddWordForm(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_stores(stores), m_dialogs(dialogs)
{
    m_labelWord = new QLabel(this);
    auto* labelPhonetic = new QLabel(u"Phiên âm:"_s, this);
    auto* labelCat = new QLabel(u"Danh mục:"_s, this);
    auto* labelMeaning = new QLabel(u"Nghĩa:"_s, this);
    m_word = new QLineEdit(this);
    m_word->setObjectName(u"EditWord"_s);
    m_phonetic = new QLineEdit(this);
    m_phonetic->setObjectName(u"EditPhonetic"_s);
    m_cat = new QLineEdit(this);
    m_cat->setObjectName(u"EditCat"_s);
    m_meaning = new QPlainTextEdit(this);
    m_meaning->setObjectName(u"EditMeaning"_s);
    m_meaning->setTabChangesFocus(true);
    m_save = new QPushButton(u"Lưu"_s, this);
    m_save->setObjectName(u"btnSave"_s);
    m_close = new QPushButton(u"Ðóng"_s, this);
    m_close->setObjectName(u"btnClose"_s);

    // Phonetics are filled now and then, so Tab goes past them; the font must
    // carry the IPA letters.
    m_phonetic->setFocusPolicy(Qt::ClickFocus);
    QFont phoneticFont = m_phonetic->font();
    phoneticFont.setFamilies({u"DejaVu Sans"_s, u"Noto Sans"_s, u"FreeSerif"_s});
    m_phonetic->setFont(phoneticFont);
    // The phonetic text is drawn in grey.
    QPalette grey = m_phonetic->palette();
    grey.setColor(QPalette::Text, Qt::gray);
    m_phonetic->setPalette(grey);

    const QString wordHint = u"Từ mới sẽ được thêm vào \"Cá nhân\" của bạn.\n\rNếu từ này đã có, "
                             u"bạn có thể chọn cập nhật lại dữ liệu của nó hoặc không."_s;
    const QString catHint =
        u"Danh mục để phân loại từ. Ví dụ: \"Y học Anh Việt\", \"Kinh Tế Việt Anh\",..."_s;
    m_labelWord->setToolTip(wordHint);
    m_word->setToolTip(wordHint);
    labelCat->setToolTip(catHint);
    m_cat->setToolTip(catHint);
    labelPhonetic->setToolTip(u"Phiên âm"_s);
    m_phonetic->setToolTip(u"Phiên âm"_s);
    labelMeaning->setToolTip(u"Nghĩa"_s);
    m_meaning->setToolTip(u"Nghĩa"_s);
    m_save->setToolTip(m_save->text());
    m_close->setToolTip(m_close->text());

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_labelWord, 0, 0);
    grid->addWidget(m_word, 0, 1);
    grid->addWidget(labelPhonetic, 1, 0);
    grid->addWidget(m_phonetic, 1, 1);
    grid->addWidget(labelCat, 2, 0);
    grid->addWidget(m_cat, 2, 1);
    grid->addWidget(labelMeaning, 3, 0, Qt::AlignTop);
    grid->addWidget(m_meaning, 3, 1);
    grid->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(420, 300);

    // The phonetic field is left out of the Tab chain, which goes from word to category, meaning,
    // Save and Close.
    setTabOrder(m_word, m_cat);
    setTabOrder(m_cat, m_meaning);
    setTabOrder(m_meaning, m_save);
    setTabOrder(m_save, m_close);

    // The filter on the word and category fields cleans their text whenever they lose focus.
    m_word->installEventFilter(this);
    m_cat->installEventFilter(this);
    connect(m_word, &QLineEdit::textChanged, this, &TAddWordForm::Validate);
    connect(m_meaning, &QPlainTextEdit::textChanged, this, &TAddWordForm::Validate);
    connect(m_save, &QPushButton::clicked, this, &TAddWordForm::btnSaveClick);
    connect(m_close, &QPushButton::clicked, this, &TAddWordForm::btnCloseClick);

    // The form starts in add mode. Since the fields are empty, Validate leaves Save disabled.
    setMode(false);
    Validate();
}

QString TAddWordForm::ExistsQuestion(const QString& word)
{
    return u"Oop! Từ \""_s + word + u"\" đã có trong từ điển!"_s + u"\n\r"_s +
           u"Bạn có muốn cập nhật nó không?"_s;
}

void TAddWordForm::setMode(bool edit)
{
    m_editMode = edit;
    setWindowTitle(edit ? u"Sửa từ"_s : u"Thêm từ mới"_s);
    m_labelWord->setText(edit ? u"Từ cần sửa"_s : u"Từ mới"_s);
}

void TAddWordForm::showAndRaise()
{
    show();
    raise();
    activateWindow();
    // Focus lands on Save, not on the word field.
    m_save->setFocus();
}

// Clearing m_editedTitle means the edit-mode clause of the existence check in btnSaveClick cannot
// match for a new word.
void TAddWordForm::ShowForNewWord()
{
    setMode(false);
    m_editedTitle.clear();
    Reset();
    showAndRaise();
}

bool TAddWordForm::ShowForEdit(const QString& title)
{
    setMode(true);
    Reset();
    TNodeRec entry;
    try {
        // A failed lookup is shown on the status line and treated as not found. The form still
        // opens in edit mode, with the title as passed.
        Lookup(m_stores.nodes(), title, kPersonal, entry);
    } catch (const MivoError& e) {
        m_dialogs.showStatus(ReportError(e), StatusTone::Error);
        entry = TNodeRec();
    }
    const bool found = !entry.isEmpty();
    // When the entry is found, the stored title is shown; otherwise the title as passed.
    m_editedTitle = found ? entry.title : title;
    m_word->setText(m_editedTitle);
    if (found) {
        // Phonetics are stored as page text (escaped), bodies in the body
        // markup; the fields show what the user once typed.
        m_phonetic->setText(DecodeHtmlEntities(entry.phonetic));
        m_cat->setText(entry.dict);
        m_meaning->setPlainText(BodyPlainText(entry.body));
    }
    showAndRaise();
    return found;
}

void TAddWordForm::Validate()
{
    m_save->setEnabled(!m_word->text().trimmed().isEmpty() &&
                       !m_meaning->toPlainText().trimmed().isEmpty());
}

void TAddWordForm::Reset()
{
    m_word->clear();
    m_phonetic->clear();
    m_meaning->clear();
    m_cat->clear();
}

void TAddWordForm::EditWordExit()
{
    // setText runs only when cleaning changed the text, which avoids an extra textChanged and
    // Validate call.
    const QString text = cleaned(m_word->text());
    if (text != m_word->text())
        m_word->setText(text);
}

void TAddWordForm::EditCatExit()
{
    const QString text = cleaned(m_cat->text());
    if (text != m_cat->text())
        m_cat->setText(text);
}

bool TAddWordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_word)
            EditWordExit();
        else if (watched == m_cat)
            EditCatExit();
    }
    // The filter never consumes an event; focus changes carry on as normal.
    return QWidget::eventFilter(watched, event);
}

void TAddWordForm::btnSaveClick()
{
    // A save from the keyboard never left the fields.
    EditWordExit();
    EditCatExit();

    TNodeRec rec;
    rec.dic_name = kPersonal;
    rec.title = m_word->text().trimmed();
    // The body format carries plain text only: each line becomes an escaped
    // meaning paragraph, so nothing typed turns into markup.
    rec.body = PlainTextBody(m_meaning->toPlainText().trimmed());
    // The page puts the phonetic column in as stored.
    rec.phonetic = HtmlEscape(m_phonetic->text().trimmed());
    rec.dict = m_cat->text().trimmed();
    // changed is always written as 0 by this form.
    rec.changed = 0;

    try {
        TNodesDatabase& db = m_stores.nodes();
        // exists is true for an empty title, for a headword already in the same category, or for
        // an unchanged title in edit mode. Example: editing "mp3" with its title kept and a new
        // category counts as existing and asks to update, while a brand-new title counts as new.
        const bool exists =
            rec.title.isEmpty() || HasHeadwordInCategory(db, rec.title, kPersonal, rec.dict) ||
            (m_editMode && rec.title == m_editedTitle && HasHeadword(db, rec.title, kPersonal));
        if (exists) {
            const bool yes = m_dialogs.askYesNo(MessageKind::Plain, ExistsQuestion(rec.title));
            // Nothing to update without a word: rows without a headword stay.
            if (!yes || rec.title.isEmpty()) {
                m_word->setFocus();
                return;
            }
            UpdateWord(db, rec);
        } else {
            // The new row's nid is one above the highest nid in the personal dictionary.
            rec.nid = MaxNid(db, kPersonal) + 1;
            AddWord(db, rec);
        }
    } catch (const MivoError& e) {
        // The fields keep their text so that the user can try again.
        m_dialogs.showStatus(ReportError(e), StatusTone::Error);
        m_word->setFocus();
        return;
    }
    // After a save, the fields are emptied, Save is disabled again and focus returns to the word
    // field, ready for the next word.
    Reset();
    Validate();
    m_word->setFocus();
    emit wordSaved(rec.title);
}

void TAddWordForm::btnCloseClick()
{
    // Only closes the window. The fields keep their text for the next time it is shown.
    close();
}

} // namespace mivo
