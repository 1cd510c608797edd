#pragma once

#include "store/historyQuery.h"
#include "ui/browse/cachedRowModel.h"

namespace mivo {

// The history browser's grid: one row per matching history row, holding only
// its RowID; a row's texts are read when the view paints it, through the
// 256-row cache (TOurCache).
class THistoryModel : public TCachedRowModel<TRowData, THistoryQuery>
{
    Q_OBJECT

public:
    enum Column
    {
        ColId,         // "#"
        ColTitle,      // "Từ đã tra"
        ColDictionary, // "Từ điển"
        ColDate,       // "Ngày tra"
        ColLearned,    // "Biết"
        ColUser,       // "Ai?"
        ColNote,       // "Ghi chú"
        ColStudy,      // "Hoc": "Học" for words not learned yet
        ColumnCount
    };
    // Widths of the columns in pixels, in order.
    static int columnWidth(int column);

    explicit THistoryModel(THistoryQuery& query, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellText(const TRowData& row, int column) const;
};

} // namespace mivo
