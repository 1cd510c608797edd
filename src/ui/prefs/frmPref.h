#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mivo {

class Dialogs;
class FileDownload;
class HttpClient;
class PrefSpinBox;
class Stores;
class TFormColor;
namespace settings {
enum class Key;
}

// The preferences window ("Cấu hình"): two tabs of controls over Mivo.ini.
// There is no OK button: every control writes its key the moment it changes,
// so closing never loses anything. A write that fails is reported and the
// control shows what the file holds again. Other windows learn of changes
// through the signals; the hook helper is restarted through the callback the
// owner sets.
class TPrefForm : public QWidget
{
    Q_OBJECT

public:
    enum Tab
    {
        GeneralTab = 0, // "Cấu hình chung"
        MiscTab = 1,    // "Phím nóng, học, đọc và đồng bộ dữ liệu"
    };

    TPrefForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TPrefForm() override;

    // Restarts the hook helper after a hotkey change (unset: nothing to restart).
    void setHelperRestart(std::function<void()> restart) { m_restartHelper = std::move(restart); }
    // The helper the autostart entry starts; default "mivh" beside this program.
    void setHelperExecutable(const QString& path) { m_helperExecutable = path; }
    // Opens an address in the browser; default QDesktopServices.
    void setUrlOpener(std::function<void(const QUrl&)> open) { m_openUrl = std::move(open); }

    // Shows the window on tab, on top, at left 200, top 40.
    void ShowTab(int tab);

    TFormColor* colorWindow() const { return m_colorForm; }

    // --- Handlers ---
    void FormShow();
    void TabControlChange(int index);
    void chkboxAutoStartMouseDown();
    void ImageChangeColorClick();
    void BtnDataDirClick();
    void btnDownloadSoundUSClick();
    void CheckBoxSoundOfflineMouseDown();
    void LabelDataDirHelpLinkClick();
    void btnCloseClick();
    // Sound controls from the offline file and their keys.
    void RefreshSoundControls();

signals:
    void fontSizeChanged(int size);
    void inputBoxTransparencyChanged(int percent);
    void definitionTransparencyChanged(int percent);
    void colorsChanged();
    // The offline sound store is in place and open.
    void soundStoreDownloaded();
    // The stores were reopened on a new data folder.
    void dataDirectoryMoved();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (frmPref.cpp).
    QWidget* buildGeneralPanel();
    QWidget* buildMiscPanel();
    PrefSpinBox* addNumber(QWidget* parent, const QString& name, int minimum, int maximum, int step,
                           bool editable, settings::Key key);
    QCheckBox* addBox(QWidget* parent, const QString& name, const QString& caption,
                      const QString& hint);
    QRadioButton* addRadio(QButtonGroup* group, const QString& name, const QString& caption,
                           const QString& hint, int value);
    void FillGeneral();
    void FillMisc();
    void ApplyReadingDependencies();

    // Handlers (frmPrefHandlers.cpp).
    void numberStepped(settings::Key key, int value);
    void boxClicked(QCheckBox* box, settings::Key key, bool on);
    void negateStored(QCheckBox* box, settings::Key key);
    void hotkeyChosen(QButtonGroup* group, settings::Key key, int value);
    void downloadFinished(bool ok, const QString& message);
    // Runs write; on failure reports it and returns false.
    bool write(const std::function<void()>& write);

    Stores& m_stores;
    Dialogs& m_dialogs;
    std::function<void()> m_restartHelper;
    std::function<void(const QUrl&)> m_openUrl;
    QString m_helperExecutable;

    QTabWidget* m_tabs = nullptr;
    PrefSpinBox* m_editFontSize = nullptr;
    PrefSpinBox* m_editAutoSuggest = nullptr;
    PrefSpinBox* m_editFuzzy = nullptr;
    PrefSpinBox* m_editFormAlpha = nullptr;
    PrefSpinBox* m_editFormDescAlpha = nullptr;
    PrefSpinBox* m_editMultiSearchTimeBetween = nullptr;
    QCheckBox* m_chkboxAutoStart = nullptr;
    QCheckBox* m_chkBoxMultiDisplayWord = nullptr;
    QCheckBox* m_chkBoxUseGoogleTranslate = nullptr;
    QCheckBox* m_chkBoxOptimizedMode = nullptr;
    QCheckBox* m_checkBoxAutoPronounce = nullptr;
    QCheckBox* m_checkBoxSoundLoop = nullptr;
    QCheckBox* m_checkBoxSoundOffline = nullptr;
    QPushButton* m_btnDownloadSoundUS = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_labelPercentDownload = nullptr;

    QButtonGroup* m_quickLookupKeys = nullptr;
    QButtonGroup* m_inputBoxKeys = nullptr;
    QButtonGroup* m_miniTranslateKeys = nullptr;
    QCheckBox* m_checkBoxPravoRightAway = nullptr;
    QCheckBox* m_checkBoxForceDisplayMiniTranslate = nullptr;
    QCheckBox* m_checkBoxQuickRead = nullptr;
    QCheckBox* m_checkBoxAutoRead = nullptr;
    QCheckBox* m_checkBoxLoopRead = nullptr;
    QCheckBox* m_checkBoxHighlightRead = nullptr;
    QLineEdit* m_editDataDir = nullptr;
    QPushButton* m_btnDataDir = nullptr;
    QLabel* m_labelDataDirHelpLink = nullptr;

    TFormColor* m_colorForm = nullptr;
    HttpClient* m_http = nullptr;
    FileDownload* m_download = nullptr;
};

} // namespace mivo
