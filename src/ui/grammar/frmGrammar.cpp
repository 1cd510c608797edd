/*
 * Shows one grammar unit in a guarded web page. DisplayHTML gathers the unit's neighbouring titles
 * and its picture from the node store, composes the page and loads it from memory or, when too
 * large, from a written page file. Clicks on the page reach Document_OnMouseClick through the
 * receiver that the constructor registers with TMyExternal. Unit links go through showUnit, which
 * looks the unit up, redisplays it when it differs from the page shown and records it in the
 * grammar history. The current unit is written to settings on each display and on close, and
 * pending placement is written on hide, close and destruction.
 */
#include "ui/grammar/frmGrammar.h"

#include "config/configError.h"
#include "config/dictionaryNames.h"
#include "config/mivoError.h"
#include "config/settings.h"
#include "format/pageCommand.h"
#include "platform/dialogs.h"
#include "render/grammarPage.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"
#include "store/dictPaths.h"
#include "store/historiesDatabase.h"
#include "store/lookup.h"
#include "store/stores.h"
#include "ui/definition/guardedPage.h"
#include "ui/definition/pageBridge.h"
#include "ui/definition/pageRequestFilter.h"
#include "ui/grammar/grammarPlacement.h"
#include "ui/noticePresenter.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

const QString kNoCourse = u"Chưa có giáo trình ngữ pháp (tệp dic/grammar.dic).\n\r"
                          u"Vui lòng cài lại Mivo để có các bài ngữ pháp."_s;

// setHtml refuses documents whose data: URL passes 2 MB (base64 of UTF-8).
constexpr qsizetype kMemoryLoadLimit = 1400 * 1024;

// The picture inside the page itself: no file that another window rewrites.
QString pictureUrl(const QByteArray& img)
{
    // No picture data gives an empty address.
    if (img.isEmpty())
        return QString();
    // Bytes matching neither prefix below are labelled GIF.
    QString type = u"image/gif"_s;
    if (img.startsWith("\x89PNG"))
        type = u"image/png"_s;
    else if (img.startsWith("\xFF\xD8"))
        type = u"image/jpeg"_s;
    return u"data:"_s + type + u";base64,"_s + QString::fromLatin1(img.toBase64());
}

} // namespace

TGrammarForm::TGrammarForm(Stores& stores, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_stores(stores), m_dialogs(dialogs)
{
    setObjectName(u"GrammarForm"_s);
    setWindowTitle(u"MIVO: Grammar In Use"_s);
    setMinimumSize(kGrammarMinimumSize);
    buildControls();
    // The first callback reports whether the form is visible, the second takes page commands; the
    // destructor unregisters both before the form goes.
    TMyExternal::setGrammarReceiver(
        [this] { return isVisible(); },
        [this](const QString& command) { Document_OnMouseClick(command); });
}

TGrammarForm::~TGrammarForm()
{
    TMyExternal::setGrammarReceiver(nullptr, nullptr);
    writePending();
}

void TGrammarForm::buildControls()
{
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(u"WebBrowser1"_s);
    // Units are the program's own pages: no remote addresses, plugins,
    // windows or clipboard for their scripts; outside links open the browser.
    m_page = new GuardedPage(GuardedPage::Kind::Program, this);
    m_browser->setPage(m_page);
    m_requestFilter = new PageRequestFilter(this);
    // The filter's theme folder is updated on each display, before the page loads.
    m_page->setUrlRequestInterceptor(m_requestFilter);
    connect(m_browser, &QWebEngineView::loadFinished, this, &TGrammarForm::onLoadFinished);

    m_channel = new QWebChannel(this);
    m_external = new TMyExternal(this, *m_page);
    // The bridge needs m_external, so it is created first.
    InstallPageBridge(*m_page, *m_channel, *m_external);

    buildPanel();
}

void TGrammarForm::OpenFromMenu()
{
    TNodeRec entry;
    try {
        // A missing course dictionary gives a warning and no window.
        if (!DictionaryAvailable(kGrammarDictionary)) {
            m_dialogs.showMessage(MessageKind::Warning, kNoCourse);
            return;
        }
        // An empty title after Lookup is treated as "not found" here and below.
        Lookup(m_stores.nodes(), settings::GrammarUnit(), kGrammarDictionary, entry);
        // A remembered unit the course no longer holds: its first unit.
        if (entry.title.isEmpty()) {
            // Asking for the title after 0 gives the course's first unit.
            const QString first = NextTitle(m_stores.nodes(), kGrammarDictionary, 0);
            if (!first.isEmpty())
                Lookup(m_stores.nodes(), first, kGrammarDictionary, entry);
        }
    } catch (const std::exception& e) {
        // Any store exception is reported and the window stays as it was.
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    // Both lookups failing gives the same warning as a missing course.
    if (entry.title.isEmpty()) {
        m_dialogs.showMessage(MessageKind::Warning, kNoCourse);
        return;
    }
    OpenOnUnit(entry);
}

void TGrammarForm::OpenOnUnit(const TNodeRec& entry)
{
    m_unit = entry;
    // When hidden, showEvent displays m_unit, so the page is composed once, not twice.
    if (isVisible()) {
        DisplayHTML(m_unit);
    } else {
        applyStayOnTop();
        show(); // showEvent displays the unit
    }
    raise();
    activateWindow();
}

void TGrammarForm::DisplayHTML(const TNodeRec& entry)
{
    m_unit = entry;
    GrammarPageParts parts{.unit = entry};
    try {
        // Neighbour titles and the picture are only filled for units of the grammar course;
        // entries of other dictionaries show the unit alone.
        if (entry.dic_name == kGrammarDictionary) {
            parts.previousTitle = PreviousTitle(m_stores.nodes(), kGrammarDictionary, entry.nid);
            parts.nextTitle = NextTitle(m_stores.nodes(), kGrammarDictionary, entry.nid);
            parts.pictureUrl = pictureUrl(GrammarPictureData(m_stores.nodes(), entry.nid));
        }
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    const QString title = entry.title.trimmed();
    setWindowTitle(GrammarCaption(title));
    if (!title.isEmpty()) {
        try {
            // An empty title is never saved; a failed write is reported and the unit still shows.
            settings::SetGrammarUnit(title);
        } catch (const SettingsWriteError& e) {
            ReportError(e); // the unit shows all the same
        }
    }

    const PageStyle style = PageStyleFromSettings();
    // Both folders are set before loading so that the page's requests resolve under the current
    // theme.
    m_requestFilter->setThemeFolder(style.themeFolder);
    const QString pageFolder = PageFolder();
    m_page->setProgramFolders(style.themeFolder, pageFolder);
    PageLoad load = PreparePageLoad(style, GrammarUnitBody(parts), false, false, pageFolder);
    // Set before the load so that showUnit compares against a page still loading too.
    m_shownTitle = title;
    m_loading = true;
    // UTF-8 bytes are measured because that is what gets encoded: 1,433,600 bytes become about
    // 1,911,468 base64 characters, under the 2,097,152 of 2 MB.
    if (load.html.toUtf8().size() <= kMemoryLoadLimit) {
        m_browser->setHtml(load.html, load.baseUrl);
        return;
    }
    // Larger than a memory load takes: the page file, written aside and renamed.
    load.viaFile = true;
    load.url = QUrl::fromLocalFile(load.filePath);
    try {
        WritePageFiles(load);
    } catch (const PageFileError& e) {
        // No load has started, so nothing else would clear the flag.
        m_loading = false;
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    m_browser->load(load.url);
}

void TGrammarForm::onLoadFinished(bool ok)
{
    // The flag clears whether or not the page loaded.
    m_loading = false;
    // The passage a search found: 25 characters ending 20 before its end.
    const QString highlight = m_unit.highlight;
    if (ok && !highlight.isEmpty()) {
        // A 100-character passage gives start 55 and characters 55 to 79; one of 30 gives start 0
        // and its first 25 characters.
        const qsizetype start = std::max<qsizetype>(0, highlight.size() - 45);
        m_browser->page()->runJavaScript(HighlightScript(highlight.mid(start, 25)));
    }
    // Emitted for failed loads as well, with ok false.
    emit documentComplete(ok);
}

void TGrammarForm::Document_OnMouseClick(const QString& command)
{
    const PageCommand parsed = ParsePageCommand(command);
    // The unit list request is handled before any other check.
    if (parsed.kind == PageCommandKind::GrammarList) {
        emit unitListRequested();
        return;
    }
    // Only units: links of dictionary pages stay with the definition window.
    if (parsed.kind != PageCommandKind::Word || parsed.dictionary != kGrammarDictionary ||
        parsed.word.isEmpty())
        return;
    showUnit(parsed.word, parsed.dictionary);
}

void TGrammarForm::showUnit(const QString& title, const QString& dictionary)
{
    TNodeRec entry;
    try {
        Lookup(m_stores.nodes(), title, dictionary, entry);
    } catch (const std::exception& e) {
        m_dialogs.showMessage(MessageKind::Error, ReportError(e));
        return;
    }
    // A title that is not found is ignored without a message.
    if (entry.title.isEmpty())
        return;
    // The main window may have opened the reader on this very unit already.
    if (entry.title.trimmed() != m_shownTitle || entry.nid != m_unit.nid)
        DisplayHTML(entry);
    THistoryRec rec;
    rec.title = entry.title;
    rec.dic_name = dictionary;
    rec.result = u"có"_s;
    rec.learned = u"chưa"_s;
    // The history store's notices, if any, are shown on the badge.
    ShowNoticesOnBadge(m_dialogs, m_stores.histories().AddGrammarHistory(rec).notices);
}

void TGrammarForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setIniPref();
    layoutPanel();
    // Each show empties the search box and gives it focus.
    m_q->clear();
    m_q->setFocus();
    // With no unit yet, nothing is loaded.
    if (!m_unit.title.isEmpty())
        DisplayHTML(m_unit);
}

void TGrammarForm::hideEvent(QHideEvent* event)
{
    // Pending placement is written before the window is hidden.
    writePending();
    QWidget::hideEvent(event);
}

void TGrammarForm::closeEvent(QCloseEvent* event)
{
    writePending();
    // An empty title is not saved, so the last real unit stays remembered.
    if (!m_unit.title.trimmed().isEmpty()) {
        try {
            settings::SetGrammarUnit(m_unit.title.trimmed());
        } catch (const SettingsWriteError& e) {
            ReportError(e);
        }
    }
    QWidget::closeEvent(event);
}

} // namespace mivo
