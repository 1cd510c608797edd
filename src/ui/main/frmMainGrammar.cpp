// The grammar reader and the help window, opened from the main menu and from
// the definition window's grammar links.

#include "config/mivoError.h"
#include "platform/dialogs.h"
#include "render/pageHead.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/grammar/frmGrammar.h"
#include "ui/help/frmHelp.h"
#include "ui/main/frmMain.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace mivo {

TGrammarForm* TMainForm::grammarForm()
{
    if (m_grammar)
        return m_grammar;
    m_grammar = new TGrammarForm(m_stores, m_dialogs);
    connect(m_grammar, &TGrammarForm::unitListRequested, this, &TMainForm::showGrammarList);
    // ":n": the search of the grammar course.
    connect(m_grammar, &TGrammarForm::grammarSearchRequested, this,
            [this](const QString& text) { Lookup({.text = text + u":n"_s}); });
    connect(m_grammar, &TGrammarForm::lookupRequested, this,
            [this](const QString& word, const QString& dictionary) {
                Lookup({.text = word, .dictionary = dictionary});
            });
    return m_grammar;
}

void TMainForm::mnuGrammarClick()
{
    HideMivo();
    StopAutoComplete();
    grammarForm()->OpenFromMenu();
}

void TMainForm::openGrammarUnit(const QString& title, const QString& dictionary)
{
    TGrammarForm* grammar = grammarForm();
    // A visible reader takes the same command from the page itself.
    if (grammar->isVisible())
        return;
    TNodeRec entry;
    try {
        mivo::Lookup(m_stores.nodes(), title, dictionary, entry);
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    if (!entry.title.isEmpty())
        grammar->OpenOnUnit(entry);
}

void TMainForm::showGrammarList()
{
    const QUrl list = QUrl::fromLocalFile(CurrentThemeFolder() + u"/grammar.html"_s);
    TfrmWordDesc* window = desc();
    // Both the definition window and the reader pass the command on.
    if (window->isVisible() && window->mode() == kModeWebPage && window->pageAddress() == list)
        return;
    window->setMode(kModeWebPage);
    window->ShowAddress(list);
}

void TMainForm::mnuHelpClick()
{
    // A new window each time; it deletes itself when closed.
    auto* help = new TFormHelp();
    m_help = help;
    help->show();
    help->raise();
    help->activateWindow();
}

TFormHelp* TMainForm::helpWindow() const
{
    return static_cast<TFormHelp*>(m_help.data());
}

} // namespace mivo
