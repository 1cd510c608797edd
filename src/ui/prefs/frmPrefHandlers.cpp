// The preferences window: what each control does when the user changes it.

#include "audio/soundStoreDownload.h"
#include "config/configError.h"
#include "config/dataDirectory.h"
#include "config/log.h"
#include "config/mivoError.h"
#include "config/programFolder.h"
#include "config/settings.h"
#include "dispatch/noticeText.h"
#include "net/httpClient.h"
#include "net/vendorService.h"
#include "platform/autostartEntry.h"
#include "platform/dialogs.h"
#include "store/dictPaths.h"
#include "store/soundDatabase.h"
#include "store/stores.h"
#include "ui/noticePresenter.h"
#include "ui/prefs/frmColor.h"
#include "ui/prefs/frmPref.h"
#include "ui/prefs/prefSpinBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace mivo {
using settings::Key;
namespace {

// The text ends with the settings file's path so the user knows which file to check.
QString writeFailureText()
{
    return u"Không lưu được thay đổi: tệp cấu hình Mivo.ini đang ở chế độ chỉ đọc, thư mục "
           u"không ghi được hoặc đĩa đầy.\nVui lòng kiểm tra quyền ghi của tệp "_s +
           SettingsFilePath() + u'.';
}

} // namespace

// Only SettingsWriteError is caught: it is logged through ReportError and shown. Returning false
// lets the caller put its control back to the stored value. Any other exception passes on.
bool TPrefForm::write(const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const SettingsWriteError& e) {
        ReportError(e);
        m_dialogs.showMessage(MessageKind::Error, writeFailureText());
        return false;
    }
}

void TPrefForm::numberStepped(Key key, int value)
{
    // What the signal carries: the value the setter returns for font size and generic keys, or the
    // requested value for FormAlpha.
    int stored = value;
    const bool ok = write([&] {
        switch (key) {
        case Key::FontSize:
            stored = settings::SetFontSize(value);
            break;
        case Key::FormAlpha:
            settings::SetFormAlpha(value);
            break;
        // AutoTotal, FuzzyTotal, FormDescAlpha and MultiSearchTimeBetween arrive here.
        default:
            stored = settings::WriteInt(key, value);
            break;
        }
    });
    if (!ok) {
        // A failed write reloads all six spin boxes from the file, with their signals blocked.
        FillGeneral();
        return;
    }
    if (key == Key::FontSize)
        emit fontSizeChanged(stored);
    else if (key == Key::FormAlpha)
        emit inputBoxTransparencyChanged(value);
    else if (key == Key::FormDescAlpha)
        emit definitionTransparencyChanged(value);
}

void TPrefForm::boxClicked(QCheckBox* box, Key key, bool on)
{
    const bool ok = write([&] {
        // HighlightRead has its own setter; every other key goes through WriteBool.
        if (key == Key::HighlightRead)
            settings::SetHighlightRead(on); // also the held copy
        else
            settings::WriteBool(key, on);
    });
    if (!ok) {
        // Signals are blocked while the box is set back to the stored value.
        const QSignalBlocker block(box);
        box->setChecked(key == Key::HighlightRead ? settings::HighlightRead()
                                                  : settings::ReadBool(key));
    }
    // Runs whether or not the write succeeded, using the box as it now stands.
    if (key == Key::QuickRead)
        ApplyReadingDependencies();
}

void TPrefForm::negateStored(QCheckBox* box, Key key)
{
    // Flips the file's value, not the box's: a stored true writes false and unchecks the box,
    // whatever the box showed.
    const bool next = !settings::ReadBool(key);
    const bool ok = write([&] { settings::WriteBool(key, next); });
    const QSignalBlocker block(box);
    // If the write fails, the box shows the stored value again.
    box->setChecked(ok ? next : settings::ReadBool(key));
}

void TPrefForm::hotkeyChosen(QButtonGroup* group, Key key, int value)
{
    Q_UNUSED(group)
    if (!write([&] { settings::WriteInt(key, value); })) {
        FillMisc();
        return;
    }
    if (m_restartHelper)
        m_restartHelper();
}

void TPrefForm::chkboxAutoStartMouseDown()
{
    // The wish is the opposite of what happens now: an entry that starts gives on = false, which
    // removes it.
    const bool on = !AutostartEntryStarts(m_helperExecutable, ProgramFolder());
    // Runs on every exit, including the early return, so the box always ends up showing whether
    // the entry starts.
    const auto showEntry = qScopeGuard([this] {
        m_chkboxAutoStart->setChecked(AutostartEntryStarts(m_helperExecutable, ProgramFolder()));
    });
    // The setting is written first; if that fails, the entry is left untouched.
    if (!write([&] { settings::SetAutoStart(on); }))
        return;
    QString error;
    if (on) {
        if (!WriteAutostartEntry(m_helperExecutable, ProgramFolder(), &error)) {
            WriteLog(error);
            m_dialogs.showMessage(MessageKind::Error,
                                  u"Không thể tạo mục Autostart để Mivo khởi động cùng Linux!"_s);
        }
    } else if (!RemoveAutostartEntry(&error)) {
        WriteLog(error);
        m_dialogs.showMessage(MessageKind::Error,
                              u"Không thể xóa mục Autostart để Mivo không khởi động cùng Linux!"_s);
    }
}

void TPrefForm::ImageChangeColorClick()
{
    // Created on the first click and kept. Its colorsChanged is forwarded as this window's, which
    // also redraws the swatch.
    if (!m_colorForm) {
        m_colorForm = new TFormColor(m_dialogs, this);
        connect(m_colorForm, &TFormColor::colorsChanged, this, &TPrefForm::colorsChanged);
    }
    m_colorForm->show();
    m_colorForm->raise();
}

void TPrefForm::RefreshSoundControls()
{
    // The US sound file decides the controls. If it is missing and no download runs, the button
    // shows; during a download, the bar and label show; once present, the checked offline box
    // shows.
    const bool present = QFileInfo(SoundFileName(u"us"_s)).isFile();
    const bool downloading = m_download != nullptr;
    m_btnDownloadSoundUS->setVisible(!present && !downloading);
    m_checkBoxSoundOffline->setVisible(present);
    m_checkBoxSoundOffline->setChecked(present);
    m_progressBar->setVisible(downloading);
    m_labelPercentDownload->setVisible(downloading);
    m_checkBoxAutoPronounce->setChecked(settings::AutoPronounce());
    m_checkBoxSoundLoop->setChecked(settings::SoundLoop());
}

void TPrefForm::CheckBoxSoundOfflineMouseDown()
{
    m_checkBoxSoundOffline->setChecked(true);
    m_dialogs.showStatus(u"Bạn đã tải về file âm thanh. \n\rXóa file mivo_us.snd ở thư mục cài "
                         u"đặt của Mivo sẽ tự bỏ chọn."_s,
                         StatusTone::Warning);
}

void TPrefForm::btnDownloadSoundUSClick()
{
    // A second click while a download runs does nothing.
    if (m_download)
        return;
    // One client is made on first use and reused; this window is its parent.
    if (!m_http)
        m_http = new HttpClient(this);
    m_btnDownloadSoundUS->hide();
    m_progressBar->setValue(0);
    m_labelPercentDownload->setText(u"0MB"_s);
    m_progressBar->show();
    m_labelPercentDownload->show();
    // Returns null when nothing has to be fetched, which is handled below. Otherwise the progress
    // callback drives the bar and label.
    m_download = DownloadSoundStore(
        *m_http, VendorService::FromSettings(), u"us"_s,
        [this](const DownloadProgress& p) {
            m_progressBar->setValue(p.percent);
            m_labelPercentDownload->setText(p.label);
        },
        [this](const SoundStoreDownloadResult& result) {
            // Cleared before downloadFinished so its RefreshSoundControls sees no download
            // running.
            m_download = nullptr;
            if (!result.ok && !result.detail.isEmpty())
                WriteLog(result.detail);
            downloadFinished(result.ok, result.message);
        });
    if (!m_download) // the file was there already
        RefreshSoundControls();
}

void TPrefForm::downloadFinished(bool ok, const QString& message)
{
    if (ok) {
        // The store is opened before the signal, so listeners find it open.
        m_stores.OpenSoundStore();
        emit soundStoreDownloaded();
        m_dialogs.showStatus(message, StatusTone::Success);
    } else {
        m_dialogs.showMessage(MessageKind::Error,
                              u"Có lỗi xảy ra trong quá trình Download âm thanh. Xin vui lòng thử "
                              u"lại sau vài phút nữa!\n\rBấm F1 để được trợ giúp."_s);
    }
    RefreshSoundControls();
}

void TPrefForm::BtnDataDirClick()
{
    // Off the top for the folder dialog, which must not hide behind this window.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // Changing window flags hides the window, so it is shown again after each change.
    show();
    MoveDataOutcome outcome;
    Notices reopened;
    // Set on the first file copied, so the moving notice and wait cursor appear once. The cursor
    // is restored only if it was set.
    bool busy = false;
    try {
        const QString chosen = m_dialogs.chooseFolder(u"Select directory:"_s);
        // If a write error is thrown, outcome stays default-constructed and reopened stays empty.
        outcome = MoveDataDirectory(
            chosen, ScannedDicFiles(), [this, &reopened] { reopened = m_stores.ReopenStores(); },
            [this, &busy](const QString& from, const QString& to) {
                if (!busy) {
                    busy = true;
                    m_dialogs.showStatus(NoticeText({.kind = NoticeKind::DataMoving}),
                                         StatusTone::Notice);
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                }
                // The notice badge and the windows are drawn between files;
                // the user's clicks wait until the move is over.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                return QFile::copy(from, to);
            });
    } catch (const SettingsWriteError& e) {
        ReportError(e);
        m_dialogs.showMessage(MessageKind::Error, writeFailureText());
    }
    if (busy)
        QApplication::restoreOverrideCursor();
    // The on-top flag comes back once the dialogs are over, and show() is needed again.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    // Notices from reopening the stores are shown whether or not the move went through.
    ShowNotices(m_dialogs, reopened);
    if (outcome.notice) {
        // Where it went, or that the folder is the same, is news for the badge;
        // a refusal or the restart needs the user's eyes.
        const NoticeKind kind = outcome.notice->kind;
        if (kind == NoticeKind::DataMoved || kind == NoticeKind::DataFolderUnchanged)
            m_dialogs.showStatus(NoticeText(*outcome.notice), NoticeTone(*outcome.notice));
        else if (kind == NoticeKind::RestartNeeded)
            m_dialogs.askOkCancel(NoticeSeverity(*outcome.notice), NoticeText(*outcome.notice));
        else
            ShowNotice(m_dialogs, outcome.notice);
    }
    // After a move the field shows the chosen folder; otherwise it shows the folder in use.
    m_editDataDir->setText(outcome.moved ? outcome.chosenFolder : GetDataDirectory());
    // Other windows are told only when the stores were actually reopened on the new folder.
    if (outcome.reopened)
        emit dataDirectoryMoved();
}

void TPrefForm::LabelDataDirHelpLinkClick()
{
    m_openUrl(QUrl(VendorService::FromSettings().dataDirectoryHelpUrl()));
}

bool TPrefForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_labelDataDirHelpLink) {
        // Works on a copy of the font and sets it back, so only the underline changes.
        QFont font = m_labelDataDirHelpLink->font();
        switch (event->type()) {
        case QEvent::Enter:
            font.setUnderline(true);
            m_labelDataDirHelpLink->setFont(font);
            break;
        case QEvent::Leave:
            font.setUnderline(false);
            m_labelDataDirHelpLink->setFont(font);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                LabelDataDirHelpLinkClick();
                // Consumed, so the label itself sees no release.
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_editDataDir && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        BtnDataDirClick();
        // Consumed, so the read-only field gets no release of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mivo
