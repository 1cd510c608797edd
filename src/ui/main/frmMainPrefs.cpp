// The preferences window, opened from the menus and the helper's "ConfigMivo";
// its changes reach the windows that are open.

#include "platform/helperProcess.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/prefs/frmPref.h"

namespace mivo {

void TMainForm::ShowPreferences(int tab)
{
    if (!m_prefs) {
        m_prefs = new TPrefForm(m_stores, m_dialogs);
        m_prefs->setHelperRestart([this] { restartHelper(); });
        if (m_helper)
            m_prefs->setHelperExecutable(m_helper->executable());
        // Pages on show are drawn again with the new size or colours.
        const auto redraw = [this] {
            for (TfrmWordDesc* window : {m_desc, m_translation, m_extra}) {
                if (window && window->isVisible())
                    window->ShowCurrentAgain();
            }
        };
        connect(m_prefs, &TPrefForm::fontSizeChanged, this, redraw);
        connect(m_prefs, &TPrefForm::colorsChanged, this, redraw);
        connect(m_prefs, &TPrefForm::inputBoxTransparencyChanged, this,
                &TMainForm::ApplyTransparency);
        connect(m_prefs, &TPrefForm::definitionTransparencyChanged, this, [this] {
            for (TfrmWordDesc* window : {m_desc, m_translation, m_extra}) {
                if (window)
                    window->InitDisplay();
            }
        });
        connect(m_prefs, &TPrefForm::soundStoreDownloaded, this, &TMainForm::soundStoreReplaced);
        connect(m_prefs, &TPrefForm::dataDirectoryMoved, this, [this] {
            CreateMenuDictItems();
            updateVocabularyCaption();
        });
    }
    m_prefs->ShowTab(tab);
}

} // namespace mivo
