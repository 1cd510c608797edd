#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace mivo {

// The tips window sits at the bottom right of the work area: its bottom one
// pixel above the work area's bottom, its right edge 20 pixels left of the
// work area's right edge.
QPoint TipsWindowPosition(const QRect& workArea, const QSize& window);

} // namespace mivo
