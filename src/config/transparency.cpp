/*
 * Maps a transparency percentage to an alpha value and sets it as the window's opacity when the
 * window supports it.
 */
#include "config/transparency.h"

#include <algorithm>

namespace mivo {

int TransparencyAlpha(int percent)
{
    const int p = std::clamp(percent, 0, 100);
    // Integer division floors the result: 30 percent gives 70 * 255 / 100 = 178.
    return (100 - p) * 255 / 100;
}

bool SetWindowTransparency(TransparentWindow& window, int percent)
{
    if (!window.supportsOpacity())
        return false;
    window.setOpacity(TransparencyAlpha(percent) / 255.0);
    return true;
}

} // namespace mivo
