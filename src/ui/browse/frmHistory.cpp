#include "ui/browse/frmHistory.h"

#include "config/mivoError.h"
#include "platform/dialogs.h"
#include "store/stores.h"
#include "ui/browse/historyModel.h"
#include "ui/browse/noteForm.h"
#include "ui/browse/rowIdGrid.h"

#include <QComboBox>
#include <QElapsedTimer>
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

const QString kBusyMessage = u"Tệp lịch sử (history.dat) đang bị một chương trình khác giữ. "
                             u"Danh sách chưa cập nhật được, bạn thử lại sau giây lát."_s;

} // namespace

TFormHistory::TFormHistory(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_stores(stores), m_dialogs(dialogs)
{
    setObjectName(u"FormHistory"_s);
    setWindowTitle(u"Lịch sử - Từ bạn đã tra"_s);
    m_model = new THistoryModel(m_query, this);
    buildControls();
    buildGrid();
    connect(m_model, &THistoryModel::fetchFailed, this, &TFormHistory::rowFetchFailed,
            Qt::QueuedConnection);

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

    m_cmbLearned = new QComboBox(this);
    m_cmbLearned->setObjectName(u"cmbLearned"_s);
    m_cmbLearned->setToolTip(u"Lọc từ đã biết hoặc chưa"_s);
    m_cmbLearned->addItems({u"     "_s, u"Biết rồi"_s, u"Chưa biết"_s});
    m_cmbLearned->setCurrentIndex(0);

    m_btnExport = new QPushButton(u"Xuất..."_s, this);
    m_btnExport->setObjectName(u"btnExport"_s);
    m_btnExport->setToolTip(u"Ghi các từ ra tệp để học bằng thẻ (Anki) hoặc mở bằng bảng tính"_s);
    m_exportMenu = new QMenu(m_btnExport);
    m_exportMenu->addAction(u"Các từ đang có trong danh sách..."_s, this,
                            [this] { exportChosen(false); });
    m_exportMenu->addAction(u"Tất cả từ đã biết..."_s, this, [this] { exportChosen(true); });
    m_btnExport->setMenu(m_exportMenu);

    m_statusBarDM = new QStatusBar(this);
    m_statusBarDM->setObjectName(u"statusBarDM"_s);
    m_statusBarDM->setSizeGripEnabled(false);

    connect(m_editFullSearch, &QLineEdit::textChanged, this, &TFormHistory::EditTitleChange);
    connect(m_cmbLearned, &QComboBox::currentIndexChanged, this, &TFormHistory::EditTitleChange);
}

void TFormHistory::buildGrid()
{
    m_vt = new TRowIdGrid(m_model, &THistoryModel::columnWidth, false, this);
    connect(m_vt, &QTableView::pressed, this, &TFormHistory::vtMouseDown);
    connect(m_vt, &QTableView::clicked, this, &TFormHistory::vtClick);
    connect(m_vt, &QTableView::doubleClicked, this, &TFormHistory::vtDblClick);

    auto* top = new QHBoxLayout;
    top->addWidget(m_labelVocabulary);
    top->addWidget(m_editFullSearch, 1);
    top->addWidget(m_cmbLearned);
    top->addWidget(m_btnExport);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top);
    layout->addWidget(m_vt, 1);
    layout->addWidget(m_statusBarDM);
}

void TFormHistory::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LoadTable();
}

TNoteForm* TFormHistory::noteEditor() const
{
    return m_note.data();
}

QString TFormHistory::statusText() const
{
    return m_statusBarDM->currentMessage();
}

void TFormHistory::SetStatus(const QString& text)
{
    m_statusBarDM->showMessage(text);
}

void TFormHistory::LoadTable()
{
    // The history file follows the data directory when that moves.
    m_query.open(m_stores.histories().fileName(), m_stores.histories().key());
    m_model->resetFetchCount();
    m_model->allowFetches();
    QElapsedTimer clock;
    clock.start();
    QList<qint64> rowIds;
    try {
        rowIds = m_query.MatchingRowIds(m_cond);
    } catch (const StoreError& e) {
        showLoadError(e);
        return;
    }
    const qint64 elapsed = clock.elapsed();

    const qsizetype count = m_vt->ShowRowIds(std::move(rowIds), THistoryModel::ColTitle);

    if (!m_cond.fullText.isEmpty())
        SetStatus(u"%1 từ (có chứa \"%2\") - %3 ms"_s.arg(count).arg(m_cond.fullText).arg(elapsed));
    else
        SetStatus(u"%1 từ - %2 ms"_s.arg(count).arg(elapsed));
}

void TFormHistory::showLoadError(const StoreError& error)
{
    const QString message = ReportError(error);
    // Busy or locked: another program writes the file right now. Said in the
    // status bar, not in a box that every keystroke would raise again.
    if (IsLockedElsewhere(error)) {
        SetStatus(kBusyMessage);
        return;
    }
    SetStatus(message);
    m_dialogs.showMessage(MessageKind::Error, message);
}

void TFormHistory::rowFetchFailed(const QString& userMessage, bool busy)
{
    SetStatus(busy ? kBusyMessage : userMessage);
}

void TFormHistory::FilterResult()
{
    switch (m_cmbLearned->currentIndex()) {
    case 1:
        m_cond.learned = u"r"_s;
        break;
    case 2:
        m_cond.learned = u"c"_s;
        break;
    default:
        m_cond.learned.clear();
        break;
    }
    m_cond.fullText = m_editFullSearch->text().trimmed();
    DisplayList();
}

void TFormHistory::EditTitleChange()
{
    FilterResult();
}

void TFormHistory::ResetSearchCond()
{
    m_cond = THistoryCondRec{};
    const QSignalBlocker blockEdit(m_editFullSearch);
    const QSignalBlocker blockCombo(m_cmbLearned);
    m_editFullSearch->clear();
    m_cmbLearned->setCurrentIndex(0);
    DisplayList();
}

} // namespace mivo
