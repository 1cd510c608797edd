#pragma once

#include "store/commonQuery.h"
#include "ui/browse/cachedRowModel.h"

namespace mivo {

// The core-vocabulary grid: one row per matching word, holding only its
// RowID; a row's texts are read when the view paints it, through the 256-row
// cache.
class TCommonModel : public TCachedRowModel<TCommonRow, TCommonQuery>
{
    Q_OBJECT

public:
    enum Column
    {
        ColRank,    // "#": 1 = the most frequent word
        ColTitle,   // "Từ"
        ColLearned, // "Biết": "rồi" or "chưa"
        ColMeaning, // "Nghĩa": the first meanings in "AVA"
        ColumnCount
    };
    static int columnWidth(int column);

    explicit TCommonModel(TCommonQuery& query, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

} // namespace mivo
