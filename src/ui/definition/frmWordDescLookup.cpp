// The definition window's side of a lookup: what the lookup flow hands it.

#include "ui/definition/frmWordDesc.h"

#include <QLineEdit>

namespace mivo {

// Fills the window's context from the lookup before anything is displayed. loadThroughFile is
// reset, so each lookup starts without a request to load through the page file.
void TfrmWordDesc::ShowLookupPage(int mode, const TNodeRec& entry, const QString& multiWordBody,
                                  const LookupDisplay& display)
{
    // The mode is set first, because the branch below and the handling of the finished page both
    // read it.
    setMode(mode);
    m_context.selection = display.selection;
    m_context.resultList = display.resultList;
    m_context.loadThroughFile = false;
    m_context.originalWord = display.originalWord;
    m_context.inputText = display.inputText;
    m_input->setText(display.inputText);
    m_keepClear = display.keepClear;
    if (mode == kModeMultiWord)
        DisplayMultiSearch(multiWordBody);
    else
        DisplayHTML(entry);
    // Focus with the whole text selected lets the next typed word replace the old one.
    m_input->setFocus();
    m_input->selectAll();
}

// An address carries no lookup, so the previous word and input text are cleared first; show and
// raise bring the window forward even when NavigateTo found it already visible.
void TfrmWordDesc::ShowAddress(const QUrl& address)
{
    m_context.loadThroughFile = false;
    m_context.originalWord.clear();
    m_input->clear();
    m_context.inputText.clear();
    NavigateTo(address);
    show();
    raise();
}

} // namespace mivo
