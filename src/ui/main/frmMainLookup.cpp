// The input box's side of a lookup: ask the dispatcher, act on its result,
// hand entries to the definition window; and the status badge.

#include "ui/definition/frmWordDesc.h"
#include "ui/main/frmMain.h"
#include "ui/prefs/frmStatus.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QUrl>

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace mivo {

void TMainForm::ProcessSearch(bool fullText, const QString& dictionary)
{
    SearchWord(fullText, dictionary, true);
}

void TMainForm::SearchWord(bool fullText, const QString& dictionary, bool recordHistory)
{
    const QString text = m_q->text().trimmed();
    m_q->setText(text);
    if (text.isEmpty())
        return;
    const bool show = m_dispatcher.ShowLookupResult;
    LookupResult r;
    try {
        r = m_dispatcher.SearchWord(text, fullText, dictionary, recordHistory);
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, QString::fromUtf8(e.what()));
        return;
    }
    m_lastResult = r;
    m_q->setText(r.boxText);
    switch (r.outcome) {
    case LookupOutcome::OpenAddress:
        openAddress(r.address);
        return;
    case LookupOutcome::Entry:
        if (r.show) {
            ShowDefinition(QString(), kModeEntry);
        } else if (!show) {
            // A hidden lookup: the window holds the result for its caller.
            m_desc->context().entry = r.entry;
            m_desc->context().resultList = r.listResult;
        }
        return;
    case LookupOutcome::Nothing:
    case LookupOutcome::Translated:
    case LookupOutcome::MultiWord:
        return;
    }
}

void TMainForm::openAddress(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

void TMainForm::ShowDefinition(const QString& address, int mode)
{
    try {
        StopAutoComplete();
        m_desc->setMode(mode);
        if (m_dispatcher.TranslationSource.isEmpty())
            m_q->clear();
        PageContext& ctx = m_desc->context();
        const LookupResult& r = m_lastResult;
        ctx.selection = m_dispatcher.SelectedDictionary;
        ctx.resultList = r.listResult;
        ctx.loadThroughFile = false;
        // An inflected word shows the base form's entry under the typed word.
        ctx.originalWord = (!r.listResult && !r.baseForm.isEmpty() && r.baseForm != r.word &&
                            r.entry.title.toLower() == r.baseForm.toLower())
                               ? r.word
                               : QString();
        if (!address.isEmpty()) {
            m_desc->inputBox()->clear();
            ctx.inputText.clear();
            m_desc->NavigateTo(QUrl(address));
            m_desc->show();
            m_desc->raise();
            return;
        }
        const QString input = m_q->text().trimmed();
        m_desc->inputBox()->setText(input);
        ctx.inputText = input;
        m_desc->DisplayHTML(r.entry);
        m_desc->inputBox()->setFocus();
        m_desc->inputBox()->selectAll();
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, u"Phát hiện lỗi: Exception class name = "_s +
                                                      QString::fromLatin1(typeid(e).name()) +
                                                      u" "_s + QString::fromUtf8(e.what()));
    }
}

std::optional<QRect> TMainForm::statusAnchor() const
{
    if (m_desc && m_desc->isVisible())
        return m_desc->frameGeometry();
    return std::nullopt;
}

void TMainForm::ShowStatus(const QString& text, const QColor& colour)
{
    m_status->ShowStatus(text, colour, statusAnchor());
}

void TMainForm::ShowStatusTone(const QString& text, StatusTone tone)
{
    ShowStatus(text, StatusToneColor(tone));
}

void TMainForm::ShowStatusOk(const QString& text)
{
    ShowStatusTone(text, StatusTone::Success);
}

void TMainForm::ShowStatusNotice(const QString& text)
{
    ShowStatusTone(text, StatusTone::Notice);
}

void TMainForm::ShowStatusWarning(const QString& text)
{
    ShowStatusTone(text, StatusTone::Warning);
}

void TMainForm::ShowStatusError(const QString& text)
{
    ShowStatusTone(text, StatusTone::Error);
}

} // namespace mivo
