#include "ui/help/tipsPlacement.h"

namespace mivo {

QPoint TipsWindowPosition(const QRect& workArea, const QSize& window)
{
    // QRect::bottom() and right() are the last pixel row and column inside.
    const int bottom = workArea.y() + workArea.height();
    const int right = workArea.x() + workArea.width();
    return {right - window.width() - 20, bottom - window.height() - 1};
}

} // namespace mivo
