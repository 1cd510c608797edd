// Importing a dictionary of another format: the source, the name, the worker
// thread and its progress panel.

#include "ui/manage/frmDictMgmt.h"

#include "import/mdictFile.h"
#include "platform/dialogs.h"
#include "store/stores.h"
#include "ui/manage/dictionaryListView.h"
#include "ui/manage/importJob.h"
#include "ui/manage/importSource.h"
#include "ui/manage/registrationDialog.h"
#include "ui/manage/sheetImportJob.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Progress bar steps; the reports count bytes or entries, far beyond an int.
constexpr int kProgressSteps = 1000;

} // namespace

void TDMForm::buildImportPanel()
{
    // Holds the label, the progress bar with the stop button beside it, and the workbook word
    // lists. It stays hidden until an import starts; afterwards the stop button reads "OK" and
    // closes it.
    m_panelImport = new QWidget(this);
    m_panelImport->setObjectName(u"PanelImport"_s);
    auto* layout = new QVBoxLayout(m_panelImport);
    layout->setContentsMargins(0, 0, 0, 0);
    m_importLabel = new QLabel(m_panelImport);
    m_importLabel->setObjectName(u"LabelProgress"_s);
    m_importLabel->setWordWrap(true);
    auto* row = new QHBoxLayout;
    m_progress = new QProgressBar(m_panelImport);
    m_progress->setObjectName(u"ProgressBar1"_s);
    // Each step is a tenth of a percent, so step / 10 in the label gives whole percents.
    m_progress->setRange(0, kProgressSteps);
    m_btnCancelImport = new QPushButton(u"Dừng"_s, m_panelImport);
    m_btnCancelImport->setObjectName(u"btnCancelImport"_s);
    row->addWidget(m_progress, 1);
    row->addWidget(m_btnCancelImport);
    layout->addWidget(m_importLabel);
    layout->addLayout(row);
    buildSheetLists(m_panelImport);
    layout->addWidget(m_sheetLists);
    m_panelImport->hide();
    connect(m_btnCancelImport, &QPushButton::clicked, this, &TDMForm::btnCancelImportClick);
}

bool TDMForm::importRunning() const
{
    return m_importing;
}

void TDMForm::closeEvent(QCloseEvent* event)
{
    // Closing in the middle of an import stops it and keeps nothing of it:
    // the user decides.
    if (m_importing) {
        // Answering no ignores the event, and the window stays open. Answering yes asks the jobs
        // to stop, then closes.
        if (!m_dialogs.askYesNo(MessageKind::Warning,
                                u"Mivo đang nhập dữ liệu. Đóng cửa sổ sẽ dừng lại và không lưu "
                                u"phần đã nhập. Bạn có muốn dừng không?"_s)) {
            event->ignore();
            return;
        }
        btnCancelImportClick();
    }
    QWidget::closeEvent(event);
}

// Order of steps: source file, name (the proposed default can be edited), trimming, MDict
// registration when needed, start. A cancel or blank name at any step returns with nothing
// started.
void TDMForm::btnImportOtherClick()
{
    const QString filter = ImportSourceFilter();
    const QString source = m_chooseFile ? m_chooseFile(filter)
                                        : QFileDialog::getOpenFileName(this, u"Nhập từ điển khác"_s,
                                                                       QString(), filter);
    if (source.isEmpty())
        return;
    const QString proposed = DefaultImportName(source);
    QString name;
    if (m_askName) {
        name = m_askName(proposed);
    } else {
        bool ok = false;
        name = QInputDialog::getText(this, u"Nhập từ điển khác"_s,
                                     u"Tên của từ điển mới (tên file trong thư mục dic):"_s,
                                     QLineEdit::Normal, proposed, &ok);
        if (!ok)
            return;
    }
    name = name.trimmed();
    if (name.isEmpty())
        return;
    ImportOptions options;
    ImportFormat format;
    // Only MDict sources that NeedsRegistration reports ask for registration; every other source
    // imports with default options.
    if (ImportFormatForFile(source, format) && format == ImportFormat::Mdict &&
        MdictFile::NeedsRegistration(source)) {
        std::optional<ImportOptions> asked;
        if (m_askRegistration) {
            asked = m_askRegistration(source);
        } else {
            RegistrationDialog dialog(source, this);
            if (dialog.exec() == QDialog::Accepted)
                asked = dialog.options();
        }
        if (!asked)
            return;
        options = *asked;
    }
    StartImport(source, name, options);
}

bool TDMForm::StartImport(const QString& source, const QString& name, const ImportOptions& options)
{
    // Nothing is touched while an import runs, so the jobs deleted below are never running.
    if (importRunning())
        return false;
    ImportFormat format;
    if (!ImportFormatForFile(source, format)) {
        m_dialogs.showMessage(MessageKind::Error,
                              u"Không nhận ra định dạng của file \""_s + source +
                                  u"\". Hãy chọn file .ifo (StarDict), .index (dictd), .dsl hoặc "
                                  u".dsl.dz (DSL), .mdx (MDict), .txt hoặc .tab (mỗi dòng "
                                  u"\"từ<TAB>nghĩa\")."_s);
        return false;
    }
    // Both finished jobs are deleted, so at most one job of each kind exists and only one of them
    // is active.
    delete m_job.data();
    delete m_sheetJob.data();
    const TNodesDatabase& db = m_stores.nodes();
    // The job receives the store's file name and key rather than the database object.
    m_job = new ImportJob({.storeFile = db.fileName(),
                           .storeKey = db.key(),
                           .format = format,
                           .name = name,
                           .source = source,
                           .options = options},
                          this);
    connect(m_job, &ImportJob::progressed, this, &TDMForm::importProgressShown);
    connect(m_job, &QThread::finished, this, &TDMForm::importDone);

    m_sheetLists->hide();
    m_importLabel->setText(u"Đang nhập từ điển \""_s + name + u"\"..."_s);
    m_progress->setValue(0);
    // Resets the button from the "OK" state a previous import left it in.
    m_btnCancelImport->setText(u"Dừng"_s);
    m_btnCancelImport->setEnabled(true);
    m_panelImport->show();
    // m_importing is set before setCatalogueControlsEnabled, whose LVHSelectItem call reads it to
    // disable show/hide and delete.
    m_importing = true;
    m_job->start();
    setCatalogueControlsEnabled(false);
    return true;
}

void TDMForm::importProgressShown(qint64 done, qint64 total, qint64 entries)
{
    // Reports that arrive after the job is deleted are dropped without an acknowledge.
    if (!m_job)
        return;
    // Example: done 250 of total 1000 gives 250 * 1000 / 1000 = step 250, shown as 25%. A total of
    // 0 gives step 0, and the clamp keeps done beyond total at 1000.
    const int step =
        total > 0 ? int(std::clamp<qint64>(done * kProgressSteps / total, 0, kProgressSteps)) : 0;
    m_progress->setValue(step);
    m_importLabel->setText(u"Đang nhập từ điển \""_s + m_job->request().name + u"\": "_s +
                           QString::number(step / 10) + u"% ("_s + QString::number(entries) +
                           u" mục)"_s);
    emit importProgressed(done, total, entries);
    // The job is told this report has been shown, only after the label is updated and the signal
    // is sent.
    m_job->acknowledge();
}

void TDMForm::btnCancelImportClick()
{
    // While running, the button only asks the jobs to stop and disables itself; the outcome comes
    // later through the done handlers.
    if (importRunning()) {
        m_btnCancelImport->setEnabled(false);
        m_importLabel->setText(u"Đang dừng..."_s);
        if (m_job)
            m_job->cancel();
        if (m_sheetJob)
            m_sheetJob->cancel();
        return;
    }
    // After the import the button closes the panel.
    m_panelImport->hide();
    // The list is refreshed only when a workbook job exists, since that job writes into "Cá nhân".
    if (m_sheetJob)
        DisplayList();
}

void TDMForm::importDone()
{
    if (!m_job)
        return;
    // The results are complete once the thread has ended.
    m_job->wait();
    // m_importing is cleared before the controls are re-enabled, so LVHSelectItem enables
    // show/hide and delete again.
    m_importing = false;
    const QString name = m_job->request().name;
    const bool succeeded = m_job->succeeded();
    setCatalogueControlsEnabled(true);
    m_btnCancelImport->setText(u"OK"_s);
    m_btnCancelImport->setToolTip(u"Đóng lại"_s);
    m_btnCancelImport->setEnabled(true);
    QString outcome;
    // Success fills the bar, refreshes the list and the menus, and makes the new row the only
    // current one. A cancel shows no dialog; a failure shows its reason in an error message.
    if (succeeded) {
        m_progress->setValue(kProgressSteps);
        outcome = u"Đã nhập "_s + QString::number(m_job->entries()) + u" mục vào từ điển \""_s +
                  name + u"\"."_s;
        DisplayList();
        ResetMenuData();
        m_list->clearSelection();
        if (QTreeWidgetItem* item = m_list->itemNamed(name))
            m_list->setCurrentItem(item);
    } else if (m_job->cancelled()) {
        outcome = u"Đã dừng nhập từ điển \""_s + name + u"\". Không có gì được thêm vào."_s;
    } else {
        outcome = u"Không nhập được từ điển \""_s + name + u"\"."_s;
        m_dialogs.showMessage(MessageKind::Error,
                              outcome + u"\n\r"_s + u"Lý do: "_s + m_job->errorMessage());
    }
    m_importLabel->setText(outcome);
    SetStatus(outcome);
    // Emitted for every outcome, with false for a cancelled import as well as a failed one.
    emit importFinished(succeeded);
}

void TDMForm::setCatalogueControlsEnabled(bool enabled)
{
    // One change of the catalogue at a time: the import registers its row last.
    m_btnAddNewDic->setEnabled(enabled);
    m_btnImportOther->setEnabled(enabled);
    m_btnImportExcel->setEnabled(enabled);
    // Reordering by drag is blocked too, because a drop would save the catalogue order.
    m_list->setDragEnabled(enabled);
    LVHSelectItem();
}

} // namespace mivo
