/*
 * Builds the dictionary manager window and keeps its list in step with the catalogue held by the
 * nodes store. The constructor lays out the list, the hidden import panel, two rows of buttons and
 * a status bar, then fills the list. DisplayList rebuilds every row from FillManagerList and keeps
 * the selection by dictionary name. LVHSelectItem derives the show/hide and delete buttons from
 * the selected row, the store and whether an import runs, and the context menu copies their state.
 * A drop reorders the names, saves the order, redisplays and calls ResetMenuData; store errors
 * thrown as std::exception become error messages instead of escaping.
 */
#include "ui/manage/frmDictMgmt.h"

#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "import/sheetImport.h"
#include "net/vendorService.h"
#include "platform/dialogs.h"
#include "store/dictPaths.h"
#include "store/maintenance.h"
#include "store/stores.h"
#include "ui/manage/dictionaryListView.h"
#include "ui/manage/importJob.h"
#include "ui/manage/sheetImportJob.h"
#include "ui/noticePresenter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Column indexes in the order of the header labels set in buildWindow. Rows also carry the
// dictionary name in the ColOrder column under DictionaryListView::kNameRole.
enum Column
{
    ColOrder,
    ColName,
    ColCount,
    ColVisible,
    ColDate,
    ColCurrent,
};

// Tooltip of the "?" label beside the list; "\n\r" separates its lines, as in the other tooltips.
const QString kHelpHint =
    u"Bạn có biết: \n\r- Bạn có thể kéo thả để sắp xếp lại thứ tự xuất hiện của từ điển.\n\r"
    u"- Bạn có thể ẩn những từ điển không cần dùng đến, và xóa những từ điển không cần thiết "
    u"(từ điển phải được ẩn trước khi xóa).\n\r"
    u"- Bạn có thể tải thêm file dữ liệu từ điển và thêm vào bằng nút \"Thêm từ điển (.dic)\".\n\r"
    u"- Bạn có thể nhập từ điển StarDict, dictd, DSL hoặc văn bản (từ<TAB>nghĩa) bằng nút "
    u"\"Nhập từ điển khác...\".\n\r"
    u"- Bạn có thể nhập từ vào từ điển \"Cá nhân\" từ file Excel (.xls, .xlsx) hoặc .ods: mỗi "
    u"sheet là một chủ đề, các cột: word, meaning, phonetic, pos, note (xem file mẫu)."_s;

} // namespace

// Qt::Window makes the form a top-level window even when it has a parent.
TDMForm::TDMForm(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_stores(stores), m_dialogs(dialogs)
{
    setWindowTitle(u"Quản lý từ điển"_s);
    buildWindow();
    DisplayList();
    LVHSelectItem();
}

TDMForm::~TDMForm()
{
    // The jobs' destructors stop the import and wait for their threads.
    delete m_job.data();
    delete m_sheetJob.data();
}

bool TDMForm::IsProtected(const QString& name)
{
    // The match is exact and case-sensitive. mnuShowHideClick only refuses to hide these names;
    // showing a hidden one is never blocked here.
    static const QStringList kNeverHidden = {kPersonal, u"AVA"_s, u"grammar"_s, u"karaoke"_s};
    return kNeverHidden.contains(name);
}

void TDMForm::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_list = new DictionaryListView(this);
    m_list->setObjectName(u"LVH"_s);
    m_list->setHeaderLabels(
        {u"#"_s, u"Từ điển"_s, u"Số từ"_s, u"Hiển thị"_s, u"Ngày cập nhật"_s, u"Chọn?"_s});
    // Widths for ColOrder through ColDate, indexed by the column value, so this array must keep
    // one entry per enum value up to ColDate. ColCurrent gets no width because the header
    // stretches the last section.
    const int widths[] = {30, 150, 100, 100, 100};
    for (int c = ColOrder; c <= ColDate; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->header()->setStretchLastSection(true);
    // Right clicks then arrive as customContextMenuRequested, which is connected to PopupMenuPopup
    // below.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    top->addWidget(m_list);
    auto* imageHelp = new QLabel(u"<b>?</b>"_s, this);
    imageHelp->setObjectName(u"ImageHelp"_s);
    imageHelp->setToolTip(kHelpHint);
    imageHelp->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    top->addWidget(imageHelp);
    layout->addLayout(top, 1);

    // buildImportPanel hides the panel, so it takes no space until an import starts.
    buildImportPanel();
    layout->addWidget(m_panelImport);

    auto* bottom = new QWidget(this);
    buildButtons(bottom);
    layout->addWidget(bottom);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);

    // PopupMenuPopup finds these actions by position: show/hide must stay the first action and
    // delete the last, with only the separator between them.
    m_popupMenu = new QMenu(this);
    QAction* mnuShowHide = m_popupMenu->addAction(u"Ẩn/Hiện"_s);
    mnuShowHide->setObjectName(u"mnuShowHide"_s);
    m_popupMenu->addSeparator();
    QAction* mnuDelete = m_popupMenu->addAction(u"Xóa"_s);
    mnuDelete->setObjectName(u"mnuDelete"_s);
    connect(mnuShowHide, &QAction::triggered, this, &TDMForm::mnuShowHideClick);
    connect(mnuDelete, &QAction::triggered, this, &TDMForm::mnuDeleteClick);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TDMForm::LVHSelectItem);
    connect(m_list, &QWidget::customContextMenuRequested, this, &TDMForm::PopupMenuPopup);
    connect(m_list, &DictionaryListView::namesDropped, this, &TDMForm::MoveDictionaries);
    resize(640, 420);
}

void TDMForm::buildButtons(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    layout->addLayout(first);
    layout->addLayout(second);

    m_btnImportExcel = new QPushButton(u"Nhập từ Excel (.xls)"_s, panel);
    m_btnImportExcel->setObjectName(u"btnImportExcel"_s);
    m_btnImportExcel->setToolTip(WorkbookImportExplanation());
    m_labelViewSample = new QLabel(u"<a href=\"sample\">Xem file mẫu</a>"_s, panel);
    m_labelViewSample->setObjectName(u"LabelViewSample"_s);
    m_labelViewSample->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_labelViewSample->setCursor(Qt::PointingHandCursor);
    m_labelViewSample->setToolTip(u"Xem file mẫu (Sample.xls).\n\rBạn có thể tải file này, lưu lại "
                                  u"và đưa dữ liệu của bạn vào."_s);

    m_btnAddNewDic = new QPushButton(u"Thêm từ điển (.dic)"_s, panel);
    m_btnAddNewDic->setObjectName(u"BtnAddNewDic"_s);
    m_btnAddNewDic->setToolTip(
        u"Mivo là từ điển đa ngôn ngữ: Anh Việt, Việt Anh, Anh Anh, ... Bạn thêm từ điển "
        u"bằng cách tải file dữ liệu (.dic) về máy rồi chọn nó ở đây."_s);
    m_btnImportOther = new QPushButton(u"Nhập từ điển khác..."_s, panel);
    m_btnImportOther->setObjectName(u"btnImportOther"_s);
    m_btnImportOther->setToolTip(
        u"Nhập một từ điển StarDict (.ifo), dictd (.index), DSL (.dsl, .dsl.dz) hoặc văn bản "
        u"mỗi dòng \"từ<TAB>nghĩa\" (.txt, .tab)."_s);

    // The link text is the host of the site address. It falls back to the whole site address when
    // QUrl finds no host, as for a value with no scheme. Both values are HTML-escaped because they
    // are inserted into rich text.
    const VendorService vendor = VendorService::FromSettings();
    const QString site = QUrl(vendor.siteAddress()).host();
    m_labelDownload =
        new QLabel(u"<a href=\"%1\">Tải từ điển bổ sung từ %2</a>"_s.arg(
                       vendor.downloadDictionariesUrl().toHtmlEscaped(),
                       (site.isEmpty() ? vendor.siteAddress() : site).toHtmlEscaped()),
                   panel);
    m_labelDownload->setObjectName(u"LabelDownload"_s);
    m_labelDownload->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_labelDownload->setCursor(Qt::PointingHandCursor);

    m_btnShowHide = new QPushButton(u"Ẩn"_s, panel);
    m_btnShowHide->setObjectName(u"btnShowHide"_s);
    m_btnDel = new QPushButton(u"Xóa"_s, panel);
    m_btnDel->setObjectName(u"btnDel"_s);
    // Closing goes through closeEvent, which asks first while an import runs.
    m_button1 = new QPushButton(u"Đóng"_s, panel);
    m_button1->setObjectName(u"Button1"_s);

    first->addWidget(m_btnImportExcel);
    first->addWidget(m_labelViewSample);
    first->addStretch(1);
    first->addWidget(m_btnShowHide);
    first->addWidget(m_btnDel);
    second->addWidget(m_btnAddNewDic);
    second->addWidget(m_btnImportOther);
    second->addWidget(m_labelDownload);
    second->addStretch(1);
    second->addWidget(m_button1);

    connect(m_btnShowHide, &QPushButton::clicked, this, &TDMForm::mnuShowHideClick);
    connect(m_btnDel, &QPushButton::clicked, this, &TDMForm::mnuDeleteClick);
    connect(m_btnAddNewDic, &QPushButton::clicked, this, &TDMForm::BtnAddNewDicClick);
    connect(m_btnImportOther, &QPushButton::clicked, this, &TDMForm::btnImportOtherClick);
    connect(m_labelDownload, &QLabel::linkActivated, this, &TDMForm::LabelDownloadClick);
    connect(m_btnImportExcel, &QPushButton::clicked, this, &TDMForm::btnImportExcelClick);
    connect(m_labelViewSample, &QLabel::linkActivated, this, &TDMForm::LabelViewSampleClick);
    connect(m_button1, &QPushButton::clicked, this, &QWidget::close);
}

void TDMForm::DisplayList()
{
    // The selection is read by name before clear(), which deletes the items, and then restored row
    // by row.
    TNodesDatabase& db = m_stores.nodes();
    const QStringList selected = m_list->selectedNames();
    m_list->clear();
    try {
        // The personal dictionary's count is refreshed before the rows are read, so its row shows
        // its current size.
        if (db.IsAttached(kPersonal))
            SetEntryCount(db, kPersonal, CountEntries(db, kPersonal));
        const QList<ManagerRow> rows = FillManagerList(db);
        for (const ManagerRow& row : rows) {
            auto* item = new QTreeWidgetItem(m_list, row.cells);
            // The name is stored apart from the displayed cells; selectedNames and itemNamed use
            // it for lookups.
            item->setData(ColOrder, DictionaryListView::kNameRole, row.name);
            // Drag and drop-onto flags on each row let the view report drops through namesDropped,
            // which is connected to MoveDictionaries.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                           Qt::ItemIsDropEnabled);
            item->setSelected(selected.contains(row.name));
        }
        SetStatus(u"Tổng số từ vựng: "_s + TotalEntries(db));
    } catch (const std::exception& e) {
        reportError(e);
    }
    // This runs even after an error, so the buttons match whatever the list now shows.
    LVHSelectItem();
}

void TDMForm::SetStatus(const QString& text)
{
    m_statusBar->showMessage(text);
}

QString TDMForm::statusText() const
{
    return m_statusBar->currentMessage();
}

// The notices of loading and of attaching are shown in that order. dictionariesChanged is emitted
// even when an error was reported.
void TDMForm::ResetMenuData()
{
    ScanDicFolder();
    try {
        ShowNotices(m_dialogs, m_stores.nodes().LoadDictionaryList());
        ShowNotices(m_dialogs, m_stores.nodes().AttachDictionaries());
    } catch (const std::exception& e) {
        reportError(e);
    }
    emit dictionariesChanged();
}

void TDMForm::MoveDictionaries(const QStringList& names, const QString& target)
{
    // Example: with order A B C D E, names {D, B} and target A, moved is B D (list order, not the
    // order of names) and rest is A C E. The insertion index is 0, so the result is B D A C E.
    // With an empty target the result is A C E B D.
    const QStringList order = m_list->names();
    QStringList moved;
    QStringList rest;
    for (const QString& name : order)
        (names.contains(name) ? moved : rest).append(name);
    // Dropped on one of the moved rows, or nothing of the list: no change.
    if (moved.isEmpty() || moved.contains(target))
        return;
    // The index is taken in rest, where the moved rows are already removed. A target that is not
    // in the list gives -1, and nothing changes.
    const qsizetype at = target.isEmpty() ? rest.size() : rest.indexOf(target);
    if (at < 0)
        return;
    QStringList reordered = rest;
    for (qsizetype i = 0; i < moved.size(); ++i)
        reordered.insert(at + i, moved.at(i));
    try {
        SaveOrder(m_stores.nodes(), reordered);
    } catch (const std::exception& e) {
        reportError(e);
    }
    // Clearing first stops DisplayList from restoring the old selection. The moved rows are then
    // selected, so they stay highlighted at their new place.
    m_list->clearSelection();
    DisplayList();
    for (const QString& name : std::as_const(moved)) {
        if (QTreeWidgetItem* item = m_list->itemNamed(name))
            item->setSelected(true);
    }
    // The catalogue order has changed, so the owner's menu must be rebuilt.
    ResetMenuData();
}

QString TDMForm::selectedName() const
{
    const QStringList names = m_list->selectedNames();
    return names.isEmpty() ? QString() : names.first();
}

bool TDMForm::isCurrent(const QString& name) const
{
    const QTreeWidgetItem* item = m_list->itemNamed(name);
    // The "Chọn?" column holds "O" for the dictionary currently chosen. The result is false when
    // no row has that name.
    return item && item->text(ColCurrent) == u"O"_s;
}

void TDMForm::LVHSelectItem()
{
    const QString name = selectedName();
    // While an import runs, both buttons are disabled whatever the selection.
    const bool catalogueFree = !importRunning();
    bool hidden = false;
    bool removable = false;
    if (!name.isEmpty()) {
        try {
            // On an exception, hidden and removable stay false: the button reads "Ẩn" and delete
            // stays disabled.
            hidden = IsHidden(m_stores.nodes(), name);
            removable = m_stores.nodes().IsRemovable(name);
        } catch (const std::exception&) {
            // A store that cannot answer offers nothing to do.
        }
    }
    m_btnShowHide->setText(hidden ? u"Hiện"_s : u"Ẩn"_s);
    // The dictionary chosen in the main window stays as it is.
    m_btnShowHide->setEnabled(catalogueFree && !name.isEmpty() && !isCurrent(name));
    m_btnShowHide->setToolTip(m_btnShowHide->text());
    // Delete depends only on the store's IsRemovable, not on isCurrent.
    m_btnDel->setEnabled(catalogueFree && !name.isEmpty() && removable);
}

void TDMForm::PopupMenuPopup(const QPoint& pos)
{
    // With nothing selected, no menu appears.
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The menu mirrors the buttons instead of recomputing them, so it relies on LVHSelectItem
    // having run for the current selection.
    const QList<QAction*> actions = m_popupMenu->actions();
    QAction* mnuShowHide = actions.first();
    QAction* mnuDelete = actions.last();
    mnuShowHide->setText(m_btnShowHide->text());
    mnuShowHide->setEnabled(m_btnShowHide->isEnabled());
    mnuDelete->setEnabled(m_btnDel->isEnabled());
    // customContextMenuRequested gives the position in viewport coordinates, so the viewport maps
    // it to the screen.
    m_popupMenu->popup(m_list->viewport()->mapToGlobal(pos));
}

void TDMForm::reportError(const std::exception& e)
{
    // ReportError turns the exception into the message text.
    m_dialogs.showMessage(MessageKind::Error, ReportError(e));
}

} // namespace mivo
