#include "ui/definition/guardedPage.h"

#include "config/log.h"
#include "render/pageLoader.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The same site: a translation page may move within it, nowhere else.
bool sameSite(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port() == b.port();
}

bool emptyFrame(const QUrl& url)
{
    return url.scheme() == u"about"_s;
}

} // namespace

GuardedPage::GuardedPage(Kind kind, QObject* parent)
    : QWebEnginePage(parent), m_kind(kind),
      m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &GuardedPage::newWindow);
    // Pages hold outside text and dictionaries' own markup: their scripts get
    // no network, plugins, windows or clipboard. File access stays for the
    // theme's pictures; the windows' request filter keeps script reads inside
    // the theme folder.
    QWebEngineSettings* page = settings();
    page->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, kind == Kind::Program);
    page->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    page->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
}

void GuardedPage::setProgramFolders(const QString& themeFolder, const QString& pageFolder)
{
    m_themeFolder = themeFolder;
    m_pageFolder = pageFolder;
}

bool GuardedPage::isProgramPage(const QUrl& url) const
{
    return IsProgramPageAddress(url, m_themeFolder, m_pageFolder);
}

bool GuardedPage::showsProgramPage() const
{
    return m_kind == Kind::Program && isProgramPage(url());
}

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // The program's own loads (setHtml's data: address, the page file, the
    // address it opened) are typed; the window chose the page kind for them.
    if (type == NavigationTypeTyped && isMainFrame)
        return m_kind == Kind::Outside || url.scheme() == u"data"_s || isProgramPage(url);
    if (m_kind == Kind::Program) {
        if (isProgramPage(url) || (!isMainFrame && emptyFrame(url)))
            return true;
    } else {
        if (!isMainFrame || type == NavigationTypeRedirect || sameSite(url, this->url()))
            return true;
    }
    if (isMainFrame && type == NavigationTypeLinkClicked && OpensInBrowser(url)) {
        openOutside(url);
        return false;
    }
    WriteLog(u"Page navigation refused: "_s + url.toDisplayString());
    return false;
}

void GuardedPage::newWindow(QWebEngineNewWindowRequest& request)
{
    // Links with a target (the not-found page's searches) open the browser;
    // a page script cannot open it without a click on our own pages.
    const QUrl url = request.requestedUrl();
    if (OpensInBrowser(url) && (request.isUserInitiated() || showsProgramPage()))
        openOutside(url);
    else
        WriteLog(u"Page window refused: "_s + url.toDisplayString());
}

void GuardedPage::openOutside(const QUrl& url)
{
    if (m_openUrl)
        m_openUrl(url);
}

} // namespace mivo
