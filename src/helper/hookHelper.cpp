/*
 * Feeds each recorded input event to a GestureDetector. For each action it returns, reads the
 * selection the action asks for and sends the caption with that text to the main program. Delayed
 * actions run from a single-shot timer with this object as context, so they are dropped if it is
 * destroyed first.
 */
#include "helper/hookHelper.h"

#include "helper/commandSender.h"
#include "helper/selectionReader.h"

#include <QTimer>

namespace mivo {

HookHelper::HookHelper(const GestureSettings& settings, SelectionReader& reader, QObject* parent)
    : QObject(parent), m_detector(settings), m_reader(reader)
{
}

void HookHelper::handle(const InputEvent& event)
{
    const std::optional<GestureAction> action = m_detector.feed(event);
    if (!action)
        return;
    if (action->delayMs > 0)
        QTimer::singleShot(action->delayMs, this, [this, a = *action] { perform(a); });
    else
        perform(*action);
}

void HookHelper::perform(const GestureAction& action)
{
    if (action.capture == Capture::None) {
        SendCommand(action.caption, std::nullopt);
        return;
    }
    // A drag that moved a window or a scroll bar leaves an old selection behind.
    if (action.freshOnly && !m_reader.primaryClaimedSince(action.since))
        return;
    QString text = m_reader.read(SelectionReader::Selection::Primary);
    // Whitespace-only PRIMARY counts as empty; only PrimaryOrClipboard falls back to CLIPBOARD,
    // and if both are blank nothing is sent.
    if (text.trimmed().isEmpty() && action.capture == Capture::PrimaryOrClipboard)
        text = m_reader.read(SelectionReader::Selection::Clipboard);
    if (text.trimmed().isEmpty())
        return;
    SendCommand(action.caption, text);
}

} // namespace mivo
