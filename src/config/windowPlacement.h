#pragma once

#include <QSize>
#include <QString>

namespace mivo {

// What the placement rules need of a window, so they run without widgets.
class PlacementWindow
{
public:
    virtual ~PlacementWindow() = default;
    virtual QString caption() const = 0;
    virtual QString componentName() const = 0; // "MainForm", "frmWordDesc", ...
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setLeft(int value) = 0;
    virtual void setTop(int value) = 0;
    virtual void setWidth(int value) = 0;
    virtual void setHeight(int value) = 0;
    virtual int workAreaRight() const = 0; // right edge of the desktop work area
};

// Where hidden windows are parked; such a position is never saved.
inline constexpr int kParkedLeft = -1500;

// mode: display mode of the definition window (0 or 1 dictionary, 2 translation,
// 3 multi-word, 4 grammar); the main window passes 0. Each window keeps Left,
// Top, Width and Height in a section named after its caption plus a mode suffix.
// The second definition window ("frmWordDesc_2") is never restored or saved.
void RestoreWindowPlacement(PlacementWindow& window, int mode);
// Writes nothing for a parked window or one with its left or top edge at 0.
// Throws SettingsWriteError when the file cannot be written.
void SaveWindowPlacement(PlacementWindow& window, int mode);

// The saved width and height a window named componentName with this caption
// would be restored to in mode, with the same defaults (for a window that takes
// another's size).
QSize SavedPlacementSize(const QString& caption, const QString& componentName, int mode);

// Width (default 180) and Height (default 42) of a placement section.
int ReadSavedWidth(const QString& section, int fallback = 180);
int ReadSavedHeight(const QString& section, int fallback = 42);

} // namespace mivo
