// The input box's side of a lookup: ask the dispatcher, act on its result,
// hand entries to the definition window; and the status badge.

#include "config/mivoError.h"
#include "config/settings.h"
#include "config/windowPlacement.h"
#include "render/multiWordPage.h"
#include "store/historiesDatabase.h"
#include "store/learnedWords.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/widgetPlacement.h"
#include "ui/main/frmMain.h"
#include "ui/noticePresenter.h"
#include "ui/prefs/frmStatus.h"
#include "ui/quickview/frmQuickView.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// How long the warm-up page stays up after it loaded: a frame or two.
constexpr int kWarmUpFrameMs = 100;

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

LookupOutcome TMainForm::Lookup(const LookupRequest& request)
{
    const QString text = request.text.trimmed();
    m_translationPending = false;
    m_q->setText(text);
    if (text.isEmpty())
        return {};
    LookupOutcome r;
    try {
        // A search through every body can take a second on the large dictionaries.
        const WaitCursor wait(request.fullText || text.endsWith(u":v"_s) || text.endsWith(u":n"_s));
        LookupRequest deferred = request;
        if (deferred.history == HistoryMode::Record)
            deferred.history = HistoryMode::Defer;
        r = m_lookup.Lookup(deferred);
        // A phrase handed on for translation: the next pop-up goes under the
        // box, and the next "Detect" keeps the pop-ups once.
        if (r.kind == OutcomeKind::Phrase && r.translateFirst)
            m_placeBelowInputBox = true;
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return {};
    }
    m_lastResult = r;
    m_q->setText(r.boxText);
    switch (r.kind) {
    case OutcomeKind::WebAddress:
        openAddress(r.address);
        break;
    case OutcomeKind::EntryPage:
    case OutcomeKind::ListPage:
        if (r.show)
            ShowDefinition(QString(), kModeEntry);
        break;
    case OutcomeKind::Phrase:
        // The translation page when the settings ask for it; the phrase's
        // unknown words, or the not-found page when it has no English word,
        // otherwise and when that page cannot be had (offline).
        PendingMultiWordText = r.word;
        if (!request.shows())
            break;
        if (r.translateFirst) {
            m_translationFallback = r.phraseWords;
            m_translationFallbackText.clear();
            m_translationFallbackNotFound = true;
            m_translationPending = true;
            TranslateInWindow(r.word);
            if (settings::AutoRead())
                quickView()->AutoReadTranslation();
            break;
        }
        showPhraseWithoutTranslation(r.phraseWords);
        break;
    case OutcomeKind::Nothing:
        break;
    }
    // The browser lays the page out meanwhile.
    m_lookup.RecordHistory(r);
    ShowNoticesOnBadge(m_dialogs, r.notices);
    m_lastResult.historyId = r.historyId;
    m_lastResult.historyPending = false;
    return r;
}

void TMainForm::showPhraseWithoutTranslation(const UnknownWords& words)
{
    if (words.known > 0)
        showUnknownWords(words);
    else
        ShowDefinition(QString(), kModeEntry);
}

void TMainForm::translationPageLoaded(bool ok)
{
    if (!std::exchange(m_translationPending, false) || ok)
        return;
    if (m_translation)
        m_translation->close();
    ShowStatusWarning(u"Không mở được trang dịch; Mivo tra từng từ của câu."_s);
    if (!m_translationFallbackText.isEmpty()) {
        try {
            m_translationFallback = CollectUnknownWords(m_stores.nodes(), m_translationFallbackText,
                                                        m_lookup.selectedDictionary());
        } catch (const std::exception& e) {
            ReportError(e);
        }
    }
    if (m_translationFallback.known > 0)
        showUnknownWords(m_translationFallback);
    else if (m_translationFallbackNotFound)
        ShowDefinition(QString(), kModeEntry); // the typed phrase's not-found page
}

void TMainForm::openAddress(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

void TMainForm::ShowDefinition(const QString& address, int mode)
{
    try {
        StopAutoComplete();
        // Still parked from the start-up warm-up: placed and shown anew.
        if (desc()->showsPreparedPage())
            desc()->close();
        if (m_lookup.translationSource().isEmpty())
            m_q->clear();
        if (!address.isEmpty()) {
            desc()->setMode(mode);
            desc()->ShowAddress(QUrl(address));
            return;
        }
        const LookupOutcome& r = m_lastResult;
        LookupDisplay display;
        display.selection = m_lookup.selectedDictionary();
        display.resultList = r.isList();
        // An inflected word shows the base form's entry under the typed word.
        display.originalWord = r.originalWord();
        display.inputText = m_q->text().trimmed();
        if (isVisible() && !IsHiding())
            display.keepClear = frameGeometry();
        desc()->ShowLookupPage(mode, r.entry, m_multiWordPage, display);
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
    }
}

void TMainForm::ShowExtraDefinition(const TNodeRec& entry)
{
    if (!m_extra) {
        m_extra = new TfrmWordDesc(WordDescRole::Secondary, m_stores, m_dialogs);
        m_extra->setPopupMenu(m_popupMenu);
    }
    // The main definition window's size; its own placement is never kept.
    const QString section = kDefinitionCaption;
    const QSize size = SavedPlacementSize(section, u"frmWordDesc"_s, kModeEntry);
    m_extra->resize(size);
    m_extra->setMode(kModeEntry);
    m_extra->InitDisplay();
    LookupDisplay display;
    display.selection = m_lookup.selectedDictionary();
    m_extra->ShowLookupPage(kModeEntry, entry, QString(), display);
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
    request.belowMain = m_placeBelowInputBox;
    SkipNextCursorPlacement = false;
    m_extraPlaced = true;
    m_extra->PlaceAsPopup(request);
    if (isVisible() && !IsHiding() && !settings::Display().mainTopMost)
        HideMivo();
}

MultiWordPageOptions TMainForm::multiWordOptions(bool vocabularyPage)
{
    MultiWordPageOptions options;
    options.selection = m_lookup.selectedDictionary();
    options.vocabularyPage = vocabularyPage;
    options.themeFolder = desc()->context().themeFolder;
    options.vendor = desc()->context().vendor;
    options.inDrillProgram = m_stores.PravoLessonTest();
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
    try {
        showUnknownWords(
            CollectUnknownWords(m_stores.nodes(), passage, m_lookup.selectedDictionary()));
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
    }
}

void TMainForm::showUnknownWords(const UnknownWords& found)
{
    ShowStatusOk(u"Tra Tất..."_s);
    m_unknownWords = found.words;
    m_readList = m_unknownWords;
    try {
        MultiWordPageOptions options = multiWordOptions(false);
        options.passage = found.passage;
        showMultiWordPage(BuildMultiWordPage(m_stores.nodes(), m_unknownWords, options));
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
    }
    desc()->setMultiWordResultAvailable(!m_unknownWords.isEmpty());
    m_status->hide();
}

void TMainForm::FirstShow()
{
    try {
        m_q->setFocus();
        if (settings::ShowInput()) {
            QString last = m_stores.histories().LastTitle();
            if (last.isEmpty())
                last = u"cool"_s;
            // Its page would be closed at once: only the box shows after start.
            Lookup({.text = last, .trigger = LookupTrigger::Hidden, .history = HistoryMode::Skip});
        }
        // The first real page then opens without the web engine's start-up
        // wait and only fills in the body of a page already loaded. A word
        // looked up before this ran is showing already and stays.
        if (!desc()->isVisible()) {
            // Shown parked until the renderer drew it once: the first page
            // then skips the renderer's own first-time work.
            connect(
                desc(), &TfrmWordDesc::pagePrepared, this,
                [this] {
                    QTimer::singleShot(kWarmUpFrameMs, this, [this] {
                        if (desc()->showsPreparedPage())
                            desc()->close();
                    });
                },
                Qt::SingleShotConnection);
            desc()->PreparePage();
            desc()->setSizeAndLocation();
            desc()->show();
        }
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, u"Lỗi Main Mivo: "_s + ReportError(e));
    }
    desc()->setStartupParking(false);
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
