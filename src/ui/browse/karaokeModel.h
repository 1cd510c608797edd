#pragma once

#include "store/songQuery.h"
#include "ui/browse/cachedRowModel.h"

namespace mivo {

// The song browser's grid: one row per matching song, holding only its RowID;
// a row's texts are read when the view paints it, through the 256-row cache.
class TKaraokeModel : public TCachedRowModel<TSongRow, TKaraokeQuery>
{
    Q_OBJECT

public:
    enum Column
    {
        ColNid,      // "Mã số": the nid, and "♥" for a favourite
        ColTitle,    // "Bài hát", in upper case
        ColBody,     // "Lời đầu"
        ColComposer, // "Tác giả"
        ColumnCount
    };
    static int columnWidth(int column);

    explicit TKaraokeModel(TKaraokeQuery& query, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellText(const TSongRow& row, int column) const;
};

} // namespace mivo
