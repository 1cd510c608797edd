// The quick view window as the input box uses it: created on first use, fed
// with the translation source, the status badge and the speech engine.

#include "config/mivoError.h"
#include "config/settings.h"
#include "text/textHelpers.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/quickview/frmQuickView.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace mivo {

// The quick view is built on first call and cached in m_quickView. Every later call returns that
// same window, so the connections below are made only once.
TFormQuickView* TMainForm::quickView()
{
    if (m_quickView)
        return m_quickView;
    QuickViewHost host;
    host.translationSource = [this] { return m_lookup.translationSource(); };
    host.setTranslationSource = [this](const QString& text) {
        m_lookup.setTranslationSource(text);
    };
    host.status = [this](const QString& text, StatusTone tone) { ShowStatusTone(text, tone); };
    // Example: translation window visible, quick view hidden and neither active gives true. Both
    // windows visible and neither active gives false.
    host.translationWindowIsTarget = [this] {
        // The translation window's reading wins while it is active, or shown
        // while the quick view is neither.
        if (!m_translation)
            return false;
        const bool quickShown =
            m_quickView && (m_quickView->isActiveWindow() || m_quickView->isVisible());
        return m_translation->isActiveWindow() || (m_translation->isVisible() && !quickShown);
    };
    // host is moved into the window, so its callbacks reach this form for the window's whole life.
    m_quickView = new TFormQuickView(m_voices, std::move(host));
    m_quickView->setPopupMenu(m_popupMenu);
    connect(m_quickView, &TFormQuickView::multiWordRequested, this, &TMainForm::MultiWordLookup);
    connect(m_quickView, &TFormQuickView::translateInWindowRequested, this,
            [this](const QString& text) {
                TranslateInWindow(text);
                // A minimised translation window is restored so the translated text can be seen.
                if (m_translation && m_translation->isMinimized())
                    m_translation->showNormal();
            });
    connect(m_quickView, &TFormQuickView::inputBoxRequested, this,
            &TMainForm::ShowInputBoxNearPointer);
    connect(m_quickView, &TFormQuickView::preferencesRequested, this,
            [this] { ShowPreferences(1); });
    // The helper is restarted only after the switches are updated, so it starts with the new ones.
    connect(m_quickView, &TFormQuickView::quickLookupSwitchesChanged, this, [this] {
        updateQuickLookupSwitches();
        restartHelper();
    });
    return m_quickView;
}

// Hides the translation window and saves the mini-translate setting. A failure to save is only
// reported and does not stop the switch. Running slots are stopped before the current source is
// shown in the quick view.
void TMainForm::switchBackToQuickView()
{
    if (m_translation)
        m_translation->hide();
    try {
        settings::SetMiniTranslate(true);
    } catch (const std::exception& e) {
        ReportError(e);
    }
    TFormQuickView* view = quickView();
    view->StopAllSlots();
    view->ShowInQuickView(m_lookup.translationSource());
}

// Every '|' is removed before trimming. Example: "a|b c" becomes "ab c", which has a space, so it
// goes to the multi-word lookup; "dog" goes to a normal lookup. Blank text returns before the box
// is cleared.
void TMainForm::MultiWordLookup(const QString& passage)
{
    QString text = passage;
    text.remove(u'|');
    text = text.trimmed();
    if (text.isEmpty())
        return;
    if (HasSpace(text)) {
        PendingMultiWordText = text;
        RunMultiLookup(text);
    } else {
        Lookup({.text = text});
        bringDefinitionToFront();
    }
    m_q->clear();
}

} // namespace mivo
