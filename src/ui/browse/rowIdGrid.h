#pragma once

#include <QTableView>

#include <functional>

class QTimer;

namespace mivo {

class TRowIdModel;

// The grid of the three browsing windows over a row-id model: one cell
// selected at a time, nothing edited in place, no row numbers, fixed row
// heights so the view never measures (and so never reads) rows it does not
// paint, movable columns of set widths. The first column is a button face
// with an arrow on the focused row. A row that could not be read stops the
// reads; they start again two seconds later.
class TRowIdGrid : public QTableView
{
    Q_OBJECT

public:
    // widthOf: the width of each column in pixels. stretchLastSection: the
    // last column takes the rest of the width.
    TRowIdGrid(TRowIdModel* model, int (*widthOf)(int column), bool stretchLastSection,
               QWidget* parent);

    struct Loaded
    {
        qsizetype count = 0;
        qint64 elapsedMs = 0; // the ids query
    };
    // A new list: reads start again (and are counted from zero), the ids come
    // from matchingRowIds, timed, and the focus goes to the first row's
    // currentColumn. What matchingRowIds throws goes through, the list shown
    // staying as it was.
    Loaded LoadRowIds(const std::function<QList<qint64>()>& matchingRowIds, int currentColumn);

private:
    TRowIdModel* m_rows;
    QTimer* m_fetchRetry;
};

} // namespace mivo
