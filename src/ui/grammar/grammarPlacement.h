#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// The grammar reader's placement rules as pure functions over values: what a
// resize keeps and which keys of its settings section it writes.
namespace mivo {

inline constexpr QSize kGrammarMinimumSize{160, 75};
// The size the reader opens with when nothing is stored, at (10, 10).
inline constexpr QRect kGrammarDefaultGeometry{10, 10, 850, 650};
// Sizes other windows open with by default; a reader that takes one is not
// remembered at that size.
inline constexpr int kGrammarUnsavedWidth = 840;
inline constexpr int kGrammarUnsavedHeight = 390;

struct GrammarResize
{
    QSize size;                 // at least kGrammarMinimumSize
    std::optional<int> width{}; // the Width to write, when one is written
    std::optional<int> height{};
};

// After a resize to size, with storedSize the Width and Height in the settings:
// the size grows to the minimum; Width is written unless it equals the stored
// one or kGrammarUnsavedWidth, Height likewise with kGrammarUnsavedHeight.
// Left and Top are always written.
GrammarResize GrammarResized(const QSize& size, const QSize& storedSize);

// After a move: whether Left and Top are written (both non-zero). Width and
// Height are written with them unless the window is parked.
bool GrammarPositionSavable(const QPoint& topLeft);

// The stored placement as read, made usable: at least the minimum size.
QRect GrammarRestoredGeometry(const QRect& stored);

} // namespace mivo
