#pragma once

#include "import/dictionaryReader.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTreeWidgetItem;

namespace mivo {

class Dialogs;
class DictionaryListView;
class ImportJob;
class SheetImportJob;
struct SheetImportReport;
class Stores;

// The dictionary manager: the catalogue's dictionaries with their order,
// entry counts, visibility and file dates; reorder by drag and drop, hide and
// show, delete, add a .dic file, import a dictionary of another format. Every
// change goes to the catalogue at once, is followed by ResetMenuData and
// announced with dictionariesChanged().
class TDMForm : public QWidget
{
    Q_OBJECT

public:
    TDMForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TDMForm() override;

    // Names that can never be hidden.
    static bool IsProtected(const QString& name);

    // Refreshes the personal dictionary's count, refills the list, shows the total.
    void DisplayList();
    void SetStatus(const QString& text);
    QString statusText() const;
    // Rescans dic/, reloads the dictionary list, attaches what is new and
    // emits dictionariesChanged().
    void ResetMenuData();
    // Adds the dictionary file at path (what "Thêm từ điển (.dic)" does with
    // the chosen file); true when it is in the list afterwards.
    bool AddDic(const QString& path);
    // Moves the named dictionaries, in list order, in front of target (to the
    // end when target is empty) and saves the order.
    void MoveDictionaries(const QStringList& names, const QString& target);
    // Hides or shows the first selected dictionary; deletes it after asking.
    void mnuShowHideClick();
    void mnuDeleteClick();

    // Starts importing source (format by its file name) as dictionary name on
    // a worker thread; false (after a message) when the name says no format or
    // an import runs already.
    bool StartImport(const QString& source, const QString& name, const ImportOptions& options = {});
    bool importRunning() const;
    // "Nhập từ Excel (.xls)": the file dialog (from the Desktop folder), then
    // StartSheetImport. The main menu's "Nhập từ Excel" calls it at once.
    void btnImportExcelClick();
    // Imports the workbook at path (.xls, .xlsx or .ods) into "Cá nhân" on a
    // worker thread, with the row counter and the lists of new and existing
    // words; false (after a message) for another ending or while an import runs.
    bool StartSheetImport(const QString& path);
    // The sample workbook shipped in the program folder.
    static QString SampleWorkbookPath();
    // Replaces the file dialogs and the name prompt (tests).
    void setFileChooser(std::function<QString(const QString& filter)> chooser)
    {
        m_chooseFile = std::move(chooser);
    }
    void setNameAsker(std::function<QString(const QString& proposed)> asker)
    {
        m_askName = std::move(asker);
    }
    // Replaces the registration prompt of encrypted MDict files (tests); an
    // empty optional is the user's cancel.
    void
    setRegistrationAsker(std::function<std::optional<ImportOptions>(const QString& source)> asker)
    {
        m_askRegistration = std::move(asker);
    }

    DictionaryListView* LVH() const { return m_list; }
    QPushButton* btnShowHide() const { return m_btnShowHide; }
    QPushButton* btnDel() const { return m_btnDel; }
    QPushButton* BtnAddNewDic() const { return m_btnAddNewDic; }
    QPushButton* btnImportOther() const { return m_btnImportOther; }
    QPushButton* btnImportExcel() const { return m_btnImportExcel; }
    QLabel* LabelViewSample() const { return m_labelViewSample; }
    QLabel* LabelDownload() const { return m_labelDownload; }
    QPushButton* btnCancelImport() const { return m_btnCancelImport; }
    QProgressBar* importProgress() const { return m_progress; }
    QLabel* importLabel() const { return m_importLabel; }
    QWidget* PanelImport() const { return m_panelImport; }
    QLabel* LabelNewWords() const { return m_labelNewWords; }
    QLabel* LabelExistedWords() const { return m_labelExistedWords; }
    QPlainTextEdit* MemoNewWords() const { return m_memoNewWords; }
    QPlainTextEdit* MemoExistedWords() const { return m_memoExistedWords; }

signals:
    // The catalogue or the dictionary list changed: the owner rebuilds its menu.
    void dictionariesChanged();
    // A progress report of the running import has been shown.
    void importProgressed(qint64 done, qint64 total, qint64 entries);
    // The import ended: imported, stopped by the user, or failed (reported).
    void importFinished(bool succeeded);
    // A report of the running workbook import has been shown: row of rowCount
    // in the current sheet.
    void sheetImportProgressed(qint64 row, qint64 rowCount);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildButtons(QWidget* panel);
    void buildImportPanel();
    void buildSheetLists(QWidget* panel);
    void LVHSelectItem();
    void PopupMenuPopup(const QPoint& pos);
    void BtnAddNewDicClick();
    void LabelDownloadClick();
    void btnImportOtherClick();
    void importProgressShown(qint64 done, qint64 total, qint64 entries);
    void importDone();
    void btnCancelImportClick();
    void sheetProgressShown(const SheetImportReport& report);
    void sheetSkippedShown(const QString& sheet, const QString& message, bool error);
    void sheetImportDone();
    void LabelViewSampleClick();
    void setCatalogueControlsEnabled(bool enabled);
    // The first selected row's name; empty when nothing is selected.
    QString selectedName() const;
    bool isCurrent(const QString& name) const;
    void reportError(const std::exception& e);

    Stores& m_stores;
    Dialogs& m_dialogs;
    std::function<QString(const QString&)> m_chooseFile;
    std::function<QString(const QString&)> m_askName;
    std::function<std::optional<ImportOptions>(const QString&)> m_askRegistration;

    DictionaryListView* m_list = nullptr;
    QMenu* m_popupMenu = nullptr;
    QPushButton* m_btnShowHide = nullptr;
    QPushButton* m_btnDel = nullptr;
    QPushButton* m_btnAddNewDic = nullptr;
    QPushButton* m_btnImportOther = nullptr;
    QPushButton* m_btnImportExcel = nullptr;
    QLabel* m_labelViewSample = nullptr;
    QLabel* m_labelDownload = nullptr;
    QPushButton* m_button1 = nullptr;
    QWidget* m_panelImport = nullptr;
    QLabel* m_importLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_btnCancelImport = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QPointer<ImportJob> m_job;
    QWidget* m_sheetLists = nullptr;
    QLabel* m_labelNewWords = nullptr;
    QLabel* m_labelExistedWords = nullptr;
    QPlainTextEdit* m_memoNewWords = nullptr;
    QPlainTextEdit* m_memoExistedWords = nullptr;
    QPointer<SheetImportJob> m_sheetJob;
    QStringList m_sheetNotes;
    bool m_importing = false;
};

} // namespace mivo
