/*
 * A four-column table model for a word list: rank, title, learned mark and meaning. Row texts come
 * through the cached base's rowAt, so a display or colour request may fetch a row from the query
 * on first use and reuse it afterwards. A row that cannot be read shows as empty. columnWidth
 * gives a fixed width for each column.
 */
#include "ui/browse/commonModel.h"

#include <QBrush>
#include <QFont>

#include <array>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

constexpr std::array<int, TCommonModel::ColumnCount> kWidths{60, 140, 50, 360};

} // namespace

int TCommonModel::columnWidth(int column)
{
    // A column outside 0..ColumnCount-1 gets 0 instead of indexing past the array.
    return column >= 0 && column < ColumnCount ? kWidths[std::size_t(column)] : 0;
}

TCommonModel::TCommonModel(TCommonQuery& query, QObject* parent)
    : TCachedRowModel(query, ColumnCount, parent)
{
}

QVariant TCommonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const TCommonRow* row = rowAt(index.row());
        // A null row, out of range or unreadable, shows as an empty string rather than an invalid
        // QVariant.
        if (!row)
            return QString();
        switch (column) {
        case ColRank:
            return row->rank;
        case ColTitle:
            return row->title;
        case ColLearned:
            return row->learned;
        case ColMeaning:
            return row->meaning;
        default:
            return QString();
        }
    }
    case Qt::ToolTipRole:
        if (column == ColLearned)
            return u"Click để đánh dấu biết hoặc chưa biết"_s;
        if (column == ColTitle || column == ColMeaning)
            return u"Nhấp đúp để tra từ"_s;
        return QVariant();
    case Qt::TextAlignmentRole:
        if (column == ColLearned)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (column == ColLearned) {
            const TCommonRow* row = rowAt(index.row());
            // Only the exact text "rồi" gets the green colour; other values keep the view's
            // default.
            if (row && row->learned == u"rồi"_s)
                return QBrush(QColor(0x0b, 0xb0, 0x0b));
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TCommonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const std::array<QString, ColumnCount> captions{u"#"_s, u"Từ"_s, u"Biết"_s, u"Nghĩa"_s};
    return section >= 0 && section < ColumnCount ? captions[std::size_t(section)] : QString();
}

} // namespace mivo
