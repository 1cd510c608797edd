/*
 * Sets up the table view used by the browsing windows and connects it to its row-id model. When a
 * fetch fails, the model blocks further reads and reports through fetchFailed, which starts a
 * single-shot timer; the timer's timeout unblocks the model and repaints so the empty cells are
 * read again. LoadRowIds resets that state, runs the id query and hands the result to the model.
 */
#include "ui/browse/rowIdGrid.h"

#include "ui/browse/historyIdDelegate.h"
#include "ui/browse/rowIdModel.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// A file another program holds is tried again this long after a row could
// not be read.
constexpr int kFetchRetryMs = 2000;

} // namespace

TRowIdGrid::TRowIdGrid(TRowIdModel* model, int (*widthOf)(int column), bool stretchLastSection,
                       QWidget* parent)
    : QTableView(parent), m_rows(model), m_fetchRetry(new QTimer(this))
{
    setObjectName(u"vt"_s);
    setModel(model);
    // The id delegate is set on column 0 for every model shown in this grid.
    setItemDelegateForColumn(0, new THistoryIdDelegate(this));
    setShowGrid(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Fixed heights: no row is ever measured, so only painted rows are read.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's line height plus 6 px.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(stretchLastSection);
    // widthOf is called once per model column; a width function that returns 0 for unknown columns
    // leaves such columns at width 0.
    for (int c = 0; c < model->columnCount(); ++c)
        setColumnWidth(c, widthOf(c));

    // The arrow of the first column follows the focused row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { viewport()->update(); });

    m_fetchRetry->setSingleShot(true);
    m_fetchRetry->setInterval(kFetchRetryMs);
    // Unblocks the model and then repaints, so the cells left empty after the failure ask for
    // their rows again.
    connect(m_fetchRetry, &QTimer::timeout, this, [this] {
        m_rows->allowFetches();
        viewport()->update();
    });
    // Queued because fetchError is emitted from inside data() during painting, so the timer starts
    // only after that paint has returned. The no-argument start() is chosen and the signal's
    // message and busy flag are dropped. A second failure restarts the timer.
    connect(model, &TRowIdModel::fetchFailed, m_fetchRetry, qOverload<>(&QTimer::start),
            Qt::QueuedConnection);
}

TRowIdGrid::Loaded TRowIdGrid::LoadRowIds(const std::function<QList<qint64>()>& matchingRowIds,
                                          int currentColumn)
{
    // Cleared before the query, so the count covers only reads of the new list.
    m_rows->resetFetchCount();
    m_rows->allowFetches();
    QElapsedTimer clock;
    clock.start();
    // A throw here leaves the function before setRowIds, so the old list, the view and the
    // unblocked state stay as they are.
    QList<qint64> rowIds = matchingRowIds();
    // Only the id query is timed, not the model reset or the first paint.
    const Loaded loaded{.count = rowIds.size(), .elapsedMs = clock.elapsed()};

    // Updates stay off across the reset and the focus change, so the view does not paint in
    // between.
    setUpdatesEnabled(false);
    m_rows->setRowIds(std::move(rowIds));
    // An empty list gets no current index, so no arrow is drawn.
    if (loaded.count > 0)
        setCurrentIndex(m_rows->index(0, currentColumn));
    setUpdatesEnabled(true);
    return loaded;
}

} // namespace mivo
