// Typing support of the input box: the keys of q, the suggestion list and the
// reaction to text changes.

#include "config/dictionaryNames.h"
#include "config/settings.h"
#include "config/windowPlacement.h"
#include "store/catalogue.h"
#include "store/entrySearch.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/suggestionList.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

constexpr qint64 kSuggestDelayMs = 500;

} // namespace

void TMainForm::StopAutoComplete()
{
    m_timerMain->stop();
    m_cb->hide();
    if (m_desc)
        m_desc->StopAutoComplete();
}

void TMainForm::qKeyUp(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Alt:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return;
    default:
        break;
    }
    m_suggestForDefinition = false;
    m_timerMain->start();
    m_lastKeyTick = m_clock.elapsed();
}

void TMainForm::TimerMainTimer()
{
    if (m_q->text().trimmed().size() <= 1)
        return;
    if (m_clock.elapsed() - m_lastKeyTick < kSuggestDelayMs)
        return;
    RunSuggestions();
}

void TMainForm::RunSuggestions()
{
    const QString text = m_q->text().trimmed();
    if (text.size() <= 1)
        return;
    m_timerMain->stop();
    // The list under the box the user is typing in.
    const bool forDefinition =
        m_suggestForDefinition && m_desc && m_desc->isVisible() && !isActiveWindow();
    SuggestionList* target = forDefinition ? m_desc->suggestionBox() : m_cb;
    target->clear();
    const QString selected = m_lookup.selectedDictionary();
    const QString dictionary = LearnedDictionaryFor(selected);
    TAutoTotal found;
    try {
        if (m_stores.nodes().IsAttached(dictionary))
            found = Suggest(m_stores.nodes(), text, dictionary);
    } catch (const std::exception&) {
        // A dictionary that cannot be read offers no suggestions.
    }
    const QFontMetrics metrics(m_q->font());
    int dropDownWidth = 0;
    for (const QString& word : std::as_const(found)) {
        if (word.isEmpty())
            continue;
        target->addItem(word);
        const int w = metrics.horizontalAdvance(word);
        if (w > dropDownWidth)
            dropDownWidth = w + 30;
    }
    if (forDefinition)
        m_desc->openSuggestions();
    else
        m_cb->openBelow(*this, std::max(dropDownWidth, width()));
    m_lastKeyTick = m_clock.elapsed();
}

void TMainForm::moveSuggestion(int step)
{
    const QString word = m_cb->step(step);
    if (word.isEmpty())
        return;
    m_q->setText(word);
    m_q->setCursorPosition(word.size());
}

void TMainForm::cbChange(QListWidgetItem* item)
{
    if (!item || m_q->text().isEmpty())
        return;
    const bool showing = m_cb->isVisible();
    m_q->setText(item->text());
    m_q->setFocus();
    m_q->setCursorPosition(m_q->text().size());
    if (showing) {
        Lookup({.text = m_q->text()});
        if (m_desc && m_desc->isVisible()) {
            const QRect g = m_desc->frameGeometry();
            QCursor::setPos(g.right() - 120, g.top() + 20);
        }
    }
}

// "/x" in the box: a launcher key. The box hides and empties for every key;
// only a launcher key is swallowed (any other is typed into the empty box).
bool TMainForm::shortcutKey(QKeyEvent* event)
{
    const QString typed = event->text();
    bool swallowed = false;
    if (typed.size() == 1 && m_runShortcut)
        swallowed = m_runShortcut(typed.front());
    HideMivo();
    m_q->clear();
    return swallowed;
}

bool TMainForm::qKeyPress(QKeyEvent* event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;

    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        moveSuggestion(key == Qt::Key_Down ? 1 : -1);
        return true;
    }
    StopAutoComplete();

    const QString trimmed = m_q->text().trimmed();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!trimmed.isEmpty() && !lookupTyped(trimmed))
            return true; // the box keeps the text to be mended
        m_q->clear();
        CursorPlacementArmed = false;
        SkipNextCursorPlacement = true;
        if (m_extra && m_extra->isVisible())
            m_extra->close();
        return true;
    }
    // Plain modifier presses are part of the next key, not a key of their own.
    const bool modifierOnly =
        key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    if (trimmed.startsWith(u'/') && !modifierOnly)
        return shortcutKey(event);
    if (key == Qt::Key_Slash && !trimmed.isEmpty() && !trimmed.startsWith(u'/')) {
        // "word/" searches the web for the word.
        QString text = trimmed;
        text.remove(u'/');
        Lookup({.text = text + u":g"_s});
        m_q->clear();
        return true;
    }
    if (key == Qt::Key_Escape)
        return true;
    if (ctrl && key == Qt::Key_D) {
        m_q->clear();
        return true;
    }
    if (ctrl && key == Qt::Key_Q)
        return true;
    const QString typed = event->text();
    m_keyTyped = typed.size() == 1 && typed.front().isPrint() && !ctrl;
    return false;
}

// "Auto" or a dictionary of the list that is open.
bool TMainForm::isDictionaryChoice(const QString& name)
{
    if (name == kAuto)
        return true;
    const TDictTotal& list = DictionaryList();
    const bool listed = std::any_of(list.cbegin(), list.cend(),
                                    [&name](const TDictRec& d) { return d.name == name; });
    try {
        return listed && m_stores.nodes().IsAttached(name);
    } catch (const std::exception&) {
        return false;
    }
}

bool TMainForm::lookupTyped(const QString& text)
{
    const std::optional<DictionaryChoice> choice = SplitDictionaryChoice(text);
    if (!choice) {
        Lookup({.text = text});
        return true;
    }
    const QString& name = choice->dictionary;
    if (!isDictionaryChoice(name)) {
        m_dialogs.showMessage(MessageKind::Warning, u"Không có từ điển \""_s + name + u"\"."_s);
        return false;
    }
    m_lookup.setSelectedDictionary(name);
    Lookup({.text = choice->word});
    return true;
}

void TMainForm::qChange(const QString& text)
{
    if (!text.isEmpty() && text.size() * 8 + 100 > width())
        changeWidth(width() + 50);
    else if (text.isEmpty() && width() != ReadSavedWidth(windowTitle()))
        SetAppearance(false);

    const bool blank = text.trimmed().isEmpty();
    m_clearButton->setVisible(!blank);
    m_panelMainMenu->setVisible(blank && width() >= 70);
    updateAutoHideImages();

    // "word|dictionary" pasted in: the word stays, the dictionary serves the
    // next lookup. Typed key by key it stays as typed (a rewrite after "house|A"
    // would take "A" for the dictionary); Enter reads it.
    const bool typedKey = std::exchange(m_keyTyped, false);
    const std::optional<DictionaryChoice> choice = SplitDictionaryChoice(text);
    if (!typedKey && choice && isDictionaryChoice(choice->dictionary)) {
        m_lookup.setSelectedDictionary(choice->dictionary);
        const QSignalBlocker block(m_q);
        m_q->setText(choice->word);
    }
}

} // namespace mivo
