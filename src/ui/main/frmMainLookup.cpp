// The input box's side of a lookup: ask the dispatcher, act on its result,
// hand entries to the definition window; and the status badge.

#include "config/settings.h"
#include "config/windowPlacement.h"
#include "render/multiWordPage.h"
#include "store/historiesDatabase.h"
#include "store/learnedWords.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/widgetPlacement.h"
#include "ui/main/frmMain.h"
#include "ui/prefs/frmStatus.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QUrl>

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// The busy cursor for the life of a scope, when asked for.
class WaitCursor
{
public:
    explicit WaitCursor(bool on) : m_on(on)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_on;
};

} // namespace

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
        // A search through every body can take a second on the large dictionaries.
        const WaitCursor wait(fullText || text.endsWith(u":v"_s) || text.endsWith(u":n"_s));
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
        if (mode == kModeMultiWord)
            m_desc->DisplayMultiSearch(m_multiWordPage);
        else
            m_desc->DisplayHTML(r.entry);
        m_desc->inputBox()->setFocus();
        m_desc->inputBox()->selectAll();
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, u"Phát hiện lỗi: Exception class name = "_s +
                                                      QString::fromLatin1(typeid(e).name()) +
                                                      u" "_s + QString::fromUtf8(e.what()));
    }
}

void TMainForm::ShowExtraDefinition(const TNodeRec& entry)
{
    if (!m_extra) {
        m_extra = new TfrmWordDesc(WordDescRole::Secondary, m_stores, m_dialogs);
        m_extra->setPopupMenu(m_popupMenu);
    }
    PageContext& ctx = m_extra->context();
    ctx.selection = m_dispatcher.SelectedDictionary;
    ctx.resultList = false;
    ctx.loadThroughFile = false;
    ctx.originalWord.clear();
    ctx.inputText.clear();
    // The main definition window's size; its own placement is never kept.
    const QString section = u"MIVO Definition"_s;
    const QSize size(ReadSavedWidth(section, 550), ReadSavedHeight(section, 400));
    m_extra->resize(size);
    m_extra->setMode(kModeEntry);
    m_extra->InitDisplay();
    m_extra->DisplayHTML(entry);
    if (m_extra->isMinimized())
        m_extra->showNormal();
    m_extra->show();
    m_extra->raise();

    const QScreen* screen = QGuiApplication::primaryScreen();
    PopupRequest request;
    request.mainWindow = frameGeometry();
    request.mainVisible = isVisible() && !IsHiding();
    request.autoCloseEntry = settings::Display().autoCloseEnabled;
    request.cursor = QCursor::pos();
    request.workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    request.own = m_extra->size();
    request.skipOnce = SkipNextCursorPlacement;
    request.firstPlacement = !m_extraPlaced;
    request.belowMain = m_dispatcher.PlaceBelowInputBox;
    SkipNextCursorPlacement = false;
    m_extraPlaced = true;
    m_extra->PlaceAsPopup(request);
    if (isVisible() && !IsHiding() && !settings::Display().mainTopMost)
        HideMivo();
}

MultiWordPageOptions TMainForm::multiWordOptions(bool vocabularyPage) const
{
    MultiWordPageOptions options;
    options.selection = m_dispatcher.SelectedDictionary;
    options.vocabularyPage = vocabularyPage;
    options.themeFolder = m_desc->context().themeFolder;
    options.vendor = m_desc->context().vendor;
    try {
        options.learnedTotal = LearnedCount(m_stores.nodes());
    } catch (const std::exception&) {
        // The count only decorates the page.
    }
    return options;
}

void TMainForm::showMultiWordPage(const QString& body)
{
    m_multiWordPage = body;
    ShowDefinition(QString(), kModeMultiWord);
}

void TMainForm::RunMultiLookup(const QString& passage)
{
    ShowStatusOk(u"Tra Tất..."_s);
    m_unknownWords.clear();
    try {
        const UnknownWords found =
            CollectUnknownWords(m_stores.nodes(), passage, m_dispatcher.SelectedDictionary);
        m_unknownWords = found.words;
        MultiWordPageOptions options = multiWordOptions(false);
        options.passage = found.passage;
        showMultiWordPage(BuildMultiWordPage(m_stores.nodes(), m_unknownWords, options));
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, QString::fromUtf8(e.what()));
    }
    m_desc->setMultiWordResultAvailable(!m_unknownWords.isEmpty());
    m_status->hide();
}

bool TMainForm::TranslatePhrase(const QString& text)
{
    Q_UNUSED(text);
    return false;
}

bool TMainForm::ShowMultiWord(const QString& text)
{
    PendingMultiWordText = text;
    if (!m_dispatcher.ShowLookupResult)
        return true;
    RunMultiLookup(text);
    return true;
}

void TMainForm::FirstShow()
{
    try {
        m_q->setFocus();
        if (settings::ShowInput()) {
            QString last = m_stores.histories().LastTitle();
            if (last.isEmpty())
                last = u"cool"_s;
            m_q->setText(last);
            SearchWord(false, m_dispatcher.SelectedDictionary, false);
        }
        // The first real page then opens without the web engine's start-up wait.
        for (TfrmWordDesc* w : {m_desc, m_translation}) {
            w->WB_LoadHTML(QString());
            w->setSizeAndLocation();
            w->show();
            w->close();
        }
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, u"Lỗi Main Mivo:"_s + QString::fromUtf8(e.what()));
    }
    for (TfrmWordDesc* w : {m_desc, m_translation})
        w->setStartupParking(false);
    FirstShowPending = false;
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
