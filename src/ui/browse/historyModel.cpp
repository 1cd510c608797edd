/*
 * Gives the history grid its cells: each display request fetches the row through rowAt and maps a
 * column to a text, while alignment, font and colour are picked per column from the Column enum.
 * Column widths and header captions are tables indexed by that same enum, so all three must stay
 * in the enum's order.
 */
#include "ui/browse/historyModel.h"

#include <QBrush>
#include <QFont>

#include <array>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Indexed by Column. Listing more values than ColumnCount does not compile; listing fewer leaves
// the last columns at width 0.
constexpr std::array<int, THistoryModel::ColumnCount> kWidths{60, 120, 60, 100, 50, 50, 150, 50};

// A cell shows a line of text; a megabyte note is for the note editor.
constexpr qsizetype kCellTextLimit = 500;

// The learned-column value for which the study column shows its link text.
const QString kNotLearned = u"chưa"_s;

} // namespace

int THistoryModel::columnWidth(int column)
{
    // Any column outside the enum gets width 0, not an out-of-range read.
    return column >= 0 && column < ColumnCount ? kWidths[std::size_t(column)] : 0;
}

THistoryModel::THistoryModel(THistoryQuery& query, QObject* parent)
    : TCachedRowModel(query, ColumnCount, parent)
{
}

QString THistoryModel::cellText(const TRowData& row, int column) const
{
    switch (column) {
    case ColId:
        return row.ID;
    case ColTitle:
        // Cut to 500 characters before the view sees it, so a very long title never has to be laid
        // out in full.
        return row.title.left(kCellTextLimit);
    case ColDictionary:
        return row.dic_name;
    case ColDate:
        return row.searched_on;
    case ColLearned:
        return row.learned;
    case ColUser:
        return row.user;
    case ColNote: {
        // The first line only: a cell is one line high.
        QString text = row.note.left(kCellTextLimit);
        // The search runs on the already cut text, so a line break after character 500 is not
        // found and the cut text is returned as it is. For example, "abc \ndef" gives "abc …".
        const qsizetype lineEnd = text.indexOf(u'\n');
        return lineEnd < 0 ? text : text.left(lineEnd).trimmed() + u" …"_s;
    }
    case ColStudy:
        // Compared as an exact string, so any other value in the learned column, including an
        // empty one, leaves the study cell empty.
        return row.learned == kNotLearned ? u"Học"_s : QString();
    default:
        return QString();
    }
}

QVariant THistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        const TRowData* row = rowAt(index.row());
        // rowAt gives null when the row cannot be read, for instance while fetches are blocked
        // after a failure, and the cell then shows empty.
        return row ? cellText(*row, column) : QString();
    }
    case Qt::TextAlignmentRole:
        // Dictionary and date are centred; the learned, user and study columns are right-aligned;
        // all other columns are left-aligned and vertically centred.
        if (column == ColDictionary || column == ColDate)
            return QVariant::fromValue(Qt::AlignCenter);
        if (column == ColLearned || column == ColUser || column == ColStudy)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        // Bold 10-point id, which the first-column delegate picks up through initStyleOption.
        if (column == ColId) {
            QFont font;
            font.setBold(true);
            font.setPointSize(10);
            return font;
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (column == ColStudy)
            return QBrush(Qt::blue);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant THistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by Column, in the same order as kWidths and the enum.
    static const std::array<QString, ColumnCount> captions{
        u"#"_s,    u"Từ đã tra"_s, u"Từ điển"_s, u"Ngày tra"_s,
        u"Biết"_s, u"Ai?"_s,       u"Ghi chú"_s, u"Hoc"_s};
    return section >= 0 && section < ColumnCount ? captions[std::size_t(section)] : QString();
}

} // namespace mivo
