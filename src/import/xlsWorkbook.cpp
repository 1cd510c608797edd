// Excel 97-2003 workbooks (.xls) through FreeXL, which reads the whole file
// when it opens it.

#include "import/importError.h"
#include "import/sourceFiles.h"
#include "import/workbookReader.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Maps a FreeXL cell to its text: integers in decimal, doubles through WorkbookNumberText, and
// text, date, datetime and time cells as the UTF-8 text FreeXL supplies, with a null text giving
// an empty string. Any other type, such as an empty cell, also gives an empty string, which
// streamSheet treats as no value.
QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return WorkbookNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return QString();
    }
}

class XlsWorkbook : public WorkbookReader
{
public:
    // A path that is not a regular file, or is larger than kMaxExpandedSize, is refused before
    // FreeXL reads it whole. Each later failure calls close first, because a constructor that
    // throws never runs the destructor.
    XlsWorkbook(const QString& path, const Progress& progress) : WorkbookReader(progress)
    {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > kMaxExpandedSize)
            throw ImportError(WorkbookOpenMessage(path));
        const QByteArray name = QFile::encodeName(path);
        if (freexl_open(name.constData(), &m_handle) != FREEXL_OK) {
            close();
            throw ImportError(WorkbookOpenMessage(path));
        }
        // An obfuscated workbook opens, but every cell would be noise.
        unsigned int password = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
            password == FREEXL_BIFF_OBFUSCATED) {
            close();
            throw ImportError(WorkbookOpenMessage(path, WorkbookPasswordReason()));
        }
        unsigned int count = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
            close();
            throw ImportError(WorkbookOpenMessage(path));
        }
        // FreeXL takes sheet indexes as unsigned short, so the loop stops at 0xffff whatever count
        // it reports. A null name becomes an empty string, so m_names stays aligned with sheet
        // indexes.
        for (unsigned int i = 0; i < count && i <= 0xffff; ++i) {
            const char* sheetName = nullptr;
            if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &sheetName) !=
                FREEXL_OK) {
                close();
                throw ImportError(WorkbookOpenMessage(path));
            }
            m_names << (sheetName ? QString::fromUtf8(sheetName) : QString());
        }
    }

    ~XlsWorkbook() override { close(); }

    QStringList sheetNames() const override { return m_names; }

    void streamSheet(int index, const SheetRowSink& sink) override
    {
        unsigned int rows = 0;
        unsigned short columns = 0;
        // Selecting a worksheet changes which sheet the handle is on, so the dimensions and the
        // cell reads below refer to sheet index. An index out of range, or a failing call, throws
        // before any row reaches sink.
        if (index < 0 || index >= m_names.size() ||
            freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) !=
                FREEXL_OK ||
            freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
            throw ImportError(WorkbookFormatMessage());
        // Rows past kMaxSheetRows are left out without an error. Each row keeps its texts up to
        // lastCell: cells "a", "", "b", "" give lastCell 2, so the row is cut to three cells. A
        // row without a value shrinks to size 0 and is not handed to sink.
        for (unsigned int r = 0; r < rows && r < unsigned(kMaxSheetRows); ++r) {
            tick();
            QStringList cells;
            int lastCell = -1;
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                const int rc = freexl_get_cell_value(m_handle, r, c, &cell);
                // A row or column outside what FreeXL holds ends this row early instead of failing
                // the sheet.
                if (rc == FREEXL_ILLEGAL_CELL_ROW_COL)
                    break;
                if (rc != FREEXL_OK)
                    throw ImportError(WorkbookFormatMessage());
                cells << cellText(cell);
                if (!cells.last().isEmpty())
                    lastCell = c;
            }
            cells.resize(lastCell + 1);
            if (!cells.isEmpty())
                sink(int(r), cells);
        }
    }

private:
    // m_handle is reset to null, so a second call does nothing.
    void close()
    {
        if (m_handle)
            freexl_close(m_handle);
        m_handle = nullptr;
    }

    const void* m_handle = nullptr;
    QStringList m_names;
};

} // namespace

std::unique_ptr<WorkbookReader> OpenXlsWorkbook(const QString& path,
                                                const WorkbookReader::Progress& progress)
{
    return std::make_unique<XlsWorkbook>(path, progress);
}

} // namespace mivo
