/*
 * Copies the gesture preferences from the settings accessors into one GestureSettings value; the
 * drag-selection gesture is on when GoogleTranslateEnabled or QuickRead is set.
 */
#include "helper/gestureSettings.h"

#include "config/settings.h"

namespace mivo {

GestureSettings ReadGestureSettings()
{
    GestureSettings s;
    s.hotKeyEnabled = settings::HotKeyEnabled();
    s.doubleCtrl = settings::DoubleCtrlEnabled();
    s.ctrlRightClick = settings::CtrlRightMouseEnabled();
    s.doubleClick = settings::DoubleClickEnabled();
    s.selection = settings::GoogleTranslateEnabled() || settings::QuickRead();
    s.keyToggle = settings::KeyToggle();
    s.mivoToggle = settings::MivoToggle();
    s.miniToggle = settings::MiniTranslateToggle();
    return s;
}

} // namespace mivo
