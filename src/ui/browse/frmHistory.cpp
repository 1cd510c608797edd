/*
 * Builds the lookup-history browser: a search field, a learned-state drop-down and an export menu
 * above a row-id grid, whose THistoryModel reads rows through m_query. m_query is a connection of
 * its own on the history store's file and key; it is opened in the constructor and again at each
 * LoadTable, and closed in the destructor only after the grid has let go of the model.
 * FilterResult copies the controls into m_cond and LoadTable loads the matching row ids. A read
 * failure, at load or at a row fetch, goes to the status bar, and a busy file is reported with
 * kBusyMessage in place of the store's own message.
 */
#include "ui/browse/frmHistory.h"

#include "config/mivoError.h"
#include "platform/dialogs.h"
#include "store/stores.h"
#include "ui/browse/browseControls.h"
#include "ui/browse/historyModel.h"
#include "ui/browse/noteForm.h"
#include "ui/browse/rowIdGrid.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Used when a read fails because the file is busy: rowFetchFailed shows it when busy is true, and
// LoadTable passes it to ShowLoadError.
const QString kBusyMessage = u"Tệp lịch sử (history.dat) đang bị một chương trình khác giữ. "
                             u"Danh sách chưa cập nhật được, bạn thử lại sau giây lát."_s;

} // namespace

TFormHistory::TFormHistory(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : TRowIdBrowser(parent), m_stores(stores), m_dialogs(dialogs)
{
    setObjectName(u"FormHistory"_s);
    setWindowTitle(u"Lịch sử - Từ bạn đã tra"_s);
    m_model = new THistoryModel(m_query, this);
    buildControls();
    buildGrid();
    // Queued, so the status update runs from the event loop after the model's call returns.
    connect(m_model, &THistoryModel::fetchFailed, this, &TFormHistory::rowFetchFailed,
            Qt::QueuedConnection);

    // Default chooser: Qt's save dialog, suggesting mivo-tu-vung.txt in the documents folder, with
    // a tab-separated and a CSV filter. An empty result means cancelled; setSaveFileChooser
    // replaces it.
    m_chooseFile = [this](const QString& caption) {
        const QString suggested =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
            u"/mivo-tu-vung.txt"_s;
        return QFileDialog::getSaveFileName(
            this, caption, suggested,
            u"Thẻ học Anki, tách bằng tab (*.txt *.tsv);;Bảng tính CSV (*.csv)"_s);
    };

    // The connection opens now so that the first show only runs the query.
    m_query.open(m_stores.histories().fileName(), m_stores.histories().key());
    resize(720, 520);
    m_editFullSearch->setFocus();
}

TFormHistory::~TFormHistory()
{
    // The model may still be asked for rows while the widgets go; it must
    // find the connection closed, not destroyed.
    m_vt->setModel(nullptr);
    m_query.close();
}

void TFormHistory::buildControls()
{
    m_labelVocabulary = new QLabel(u"Tìm: "_s, this);
    m_labelVocabulary->setObjectName(u"LabelVocabulary"_s);
    m_labelVocabulary->setToolTip(u"Tìm từ"_s);

    m_editFullSearch = new QLineEdit(this);
    m_editFullSearch->setObjectName(u"EditFullSearch"_s);
    m_editFullSearch->setToolTip(u"Tìm từ bạn đã tra"_s);
    m_editFullSearch->setPlaceholderText(u"Tìm từ bạn đã tra"_s);
    m_labelVocabulary->setBuddy(m_editFullSearch);

    m_cmbLearned = NewLearnedFilter(this);

    m_btnExport = new QPushButton(u"Xuất..."_s, this);
    m_btnExport->setObjectName(u"btnExport"_s);
    m_btnExport->setToolTip(u"Ghi các từ ra tệp để học bằng thẻ (Anki) hoặc mở bằng bảng tính"_s);
    // The menu is parented to the button; its two actions call exportChosen with false for the
    // rows of the list and with true for every learned word.
    m_exportMenu = new QMenu(m_btnExport);
    m_exportMenu->addAction(u"Các từ đang có trong danh sách..."_s, this,
                            [this] { exportChosen(false); });
    m_exportMenu->addAction(u"Tất cả từ đã biết..."_s, this, [this] { exportChosen(true); });
    m_btnExport->setMenu(m_exportMenu);

    // Both controls call EditTitleChange; m_cond changes only in FilterResult.
    connect(m_editFullSearch, &QLineEdit::textChanged, this, &TFormHistory::EditTitleChange);
    connect(m_cmbLearned, &QComboBox::currentIndexChanged, this, &TFormHistory::EditTitleChange);
}

void TFormHistory::buildGrid()
{
    m_vt = new TRowIdGrid(m_model, &THistoryModel::columnWidth, false, this);
    // A press marks on "Biết", a click opens the note or the drill, a double click asks for a
    // lookup.
    connect(m_vt, &QTableView::pressed, this, &TFormHistory::vtMouseDown);
    connect(m_vt, &QTableView::clicked, this, &TFormHistory::vtClick);
    connect(m_vt, &QTableView::doubleClicked, this, &TFormHistory::vtDblClick);

    auto* top = new QHBoxLayout;
    top->addWidget(m_labelVocabulary);
    top->addWidget(m_editFullSearch, 1);
    top->addWidget(m_cmbLearned);
    top->addWidget(m_btnExport);
    auto* layout = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits at the window's edge.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top);
    layout->addWidget(m_vt, 1);
    layout->addWidget(m_statusBarDM);
}

TNoteForm* TFormHistory::noteEditor() const
{
    // The QPointer turns null once the editor, deleted on close, is gone.
    return m_note.data();
}

void TFormHistory::LoadTable()
{
    // The history file follows the data directory when that moves.
    m_query.open(m_stores.histories().fileName(), m_stores.histories().key());
    TRowIdGrid::Loaded loaded;
    try {
        loaded = m_vt->LoadRowIds([this] { return m_query.MatchingRowIds(m_cond); },
                                  THistoryModel::ColTitle);
    } catch (const StoreError& e) {
        // Busy or locked: another program writes the file right now.
        ShowLoadError(e, kBusyMessage, m_statusBarDM, m_dialogs);
        return;
    }
    // The status names fullText, the trimmed search text the list was loaded with.
    SetStatus(WordListStatus(loaded.count, m_cond.fullText, loaded.elapsedMs));
}

void TFormHistory::rowFetchFailed(const QString& userMessage, bool busy)
{
    // A busy file shows kBusyMessage; any other failure shows the message the model passed.
    SetStatus(busy ? kBusyMessage : userMessage);
}

void TFormHistory::FilterResult()
{
    m_cond.learned = LearnedCond(m_cmbLearned->currentIndex());
    // Trimmed, so spaces typed around a word do not change the query.
    m_cond.fullText = m_editFullSearch->text().trimmed();
    DisplayList();
}

void TFormHistory::ResetSearchCond()
{
    // Conditions reset before the controls are cleared, so the reload sees defaults.
    m_cond = THistoryCondRec{};
    ClearFilter(m_editFullSearch, m_cmbLearned);
    DisplayList();
}

} // namespace mivo
