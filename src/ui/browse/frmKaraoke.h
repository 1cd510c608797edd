#pragma once

#include "store/songQuery.h"
#include "ui/browse/rowIdBrowser.h"

#include <QUrl>

#include <functional>

class QComboBox;
class QLabel;

namespace mivo {

class Dialogs;
class Stores;
class TKaraokeModel;

// "Karaoke": every song of the song dictionary (karaoke.dic), filtered by a
// text typed without diacritics and by favourites. The list holds row ids
// only; the grid reads a row when it paints it (TKaraokeModel). A press on
// "Mã số" marks or unmarks a favourite, a press on "Bài hát" opens the song's
// page on the vendor's site. Closing writes the favourites to FavSongs; a
// new song file without favourites gets them back from there.
//
// Reads go through a connection of its own on the file the dictionary store
// attaches as "karaoke"; favourites are written through the dictionary store.
class TKaraokeForm : public TRowIdBrowser
{
    Q_OBJECT

public:
    TKaraokeForm(Stores& stores, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TKaraokeForm() override;

    QComboBox* cmbFavourite() const { return m_cmbFavourite; }
    QLabel* LabelTip() const { return m_labelTip; }
    TKaraokeModel* model() const { return m_model; }

    void LoadTable() override;
    void FilterResult() override;
    void ResetSearchCond() override;

    // Opens an address outside the program; QDesktopServices by default, tests
    // record it.
    using UrlOpener = std::function<void(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildGrid();
    void InitFilter();
    void restoreFavourites();
    void saveFavourites();
    void rowFetchFailed(const QString& userMessage, bool busy);
    void vtMouseDown(const QModelIndex& index);
    void toggleFavourite(int row);
    void openSongPage(int row);

    Stores& m_stores;
    Dialogs& m_dialogs;
    TKaraokeQuery m_query;
    TCondKaraokeRec m_cond;
    UrlOpener m_openUrl;

    QLabel* m_labelSearch = nullptr;
    QComboBox* m_cmbFavourite = nullptr;
    QLabel* m_labelTip = nullptr;
    TKaraokeModel* m_model = nullptr;
};

} // namespace mivo
