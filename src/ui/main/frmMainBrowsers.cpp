// The list browsers: the song list ("Karaoke...") and the core vocabulary
// (the page command mivo_3000). Each request opens a window of its own.

#include "store/dictPaths.h"
#include "ui/browse/frmCommon.h"
#include "ui/browse/frmKaraoke.h"
#include "ui/main/frmMain.h"

using namespace Qt::StringLiterals;

namespace mivo {

void TMainForm::mnuKaraokeClick()
{
    // The file may have gone since the menu was built.
    if (!DictionaryAvailable(u"karaoke"_s)) {
        m_mnuKaraoke->setVisible(false);
        return;
    }
    auto* window = new TKaraokeForm(m_stores, m_dialogs);
    keepListWindow(window);
}

void TMainForm::openCoreVocabulary(const QString& text)
{
    auto* window = new TCommonForm(m_stores, m_dialogs);
    connect(window, &TCommonForm::lookupRequested, this,
            [this](const QString& word, const QString& dictionary) {
                Lookup({.text = word, .dictionary = dictionary});
            });
    connect(window, &TCommonForm::learnedChanged, this, [this] { updateVocabularyCaption(); });
    if (!text.isEmpty())
        window->SetSearchText(text);
    keepListWindow(window);
}

void TMainForm::keepListWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_listWindows.removeAll(nullptr);
    m_listWindows.append(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void TMainForm::closeListWindows()
{
    // Closing first: the song list writes its favourites then.
    for (const QPointer<QWidget>& window : std::as_const(m_listWindows)) {
        if (window) {
            window->close();
            delete window.data();
        }
    }
    m_listWindows.clear();
}

} // namespace mivo
