// The definition window's page loading: a full document when the page head
// changed or none of ours is showing, otherwise the body replaced in place.

#include "ui/definition/frmWordDesc.h"

#include "config/mivoError.h"
#include "config/settings.h"
#include "format/escape.h"
#include "platform/dialogs.h"
#include "render/pageHead.h"
#include "render/pageLoader.h"
#include "ui/definition/guardedPage.h"
#include "ui/definition/pageRequestFilter.h"

#include <QLabel>
#include <QLineEdit>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// setHtml refuses documents whose data: URL passes 2 MB; the URL carries the
// UTF-8 text base64-encoded (4 bytes per 3), so larger pages go through the
// page file.
constexpr qsizetype kMemoryLoadLimit = 1400 * 1024;

} // namespace

PageStyle TfrmWordDesc::pageStyle()
{
    PageStyle style = PageStyleFromSettings();
    if (!m_context.themeFolder.isEmpty())
        style.themeFolder = m_context.themeFolder;
    refreshProgramFolders();
    return style;
}

void TfrmWordDesc::loadComposed(const QString& body)
{
    const PageStyle style = pageStyle();
    PageLoad load =
        PreparePageLoad(style, body, m_context.resultList, m_context.loadThroughFile, PageFolder());
    if (!load.viaFile && load.html.toUtf8().size() > kMemoryLoadLimit) {
        load.viaFile = true;
        load.url = QUrl::fromLocalFile(load.filePath);
    }
    // The document is the head followed by body.
    const QStringView head = QStringView(load.html).first(load.html.size() - body.size());
    // A new document costs the renderer a parse of the head, its style sheet
    // and scripts; the same head only needs the body. Bodies with scripts of
    // their own (Japanese previews) need a document to run them.
    if (!load.viaFile && (!m_loading || m_replacing) && !m_shownHead.isEmpty() &&
        head == m_shownHead && !body.contains(u"<script"_s, Qt::CaseInsensitive)) {
        replaceBody(body);
        return;
    }
    if (load.viaFile) {
        try {
            WritePageFiles(load);
        } catch (const PageFileError& e) {
            m_dialogs.showMessage(MessageKind::Error, ReportError(e));
            return;
        }
        startLoad(QString());
        useProgramPage();
        m_browser->load(load.url);
        return;
    }
    startLoad(head.toString());
    useProgramPage();
    m_browser->setHtml(load.html, load.baseUrl);
}

void TfrmWordDesc::PreparePage()
{
    if (m_loading || !m_shownHead.isEmpty())
        return;
    const PageStyle style = pageStyle();
    const QString head = PageHead(style);
    startLoad(head);
    m_preparing = true;
    useProgramPage();
    // Sample text warms the renderer's fonts; hiding the window empties it.
    m_browser->setHtml(head + u"<p><b>abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ</b> "
                              u"<i>ăâđêôơư áàảãạ ÁÀẢÃẠ</i> 0123456789 [hˈaʊs]</p></body></html>"_s,
                       QUrl::fromLocalFile(style.themeFolder + u"/"_s));
}

bool TfrmWordDesc::showsPreparedPage() const
{
    return m_prepared && isVisible();
}

void TfrmWordDesc::startLoad(const QString& head)
{
    ++m_displaySerial;
    m_replacing = false;
    m_blankOnArrival = false;
    m_preparing = m_prepared = false;
    m_shownHead.clear();
    m_loadingHead = head;
    m_loading = true;
}

void TfrmWordDesc::replaceBody(const QString& body)
{
    const quint64 display = ++m_displaySerial;
    m_loading = true;
    m_replacing = true;
    m_blankOnArrival = false;
    m_prepared = false;
    const QString script = u"(function () { document.body.innerHTML = '"_s + JsStringEscape(body) +
                           u"'; window.scrollTo(0, 0); return true; })()"_s;
    m_browser->page()->runJavaScript(script, QWebEngineScript::MainWorld,
                                     [this, display](const QVariant& done) {
                                         // A later page took over meanwhile.
                                         if (display != m_displaySerial || !m_replacing)
                                             return;
                                         m_replacing = false;
                                         m_loading = false;
                                         if (!done.toBool())
                                             m_shownHead.clear(); // the next page loads whole
                                         pageShown(done.toBool());
                                     });
}

void TfrmWordDesc::WB_LoadHTML(const QString& html, const QUrl& baseUrl)
{
    const PageStyle style = pageStyle();
    startLoad(QString());
    useProgramPage();
    // The theme folder as the base also makes it one of the program's pages.
    m_browser->setHtml(html, baseUrl.isEmpty() ? QUrl::fromLocalFile(style.themeFolder + u"/"_s)
                                               : baseUrl);
}

void TfrmWordDesc::NavigateTo(const QUrl& address)
{
    m_pageAddress = address;
    InitDisplay();
    startLoad(QString());
    // The theme's own files (the grammar list) keep the bridge; anything
    // else is an outside page and gets none.
    refreshProgramFolders();
    if (m_programPage->isProgramPage(address))
        useProgramPage();
    else
        useOutsidePage();
    m_browser->load(address);
    if (!isVisible()) {
        setSizeAndLocation();
        show();
    }
}

void TfrmWordDesc::onLoadFinished(bool ok)
{
    // Handled once per display: blanking, a second finish or one arriving
    // while a body is being replaced changes nothing.
    if (!m_loading || m_replacing)
        return;
    m_loading = false;
    m_shownHead = ok ? m_loadingHead : QString();
    m_loadingHead.clear();
    if (std::exchange(m_blankOnArrival, false)) {
        // Hidden while it loaded: kept for its head, nothing to show.
        m_preparing = false;
        ExecuteScript(u"document.body.innerHTML = '';"_s);
        return;
    }
    if (std::exchange(m_preparing, false)) {
        m_prepared = true; // also a failed one: the warm-up ends either way
        emit pagePrepared();
        return;
    }
    pageShown(ok);
}

void TfrmWordDesc::pageShown(bool ok)
{
    const QString highlight = HighlightSearchText(m_highlight);
    if (!highlight.trimmed().isEmpty())
        ExecuteScript(HighlightScript(highlight));
    if (m_mode == kModeTranslation) {
        layoutToolbar();
        m_infoMarker->hide();
        ExecuteScript(u"window.scrollTo(0, "_s + QString::number(settings::ScrollHeight()) +
                      u");"_s);
    } else if (m_mode == kModeEntry) {
        m_input->clear();
        m_input->setVisible(m_role != WordDescRole::Secondary);
        layoutToolbar();
    }
    emit documentComplete(ok);
}

void TfrmWordDesc::ExecuteScript(const QString& script)
{
    // Page errors are never shown: the script runs inside try/catch.
    m_browser->page()->runJavaScript(u"try { "_s + script + u"\n} catch (e) {}"_s,
                                     QWebEngineScript::MainWorld);
}

void TfrmWordDesc::blankPage()
{
    if (!m_browser)
        return; // being destroyed
    // Blanks without a navigation, so no load can be mistaken for the next
    // page's. A page of ours keeps its head for the next body; one still
    // loading is emptied when it arrives.
    if (m_loading && !m_replacing && !m_loadingHead.isEmpty()) {
        m_blankOnArrival = true;
        return;
    }
    ++m_displaySerial;
    m_loading = false;
    m_replacing = false;
    m_prepared = false;
    if (!m_shownHead.isEmpty()) {
        ExecuteScript(u"document.body.innerHTML = '';"_s);
        return;
    }
    ExecuteScript(u"document.documentElement.innerHTML = '';"_s);
}

} // namespace mivo
