#pragma once

namespace mivo {

// The [Preferences] keys of Mivo.ini that choose the gestures. Read once at
// start: the main program restarts the helper after a change.
struct GestureSettings
{
    bool hotKeyEnabled = true;  // HotKeyEnabled: off silences every gesture that looks up
    bool doubleCtrl = true;     // DoubleCtrlEnabled
    bool ctrlRightClick = true; // CtrlRightMouseEnabled
    bool doubleClick = false;   // DoubleClickEnabled
    bool selection = false;     // GoogleTranslateEnabled or QuickRead
    int keyToggle = 0;          // 0 none, 1 Shift twice, 2 F9
    int mivoToggle = 3;         // 0 none, 3 Alt+Space, 4 F10
    int miniToggle = 0;         // 0 none, 5 Ctrl+`, 6 Alt+F9
};

GestureSettings ReadGestureSettings();

} // namespace mivo
