#pragma once

#include <QTableView>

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

    // Shows rowIds, the focus on the first row's currentColumn; their number.
    qsizetype ShowRowIds(QList<qint64> rowIds, int currentColumn);

private:
    TRowIdModel* m_rows;
    QTimer* m_fetchRetry;
};

} // namespace mivo
