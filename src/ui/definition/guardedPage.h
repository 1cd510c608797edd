#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class QWebEngineNewWindowRequest;

namespace mivo {

// The page of a page window (definition windows, grammar reader). A Program
// page shows only the program's own pages: composed from memory, the page
// file, the theme's files; it alone carries the page bridge. An Outside page
// shows an address the program opened itself (the translation page) and
// never has a bridge. Neither follows a link away: a click on an outside
// address (also one that asks for a new window) opens the user's browser,
// anything else the page itself tries is dropped. An Outside page may still
// move within its own site.
class GuardedPage : public QWebEnginePage
{
    Q_OBJECT

public:
    enum class Kind
    {
        Program,
        Outside
    };
    using UrlOpener = std::function<void(const QUrl&)>;

    GuardedPage(Kind kind, QObject* parent);

    Kind kind() const { return m_kind; }
    // The folders whose files are the program's pages (theme, page file).
    void setProgramFolders(const QString& themeFolder, const QString& pageFolder);
    // Where outside links go; QDesktopServices::openUrl unless set.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // A Program page's document is one of the program's pages (the bridge
    // answers only then); never for an Outside page.
    bool showsProgramPage() const;
    // Whether url is one of the program's pages for this page's folders.
    bool isProgramPage(const QUrl& url) const;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void newWindow(QWebEngineNewWindowRequest& request);
    void openOutside(const QUrl& url);

    Kind m_kind;
    QString m_themeFolder;
    QString m_pageFolder;
    UrlOpener m_openUrl;
};

} // namespace mivo
