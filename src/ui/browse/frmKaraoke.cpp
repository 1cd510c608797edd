/*
 * Builds the song browser: a search field, a favourites drop-down and a tip above a row-id grid,
 * whose TKaraokeModel reads rows through m_query. m_query is a connection of its own on the file
 * the dictionary store attaches as the song dictionary, with that store's key; it is opened in the
 * constructor and before each load. The constructor first restores favourites from FavSongs into
 * the store, then sets up the filter, and every close writes the query's favourite numbers back to
 * FavSongs. A press on "Mã số" flips a favourite through the dictionary store and patches the one
 * cached row; a press on "Bài hát" builds the vendor's song address and hands it to m_openUrl.
 */
#include "ui/browse/frmKaraoke.h"

#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "net/vendorService.h"
#include "platform/dialogs.h"
#include "store/dictPaths.h"
#include "store/maintenance.h"
#include "store/stores.h"
#include "ui/browse/browseControls.h"
#include "ui/browse/karaokeModel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The values written to a song's favourite field, sent in the song address and kept in
// m_cond.favourite; the cached row holds "♥" or empty instead, read with IsFavouriteMark.
const QString kFavourite = u"y"_s;
const QString kNotFavourite = u"n"_s;

// Shown in place of the store's message when the song file is busy.
const QString kBusyMessage = u"Tệp bài hát (karaoke.dic) đang bị một chương trình khác giữ. "
                             u"Danh sách chưa cập nhật được, bạn thử lại sau giây lát."_s;

} // namespace

TKaraokeForm::TKaraokeForm(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : TRowIdBrowser(parent), m_stores(stores), m_dialogs(dialogs)
{
    setObjectName(u"KaraokeForm"_s);
    setWindowTitle(u"Karaoke"_s);
    // Default opener; setUrlOpener replaces it.
    m_openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    m_model = new TKaraokeModel(m_query, this);
    buildControls();
    buildGrid();
    // Queued, so the status update runs from the event loop after the model's call returns.
    connect(m_model, &TKaraokeModel::fetchFailed, this, &TKaraokeForm::rowFetchFailed,
            Qt::QueuedConnection);

    // Favourites go back into the store before the connection opens and the first list is loaded.
    restoreFavourites();
    InitFilter();
    // The file the dictionary store attaches: favourites are written there.
    m_query.open(DictFileName(kKaraoke), m_stores.nodes().key());
    resize(700, 540);
    m_editFullSearch->setFocus();
}

TKaraokeForm::~TKaraokeForm()
{
    // Detach the model before closing, so the grid asks it for no rows over a closed connection.
    m_vt->setModel(nullptr);
    m_query.close();
}

void TKaraokeForm::buildControls()
{
    m_labelSearch = new QLabel(u"Tìm (Bài hát, Lời đầu, Nhạc sĩ, Mã số):"_s, this);
    m_labelSearch->setObjectName(u"LabelVocabulary"_s);

    m_editFullSearch = new QLineEdit(this);
    m_editFullSearch->setObjectName(u"EditFullSearch"_s);
    m_editFullSearch->setToolTip(u"Gõ tiếng Việt không dấu"_s);
    m_editFullSearch->setPlaceholderText(u"Gõ tiếng Việt không dấu"_s);
    m_labelSearch->setBuddy(m_editFullSearch);

    m_cmbFavourite = new QComboBox(this);
    m_cmbFavourite->setObjectName(u"cmbFavourite"_s);
    m_cmbFavourite->setToolTip(u"Bài hát được yêu thích"_s);

    m_labelTip = new QLabel(u"Tip: Bạn gõ tiếng Việt không dấu để tìm. Click vào Mã số để "
                            u"lưu bài hát yêu thích."_s,
                            this);
    m_labelTip->setObjectName(u"LabelTip"_s);
    m_labelTip->setWordWrap(true);
}

void TKaraokeForm::InitFilter()
{
    // Blocks currentIndexChanged while the items are rebuilt, so the rebuild does not call
    // EditTitleChange.
    const QSignalBlocker block(m_cmbFavourite);
    m_cmbFavourite->clear();
    m_cmbFavourite->addItems({u"Xem tất cả"_s, u"Xem bài hát yêu thích ♥"_s});
    // The drop-down follows m_cond: kFavourite selects item 1, anything else item 0.
    m_cmbFavourite->setCurrentIndex(m_cond.favourite == kFavourite ? 1 : 0);
    // UniqueConnection keeps a second InitFilter from connecting again, which would call
    // EditTitleChange twice per change.
    connect(m_editFullSearch, &QLineEdit::textChanged, this, &TKaraokeForm::EditTitleChange,
            Qt::UniqueConnection);
    connect(m_cmbFavourite, &QComboBox::currentIndexChanged, this, &TKaraokeForm::EditTitleChange,
            Qt::UniqueConnection);
}

void TKaraokeForm::buildGrid()
{
    m_vt = new TRowIdGrid(m_model, &TKaraokeModel::columnWidth, false, this);
    // Only presses are handled; "Mã số" and "Bài hát" act on the press itself.
    connect(m_vt, &QTableView::pressed, this, &TKaraokeForm::vtMouseDown);

    auto* search = new QHBoxLayout;
    search->addWidget(m_labelSearch);
    search->addWidget(m_editFullSearch, 1);
    auto* filter = new QHBoxLayout;
    filter->addWidget(m_cmbFavourite);
    filter->addSpacing(10);
    filter->addWidget(m_labelTip, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(search);
    layout->addLayout(filter);
    layout->addWidget(m_vt, 1);
    layout->addWidget(m_statusBarDM);
}

void TKaraokeForm::restoreFavourites()
{
    const QString favSongs = settings::FavSongs();
    // Nothing to restore with blank settings, or when no song file is attached.
    if (favSongs.trimmed().isEmpty() || !m_stores.nodes().IsAttached(kKaraoke))
        return;
    try {
        RestoreFavouriteSongs(m_stores.nodes(), favSongs);
    } catch (const StoreError& e) {
        // A failed restore is reported in the status bar; the form still opens.
        SetStatus(ReportError(e));
    }
}

void TKaraokeForm::saveFavourites()
{
    try {
        // Writes the numbers of the songs the query reports as favourites; ReportError's message
        // is not shown here.
        settings::SetFavSongs(FavSongsText(m_query.FavouriteNids()));
    } catch (const MivoError& e) {
        // An unreadable file keeps the backup it has.
        ReportError(e);
    }
}

void TKaraokeForm::closeEvent(QCloseEvent* event)
{
    // Saved on every close, before the base handling.
    saveFavourites();
    QWidget::closeEvent(event);
}

void TKaraokeForm::LoadTable()
{
    // Opened again before every load, with the dictionary store's current key.
    m_query.open(DictFileName(kKaraoke), m_stores.nodes().key());
    TRowIdGrid::Loaded loaded;
    try {
        loaded = m_vt->LoadRowIds([this] { return m_query.MatchingRowIds(m_cond); },
                                  TKaraokeModel::ColTitle);
    } catch (const StoreError& e) {
        ShowLoadError(e, kBusyMessage, m_statusBarDM, m_dialogs);
        return;
    }
    // The message names the search text only when one was typed.
    if (!m_cond.fullText.isEmpty())
        SetStatus(u"%1 bài hát (có chứa \"%2\") được tìm trong %3 ms"_s.arg(loaded.count)
                      .arg(m_cond.fullText)
                      .arg(loaded.elapsedMs));
    else
        SetStatus(u"%1 bài hát được tìm trong %2 ms"_s.arg(loaded.count).arg(loaded.elapsedMs));
}

void TKaraokeForm::rowFetchFailed(const QString& userMessage, bool busy)
{
    SetStatus(busy ? kBusyMessage : userMessage);
}

void TKaraokeForm::FilterResult()
{
    // Item 1 filters on kFavourite; an empty value puts no favourite condition.
    m_cond.favourite = m_cmbFavourite->currentIndex() == 1 ? kFavourite : QString();
    // The dictionary condition is always cleared.
    m_cond.dict.clear();
    m_cond.fullText = m_editFullSearch->text().trimmed();
    DisplayList();
}

void TKaraokeForm::ResetSearchCond()
{
    m_cond = TCondKaraokeRec{};
    ClearFilter(m_editFullSearch, m_cmbFavourite);
    DisplayList();
}

void TKaraokeForm::vtMouseDown(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_vt->setCurrentIndex(index);
    // Other columns only move the current cell.
    if (index.column() == TKaraokeModel::ColNid)
        toggleFavourite(index.row());
    else if (index.column() == TKaraokeModel::ColTitle)
        openSongPage(index.row());
}

void TKaraokeForm::toggleFavourite(int row)
{
    const TSongRow* shown = m_model->rowAt(row);
    if (!shown || shown->nid.isEmpty())
        return;
    // The state is read from the cached mark, and the store gets the opposite "y"/"n" value.
    const bool favourite = IsFavouriteMark(shown->favourite);
    const qint64 rowId = m_model->rowIdAt(row);
    try {
        SetSongField(m_stores.nodes(), u"favourite"_s, favourite ? kNotFavourite : kFavourite,
                     shown->nid.toInt());
    } catch (const StoreError& e) {
        SetStatus(ReportError(e));
        return;
    }
    // When the row was a favourite, the cached mark is cleared; otherwise it becomes "♥".
    if (TSongRow* cached = m_model->cache().find(rowId))
        cached->favourite = favourite ? QString() : u"♥"_s;
    // Only the changed row repaints.
    m_model->rowEdited(row);
}

void TKaraokeForm::openSongPage(int row)
{
    const TSongRow* shown = m_model->rowAt(row);
    if (!shown || shown->nid.isEmpty())
        return;
    const VendorService vendor = VendorService::FromSettings();
    // Without a configured service address, only the status bar says so and nothing opens.
    if (!vendor.serviceConfigured()) {
        SetStatus(u"Chưa đặt địa chỉ dịch vụ (ServiceUrl trong Mivo.ini) nên chưa mở được trang "
                  u"bài hát."_s);
        return;
    }
    // The song's address carries its state as the site knows it: "y" or "n".
    const QString favourite = IsFavouriteMark(shown->favourite) ? kFavourite : kNotFavourite;
    m_openUrl(
        QUrl(vendor.songUrl(shown->nid.toLongLong(), favourite, shown->title, shown->composer)));
}

} // namespace mivo
