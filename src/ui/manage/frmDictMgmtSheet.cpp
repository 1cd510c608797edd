// The spreadsheet import into "Cá nhân": the file, the worker thread, the row
// counter and the lists of new and existing words; the sample workbook.

#include "ui/manage/frmDictMgmt.h"

#include "config/programFolder.h"
#include "import/sheetImport.h"
#include "platform/dialogs.h"
#include "store/stores.h"
#include "ui/manage/importJob.h"
#include "ui/manage/sheetImportJob.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Tooltip shared by the new-words label and its list, so both explain the same column.
const QString kNewWordsHint =
    u"Những từ có trong file dữ liệu Excel của bạn nhưng CHƯA ĐƯỢC đưa vào MIVOdic"_s;
const QString kExistedWordsHint =
    u"Những từ có trong file dữ liệu của bạn và ĐÃ ĐƯỢC đưa vào MIVOdic"_s;

// For example, a count of 5 gives "Từ mới: 5".
QString newWordsText(qint64 count)
{
    return u"Từ mới: "_s + QString::number(count);
}

// The label's three pieces are joined with the count last, so a count of 12 gives "Từ bị trùng (và
// được cập nhật dữ liệu): 12".
QString existedWordsText(qint64 count)
{
    return u"Từ bị trùng"_s + u" (và được cập nhật dữ liệu)"_s + u": "_s + QString::number(count);
}

// Builds a read-only list with wrapping off, so each word stays on one line of its own; the parent
// passed in owns the widget.
QPlainTextEdit* wordList(QWidget* parent, const QString& name, const QString& hint)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setToolTip(hint);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

} // namespace

// Lays the two columns out in a grid with the labels on row 0 and the word lists on row 1. The
// grid starts hidden, and StartSheetImport shows it when an import begins.
void TDMForm::buildSheetLists(QWidget* panel)
{
    m_sheetLists = new QWidget(panel);
    auto* grid = new QGridLayout(m_sheetLists);
    grid->setContentsMargins(0, 0, 0, 0);
    m_labelNewWords = new QLabel(u"Từ mới "_s, m_sheetLists);
    m_labelNewWords->setObjectName(u"LabelNewWords"_s);
    m_labelNewWords->setToolTip(kNewWordsHint);
    m_labelExistedWords = new QLabel(u"Từ bị trùng "_s, m_sheetLists);
    m_labelExistedWords->setObjectName(u"LabelExistedWords"_s);
    m_labelExistedWords->setToolTip(kExistedWordsHint);
    m_memoNewWords = wordList(m_sheetLists, u"MemoNewWords"_s, kNewWordsHint);
    m_memoExistedWords = wordList(m_sheetLists, u"MemoExistedWords"_s, kExistedWordsHint);
    grid->addWidget(m_labelNewWords, 0, 0);
    grid->addWidget(m_labelExistedWords, 0, 1);
    grid->addWidget(m_memoNewWords, 1, 0);
    grid->addWidget(m_memoExistedWords, 1, 1);
    m_sheetLists->hide();
}

// Appends "sample.xls" straight to ProgramFolder() and adds no separator of its own.
QString TDMForm::SampleWorkbookPath()
{
    return ProgramFolder() + u"sample.xls"_s;
}

// Checks that the sample is an existing file before handing it to the system's opener. When it is
// missing, an error box naming the path is shown instead.
void TDMForm::LabelViewSampleClick()
{
    const QString path = SampleWorkbookPath();
    if (!QFileInfo(path).isFile()) {
        m_dialogs.showMessage(MessageKind::Error, u"Không tìm thấy file mẫu: "_s + path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Does nothing while an import runs. A set m_chooseFile takes the place of the file dialog. The
// dialog starts on the desktop, or in the home folder when the desktop path doesn't exist. An
// empty path, as from a cancelled dialog, starts nothing.
void TDMForm::btnImportExcelClick()
{
    if (importRunning())
        return;
    const QString filter = u"Bảng tính (*.xls *.xlsx *.ods);;Microsoft Excel (*.xls);;"
                           u"Microsoft Excel 2007 trở lên (*.xlsx);;OpenDocument (*.ods)"_s;
    QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QDir(start).exists())
        start = QDir::homePath();
    const QString path =
        m_chooseFile ? m_chooseFile(filter)
                     : QFileDialog::getOpenFileName(this, u"Nhập từ Excel"_s, start, filter);
    if (!path.isEmpty())
        StartSheetImport(path);
}

// Returns false when an import is already running or the file's format isn't recognised. It
// returns true once the worker thread has started.
bool TDMForm::StartSheetImport(const QString& path)
{
    if (importRunning())
        return false;
    WorkbookFormat format;
    if (!WorkbookFormatForFile(path, format)) {
        m_dialogs.showMessage(MessageKind::Error,
                              u"Không nhận ra định dạng của file \""_s + path +
                                  u"\". Hãy chọn file .xls, .xlsx hoặc .ods."_s);
        return false;
    }
    // Deletes whichever earlier job object is left, of either kind; each job's destructor stops
    // and waits for its thread before it goes.
    delete m_job.data();
    delete m_sheetJob.data();
    // The job gets only the store's file name and key, and it opens a connection of its own on its
    // thread.
    const TNodesDatabase& db = m_stores.nodes();
    m_sheetJob = new SheetImportJob(
        {.storeFile = db.fileName(), .storeKey = db.key(), .format = format, .path = path}, this);
    // These signals come from the worker thread, so the slots run on the window's thread. Each
    // slot must call acknowledge(), or the worker stays blocked.
    connect(m_sheetJob, &SheetImportJob::progressed, this, &TDMForm::sheetProgressShown);
    connect(m_sheetJob, &SheetImportJob::sheetSkipped, this, &TDMForm::sheetSkippedShown);
    connect(m_sheetJob, &QThread::finished, this, &TDMForm::sheetImportDone);

    m_sheetNotes.clear();
    m_importLabel->setText(u"Đang đọc dữ liệu..."_s);
    m_labelNewWords->setText(u"Từ mới "_s);
    m_labelExistedWords->setText(u"Từ bị trùng "_s);
    m_memoNewWords->clear();
    m_memoExistedWords->clear();
    // A range of 0..1 at value 0 shows an empty bar until the first report arrives.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_btnCancelImport->setText(u"Dừng"_s);
    m_btnCancelImport->setToolTip(QString());
    m_btnCancelImport->setEnabled(true);
    m_sheetLists->show();
    m_panelImport->show();
    SetStatus(QString());
    m_importing = true;
    // The catalogue controls stay disabled until sheetImportDone turns them back on.
    setCatalogueControlsEnabled(false);
    m_sheetJob->start();
    return true;
}

// Ignores reports that arrive after the job object is gone. Every other report ends in
// acknowledge(), which releases the worker waiting in waitUntilShown.
void TDMForm::sheetProgressShown(const SheetImportReport& report)
{
    if (!m_sheetJob)
        return;
    if (report.phase == SheetImportReport::Phase::Writing) {
        // Rows of a sheet fit an int: spreadsheets stop at 1048576.
        m_progress->setRange(0, int(qMax<qint64>(report.rowCount, 1)));
        m_progress->setValue(int(qMin(report.row, report.rowCount)));
        m_importLabel->setText(u"Đang xử lý dòng "_s + QString::number(report.row) + u"/"_s +
                               QString::number(report.rowCount));
    } else {
        // Reading and saving have no count: the bar moves on its own.
        m_progress->setRange(0, 0);
        m_importLabel->setText(report.phase == SheetImportReport::Phase::Saving
                                   ? u"Đang lưu dữ liệu..."_s
                                   : u"Đang đọc dữ liệu..."_s);
    }
    // The total is the word count at the start plus the words added so far, so 1200 + 35 shows
    // 1235.
    SetStatus(u"Tổng số từ vựng: "_s + QString::number(report.totalAtStart + report.newWords));
    // Only the words since the previous report are appended, so the lists grow without being
    // rewritten.
    if (!report.newSinceLast.isEmpty())
        m_memoNewWords->appendPlainText(report.newSinceLast.join(u'\n'));
    if (!report.existingSinceLast.isEmpty())
        m_memoExistedWords->appendPlainText(report.existingSinceLast.join(u'\n'));
    m_labelNewWords->setText(newWordsText(report.newWords));
    m_labelExistedWords->setText(existedWordsText(report.existingWords));
    emit sheetImportProgressed(report.row, report.rowCount);
    m_sheetJob->acknowledge();
}

// The sheet name is not used. An error opens a box at once while the worker waits for the
// acknowledgement; any other message is kept and listed under the completion text.
void TDMForm::sheetSkippedShown(const QString&, const QString& message, bool error)
{
    if (!m_sheetJob)
        return;
    if (error)
        m_dialogs.showMessage(MessageKind::Error, message);
    else
        m_sheetNotes << message;
    m_sheetJob->acknowledge();
}

void TDMForm::sheetImportDone()
{
    if (!m_sheetJob)
        return;
    // The results are complete once the thread has ended.
    m_sheetJob->wait();
    m_importing = false;
    setCatalogueControlsEnabled(true);
    m_btnCancelImport->setText(u"OK"_s);
    m_btnCancelImport->setToolTip(u"Đóng lại"_s);
    m_btnCancelImport->setEnabled(true);
    // importFinished carries true only when the job succeeded.
    bool succeeded = false;
    if (m_sheetJob->succeeded()) {
        succeeded = true;
        const SheetImportResult& result = m_sheetJob->result();
        // The final counts come from the job's result rather than the last report.
        m_labelNewWords->setText(newWordsText(result.newWords));
        m_labelExistedWords->setText(existedWordsText(result.existingWords));
        m_progress->setRange(0, 1);
        m_progress->setValue(1);
        m_importLabel->setText(
            (QStringList{u"Quá trình xử lý hoàn tất."_s} + m_sheetNotes).join(u'\n'));
        DisplayList();
    } else if (m_sheetJob->cancelled()) {
        m_progress->setRange(0, 1);
        m_importLabel->setText(u"Đã dừng nhập. Từ điển \"Cá nhân\" không thay đổi."_s);
        m_memoNewWords->clear();
        m_memoExistedWords->clear();
        m_labelNewWords->setText(newWordsText(0));
        m_labelExistedWords->setText(existedWordsText(0));
        // The status line repeats the cancel message.
        SetStatus(m_importLabel->text());
    } else {
        m_progress->setRange(0, 1);
        m_importLabel->setText(u"Không nhập được dữ liệu vào từ điển \"Cá nhân\"."_s);
        m_memoNewWords->clear();
        m_memoExistedWords->clear();
        m_dialogs.showMessage(MessageKind::Error, m_sheetJob->errorMessage());
    }
    emit importFinished(succeeded);
}

} // namespace mivo
