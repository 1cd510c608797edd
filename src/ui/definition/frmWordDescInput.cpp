// The definition window's keyboard commands and the clicks on its toolbar.

#include "ui/definition/frmWordDesc.h"
#include "ui/definition/readAloud.h"

#include "config/configError.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "platform/dialogs.h"
#include "ui/suggestionList.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>
#include <QWebEngineView>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace mivo {

void TfrmWordDesc::ToggleAutoClose()
{
    // The flag is flipped for the current mode. Translation mode uses the Google flag, multi-word
    // mode its own flag, and every other mode the general one. The persistent setting is written
    // before the in-memory DisplaySettings copy, so if the write throws, the copy keeps its old
    // value.
    const bool on = !autoCloseFlag();
    settings::DisplaySettings& d = settings::Display();
    try {
        switch (m_mode) {
        case kModeTranslation:
            settings::SetGoogleAutoCloseEnabled(on);
            d.googleAutoCloseEnabled = on;
            break;
        case kModeMultiWord:
            settings::SetMultiSearchAutoCloseEnabled(on);
            d.multiSearchAutoCloseEnabled = on;
            break;
        default:
            settings::SetAutoCloseEnabled(on);
            d.autoCloseEnabled = on;
            break;
        }
    } catch (const SettingsWriteError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
    }
    if (!on)
        raise();
    // The toolbar is laid out again after every toggle, even when the write failed.
    layoutToolbar();
}

// SetFontSize returns the value actually stored, and comparing it with the old one shows whether
// the step hit an end of the range. For example, with before 100 and delta +5, a returned 105
// reshows the page with the "increased" tip, while a returned 100 gives the "already largest" tip
// and leaves the page as it is.
void TfrmWordDesc::ChangeFontSize(int delta)
{
    const int before = settings::FontSize();
    int size = before;
    try {
        // Written even at an end of the range: it repairs a stored value
        // outside the range.
        size = settings::SetFontSize(before + delta);
    } catch (const SettingsWriteError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        // A failed write leaves everything unchanged, including the input box.
        return;
    }
    m_input->clear();
    if (size == before) {
        tip(delta < 0 ? u"Cỡ chữ đã nhỏ nhất (%1%). Bấm F8 để tăng!"_s.arg(size)
                      : u"Cỡ chữ đã lớn nhất (%1%). Bấm F7 để giảm!"_s.arg(size));
        return;
    }
    // The page is shown again only when there is a current entry (non-empty title); otherwise the
    // new size just waits for the next page.
    if (!m_context.entry.title.isEmpty())
        ShowCurrentAgain();
    tip(delta < 0 ? u"Font chữ đã giảm 5%. Bấm F8 để tăng!"_s
                  : u"Font chữ đã tăng 5%. Bấm F7 để giảm!"_s);
}

// The page context's copy of the flag changes only after the setting was written, so the two never
// disagree after a failed write.
void TfrmWordDesc::ToggleSoundLoop()
{
    const bool on = !settings::SoundLoop();
    try {
        settings::SetSoundLoop(on);
    } catch (const SettingsWriteError& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    m_context.soundLoop = on;
    tip(on ? u"Lặp âm: Bật"_s : u"Lặp âm: Tắt"_s);
    m_browser->setFocus();
}

// The order of the checks matters. Escape acts whatever the modifiers are, Control combinations
// come next, and any Shift combination is left alone. Only then are plain keys matched. Returning
// false lets the key continue to its widget.
bool TfrmWordDesc::handleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    // Left and Right step through the history only when the input box is hidden or empty.
    // Otherwise they stay caret keys.
    const bool inputIdle = !m_input->isVisible() || m_input->text().isEmpty();
    if (key == Qt::Key_Escape) {
        // Hiding stops the page and blanks it.
        hide();
        if (settings::MainTopMost())
            emit mainWindowToDefaultPlace();
        return true;
    }
    if (mods & Qt::ControlModifier) {
        // Ctrl+F7 is caught here before the plain F7 font-size case. The trimmed clipboard text
        // replaces the box text and is looked up in the current dictionary selection. An empty
        // clipboard only empties the box.
        if (key == Qt::Key_V || key == Qt::Key_F7) {
            const QString text = QApplication::clipboard()->text().trimmed();
            m_input->setText(text);
            if (!text.isEmpty())
                emit lookupRequested(text, m_context.selection);
            return true;
        }
        if (key == Qt::Key_D) {
            m_input->clear();
            return true;
        }
        // Any other Control combination is not consumed.
        return false;
    }
    if (mods & Qt::ShiftModifier)
        return false;
    switch (key) {
    case Qt::Key_Left:
        if (!inputIdle)
            return false;
        PreviousWord();
        return true;
    case Qt::Key_Right:
        if (!inputIdle)
            return false;
        NextWord();
        return true;
    case Qt::Key_Space:
        // In the window's own input box a space is typed.
        if (m_input->hasFocus() || !m_readAloud)
            return false;
        m_readAloud->SpaceAction();
        return true;
    case Qt::Key_F1:
        // F1 opens the address held in the display settings with the desktop's handler.
        QDesktopServices::openUrl(QUrl(settings::Display().url));
        return true;
    case Qt::Key_F5:
        ShowCurrentAgain();
        return true;
    case Qt::Key_F6:
        ToggleSoundLoop();
        return true;
    case Qt::Key_F7:
        ChangeFontSize(-5);
        return true;
    case Qt::Key_F8:
        ChangeFontSize(5);
        return true;
    default:
        return false;
    }
}

void TfrmWordDesc::toggleMaximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    updateMaximiseImage();
}

// One image for the two states: "Phục hồi" while maximised, "Phóng to" otherwise.
void TfrmWordDesc::updateMaximiseImage()
{
    const bool maximised = isMaximized();
    m_maximise->setText(maximised ? u"❐"_s : u"□"_s);
    m_maximise->setToolTip(maximised ? u"Phục hồi"_s : u"Phóng to"_s);
}

void TfrmWordDesc::openSuggestions()
{
    // The list is given the input box's width.
    m_suggest->openBelow(*m_input, m_input->width());
}

void TfrmWordDesc::StopAutoComplete()
{
    m_suggest->hide();
}

void TfrmWordDesc::setMultiWordResultAvailable(bool available)
{
    // The secondary window never shows the result image, whatever the list holds.
    m_multiResult->setVisible(available && m_role != WordDescRole::Secondary);
}

void TfrmWordDesc::chooseSuggestion(QListWidgetItem* item)
{
    // A null item, which can arrive with no current row, is ignored.
    if (!item)
        return;
    const QString word = item->text();
    m_suggest->hide();
    m_input->setText(word);
    // The chosen word becomes the original word before the signal, so the lookup it triggers
    // already sees it.
    m_context.originalWord = word;
    emit suggestionChosen(word);
    const QRect g = frameGeometry();
    // The pointer is parked near the top-right of the frame. For a frame with left 100 and width
    // 400, right() is 499, so x is 379 and y is the top plus 20.
    QCursor::setPos(g.right() - 120, g.top() + 20);
}

// Keys of the window's input box; true when the key is used up here.
bool TfrmWordDesc::inputKey(QKeyEvent* event)
{
    const int key = event->key();
    // Releases are never consumed. Navigation, confirm and modifier keys leave the suggestion
    // timer alone, and every other released key restarts it.
    if (event->type() == QEvent::KeyRelease) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Alt:
        case Qt::Key_Space:
            break;
        case Qt::Key_Backspace:
            // Backspace on an already empty box (outside translation mode) keeps the box visible
            // and closes the list instead of restarting the timer.
            if (m_input->text().isEmpty() && m_mode != kModeTranslation) {
                m_input->show();
                m_suggest->hide();
                break;
            }
            emit inputKeyReleased();
            break;
        default:
            emit inputKeyReleased();
            break;
        }
        return false;
    }
    // Of the presses, only Up and Down are consumed, so the box never moves its caret for them.
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // step moves the list's selection one row down or up and returns its word. An empty answer
    // leaves the typed text as it is.
    const QString word = m_suggest->step(key == Qt::Key_Down ? 1 : -1);
    if (!word.isEmpty()) {
        m_input->setText(word);
        // The caret goes to the end of the filled-in word.
        m_input->setCursorPosition(word.size());
    }
    return true;
}

bool TfrmWordDesc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        if (inputKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    // A key press anywhere in this window ends here, so the mouse handling below only ever sees
    // non-key events.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // A key that acts is consumed where it is first seen, so it is applied
        // once even though it would otherwise pass up through the parents.
        return handleKey(static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_close) {
            hide();
            return true;
        }
        if (watched == m_previous) {
            PreviousWord();
            return true;
        }
        if (watched == m_next) {
            NextWord();
            return true;
        }
        // The info panel toggle only logs a failed write, and the page is redrawn either way.
        if (watched == m_infoMarker) {
            try {
                settings::SetShowInfoPanel(!settings::ShowInfoPanel());
            } catch (const SettingsWriteError& e) {
                // The page shows again as it was; the reason goes to the log.
                ReportError(e);
            }
            ShowCurrentAgain();
            return true;
        }
        if (watched == m_menuLabel) {
            if (m_popupMenu)
                m_popupMenu->popup(QCursor::pos());
            return true;
        }
        if (watched == m_search) {
            emit inputBoxRequested();
            return true;
        }
        if (watched == m_switchBack) {
            emit quickViewRequested();
            return true;
        }
        if (watched == m_clear) {
            m_input->clear();
            m_input->setFocus();
            return true;
        }
        if (watched == m_minimise) {
            showMinimized();
            return true;
        }
        if (watched == m_maximise) {
            toggleMaximised();
            return true;
        }
        if (watched == m_multiResult) {
            emit multiWordResultRequested();
            return true;
        }
        if (watched == m_autoClose) {
            ToggleAutoClose();
            return true;
        }
        // The selection-lookup label flips the GoogleTranslateEnabled setting. Both switches
        // re-lay the toolbar and notify the main window even after a failed write.
        if (watched == m_doubleClick || watched == m_selectionLookup) {
            try {
                if (watched == m_doubleClick)
                    settings::SetDoubleClickEnabled(!settings::DoubleClickEnabled());
                else
                    settings::SetGoogleTranslateEnabled(!settings::GoogleTranslateEnabled());
            } catch (const SettingsWriteError& e) {
                m_dialogs.showMessage(MessageKind::Error, ReportError(e));
            }
            layoutToolbar();
            emit quickLookupSwitchesChanged();
            return true;
        }
        // A press on the toolbar's bare background drags the window through the system move. This
        // needs a native window handle, which exists only once the window has been created.
        if (watched == m_toolbar && windowHandle()) {
            windowHandle()->startSystemMove();
            return true;
        }
    }
    // A double click on the toolbar background maximises or restores the window, the same as the
    // maximise image.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_toolbar) {
        toggleMaximised();
        return true;
    }
    // Everything not handled above goes to the base class.
    return QWidget::eventFilter(watched, event);
}

} // namespace mivo
