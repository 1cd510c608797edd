/*
 * Pure placement rules for the grammar reader. GrammarResized decides which dimensions a resize
 * writes, GrammarPositionSavable decides whether a move writes its position, and
 * GrammarRestoredGeometry grows a stored rect to the minimum size.
 */
#include "ui/grammar/grammarPlacement.h"

namespace mivo {

GrammarResize GrammarResized(const QSize& size, const QSize& storedSize)
{
    GrammarResize r;
    r.size = size.expandedTo(kGrammarMinimumSize);
    if (r.size.width() != storedSize.width() && r.size.width() != kGrammarUnsavedWidth)
        r.width = r.size.width();
    if (r.size.height() != storedSize.height() && r.size.height() != kGrammarUnsavedHeight)
        r.height = r.size.height();
    return r;
}

bool GrammarPositionSavable(const QPoint& topLeft)
{
    return topLeft.x() != 0 && topLeft.y() != 0;
}

QRect GrammarRestoredGeometry(const QRect& stored)
{
    return {stored.topLeft(), stored.size().expandedTo(kGrammarMinimumSize)};
}

} // namespace mivo
