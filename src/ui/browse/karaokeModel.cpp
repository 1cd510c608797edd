/*
 * Gives the song grid its cells, in the same way as the history model: rowAt reads a song row when
 * a cell is painted and cellText turns one column of it into a single line. Widths and captions
 * are tables in the Column enum's order, and only the number column gets its own font.
 */
#include "ui/browse/karaokeModel.h"

#include <QFont>

#include <array>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Indexed by Column; the number of values must match ColumnCount or the remaining columns get
// width 0.
constexpr std::array<int, TKaraokeModel::ColumnCount> kWidths{75, 200, 280, 100};

// A cell is one line: the lyrics' opening, not the song.
constexpr qsizetype kCellTextLimit = 500;

} // namespace

int TKaraokeModel::columnWidth(int column)
{
    // Columns outside the enum get width 0.
    return column >= 0 && column < ColumnCount ? kWidths[std::size_t(column)] : 0;
}

TKaraokeModel::TKaraokeModel(TKaraokeQuery& query, QObject* parent)
    : TCachedRowModel(query, ColumnCount, parent)
{
}

QString TKaraokeModel::cellText(const TSongRow& row, int column) const
{
    switch (column) {
    case ColNid:
        // The heart is appended only when IsFavouriteMark accepts the row's favourite field;
        // otherwise the nid is shown as stored.
        return IsFavouriteMark(row.favourite) ? row.nid + u" ♥"_s : row.nid;
    case ColTitle:
        // Cut before the text is upper-cased, so the cell holds at most 500 characters.
        return row.title.left(kCellTextLimit).toUpper();
    case ColBody:
        // Lyrics keep their CR LF line breaks; a cell shows them as " / ".
        return row.body.left(kCellTextLimit)
            .replace(u"\r\n"_s, u" / "_s)
            .replace(u'\n', u" / "_s)
            .replace(u'\r', u" / "_s);
    case ColComposer:
        return row.composer.left(kCellTextLimit);
    default:
        return QString();
    }
}

QVariant TKaraokeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const TSongRow* row = rowAt(index.row());
        // A row that cannot be read, for instance while fetches are blocked, shows as an empty
        // cell.
        return row ? cellText(*row, index.column()) : QString();
    }
    case Qt::TextAlignmentRole:
        // Every column is left-aligned and vertically centred.
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (index.column() == ColNid) {
            QFont font;
            font.setBold(true);
            font.setPointSize(10);
            return font;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TKaraokeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and roles other than display go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const std::array<QString, ColumnCount> captions{u"Mã số"_s, u"Bài hát"_s, u"Lời đầu"_s,
                                                           u"Tác giả"_s};
    return section >= 0 && section < ColumnCount ? captions[std::size_t(section)] : QString();
}

} // namespace mivo
