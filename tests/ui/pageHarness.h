#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

// A real browser for page tests: an offscreen QWebEngineView whose pages get
// the program's bridge (`window.external` with ShowURL and HideURL)
// injected at document creation. Every bridge call is recorded, so a test can
// click an element and read the exact command string the page sent.
namespace mivo::test {

class BridgeRecorder : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        QString method;   // "ShowURL" or "HideURL"
        QString argument; // empty for HideURL
    };

    QList<Call> calls() const { return m_calls; }
    // Arguments of the ShowURL calls, in order.
    QStringList shownUrls() const;
    int hideCount() const;
    void clear() { m_calls.clear(); }

    // Called by the injected bridge script.
    Q_INVOKABLE void ShowURL(const QString& command);
    Q_INVOKABLE void HideURL();
    // Not part of the bridge: the harness sends it after an action; calls
    // travel in order, so once it arrives every earlier call has arrived too.
    Q_INVOKABLE void Ping(int serial);

signals:
    void pinged(int serial);

private:
    QList<Call> m_calls;
};

class PageHarness
{
public:
    PageHarness();
    ~PageHarness();
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    // One harness for the whole test process: starting the browser is the
    // slow part. releaseShared() runs before the application object goes.
    static PageHarness& shared();
    static void releaseShared();

    QWebEngineView& view();
    BridgeRecorder& bridge() { return m_bridge; }

    // Loads a document from memory (relative and absolute paths resolve against
    // baseUrl) or from an address, and waits for the load to finish and the
    // bridge to be connected. False when the load failed or never finished.
    bool loadHtml(const QString& html, const QUrl& baseUrl = QUrl());
    bool loadUrl(const QUrl& url);

    // Runs script in the page and returns its result (invalid on timeout).
    QVariant runJavaScript(const QString& script);

    // Waits until every bridge call made so far has been recorded, including
    // those of javascript: links, which the browser runs as a task of their own.
    bool flush();
    // Waits until at least count ShowURL calls are recorded; false when they do
    // not come (the wait is bounded so a broken page cannot hang the run).
    bool waitForShownUrls(qsizetype count);

    // Clicks the first element matching the CSS selector, the way a user's click
    // reaches the page's handlers; then flushes. False when nothing matches.
    bool click(const QString& selector);

    // Selects the first occurrence of word inside the first element matching
    // selector; false when there is none.
    bool selectWord(const QString& selector, const QString& word);
    // Double-clicks the element (dblclick event bubbling to the body), then
    // flushes. With selectWord first: a double click on a selected word.
    bool doubleClick(const QString& selector);
    // A real double click with the mouse (input events to the view) on the
    // middle of the first occurrence of word inside the element: the browser
    // selects the word itself, then the page's handlers run. Input reaches the
    // page asynchronously, so this waits for the ShowURL call the double click
    // makes and is false when none comes.
    bool mouseDoubleClickWord(const QString& selector, const QString& word);
    // The browser's current selection as text.
    QString selectedText();

    // getComputedStyle(element).getPropertyValue(property) of the first match;
    // empty when nothing matches.
    QString computedStyle(const QString& selector, const QString& property);

    // Saves a picture of the view as name + ".png" under screenshotFolder() and
    // returns its path (empty when it could not be written).
    QString saveScreenshot(const QString& name);
    static QString screenshotFolder();

    // The ShowURL commands recorded since the last take; forgets every recorded call.
    QStringList takeShownUrls();

private:
    bool waitForBridge();

    BridgeRecorder m_bridge;
    // Destroyed in reverse order: the view (and its page) before the profile.
    std::unique_ptr<QWebChannel> m_channel;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEngineView> m_view;
    int m_pingSerial = 0;
};

} // namespace mivo::test
