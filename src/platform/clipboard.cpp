/*
 * Reads the clipboard text, giving empty when no Gui application exists.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace mivo {

QString GetClipboardText()
{
    // A plain QCoreApplication, or none at all, has no clipboard, so empty is returned without
    // touching Qt Gui.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? clipboard->text(QClipboard::Clipboard) : QString();
}

} // namespace mivo
