#pragma once

#include <QListWidget>

namespace mivo {

// The drop-down of suggestions under an input box: a frameless list that never
// takes the focus from the box, so typing goes on while it is open.
class SuggestionList : public QListWidget
{
    Q_OBJECT

public:
    explicit SuggestionList(QWidget* parent = nullptr);

    // Opens the list under anchor, at least minWidth wide and at most 30 rows
    // high; closes it when it has no items.
    void openBelow(const QWidget& anchor, int minWidth);
    // Selects the next (step 1) or previous (-1) item, wrapping at both ends,
    // and returns its text; empty when the list is empty.
    QString step(int direction);
};

} // namespace mivo
