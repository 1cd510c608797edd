#pragma once

#include <QString>

// Part of mivo_platform_gui: it needs Qt Gui, which mivo_core never links.
namespace mivo {

// The text of the clipboard (not the X selection); empty when it holds no text or
// when the program runs without a QGuiApplication.
QString GetClipboardText();

} // namespace mivo
