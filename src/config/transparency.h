#pragma once

namespace mivo {

// What SetWindowTransparency needs of a window.
class TransparentWindow
{
public:
    virtual ~TransparentWindow() = default;
    virtual bool supportsOpacity() const = 0;
    virtual void setOpacity(double opacity) = 0; // 0.0 invisible .. 1.0 opaque
};

// Alpha 0..255 for a transparency in percent: above 100 counts as 100, below 0
// as 0; floor((100 - percent) * 255 / 100).
int TransparencyAlpha(int percent);

// Applies TransparencyAlpha(percent); false when the window system cannot make
// windows translucent.
bool SetWindowTransparency(TransparentWindow& window, int percent);

} // namespace mivo
