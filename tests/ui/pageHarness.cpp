/*
 * Drives a real web view for UI tests: one page gets the bridge script injected at document
 * creation and a web channel exposing a recorder that logs each ShowURL and HideURL call the page
 * makes. Each helper runs JavaScript and spins short nested event loops until the answer arrives
 * or the wait limit passes, so calls look synchronous to the test. Interactions end with flush, a
 * ping round trip through the page that shows earlier queued page work has reached the recorder.
 * One lazily built shared harness is reused across tests until releaseShared destroys it.
 */
#include "pageHarness.h"

#include "ui/definition/pageBridge.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <functional>

using namespace Qt::StringLiterals;

namespace mivo::test {

namespace {

// Bounds every wait so that a page that never answers fails the test instead
// of hanging the run; no test result depends on how long anything takes.
constexpr int kWaitLimitMs = 30000;

// Checks done first, so an already-true condition returns at once. Otherwise it runs a fresh event
// loop for 5 ms between checks so signals, script callbacks and page input are delivered
// meanwhile. It returns false once kWaitLimitMs has passed without done becoming true.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(kWaitLimitMs))
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Quotes text as a single-quoted JavaScript literal by putting a backslash before backslashes and
// single quotes and turning newlines into \n; for example it's becomes 'it\'s'. Other characters
// pass through unchanged.
QString jsString(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'\'')
            out += u'\\';
        if (c == u'\n')
            out += u"\\n"_s;
        else
            out += c;
    }
    return u'\'' + out + u'\'';
}

// The function-local static gives shared and releaseShared the same pointer; it starts empty.
std::unique_ptr<PageHarness>& sharedHarness()
{
    static std::unique_ptr<PageHarness> harness;
    return harness;
}

} // namespace

// Returns the argument of each recorded ShowURL call in arrival order; HideURL entries are
// skipped.
QStringList BridgeRecorder::shownUrls() const
{
    QStringList urls;
    for (const Call& call : m_calls) {
        if (call.method == u"ShowURL"_s)
            urls << call.argument;
    }
    return urls;
}

int BridgeRecorder::hideCount() const
{
    int count = 0;
    for (const Call& call : m_calls)
        count += call.method == u"HideURL"_s ? 1 : 0;
    return count;
}

// ShowURL and HideURL are called from the page through the web channel and only append to m_calls,
// which takeShownUrls empties.
void BridgeRecorder::ShowURL(const QString& command)
{
    m_calls.append({u"ShowURL"_s, command});
}

void BridgeRecorder::HideURL()
{
    m_calls.append({u"HideURL"_s, QString()});
}

// Ping only re-emits the serial; flush listens for it to learn that the page's queued tasks have
// run.
void BridgeRecorder::Ping(int serial)
{
    emit pinged(serial);
}

// The bridge script is inserted before any load, so it runs in the main world of each top-level
// document the page loads but not in subframes. Registering m_bridge as "bridge" is what lets the
// page reach the recorder.
PageHarness::PageHarness()
    : m_channel(std::make_unique<QWebChannel>()),
      m_profile(std::make_unique<QWebEngineProfile>()), // off the record: nothing on disk
      m_view(std::make_unique<QWebEngineView>())
{
    auto* page = new QWebEnginePage(m_profile.get(), m_view.get());
    m_view->setPage(page);

    QWebEngineScript script;
    script.setName(u"mivo-bridge"_s);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(PageBridgeScript());
    page->scripts().insert(script);

    m_channel->registerObject(u"bridge"_s, &m_bridge);
    page->setWebChannel(m_channel.get());

    // The view is shown so that it gets a real size for layout and screenshots and can receive
    // mouse events.
    m_view->resize(900, 700);
    m_view->show();
}

PageHarness::~PageHarness() = default;

PageHarness& PageHarness::shared()
{
    auto& harness = sharedHarness();
    if (!harness)
        harness = std::make_unique<PageHarness>();
    return *harness;
}

void PageHarness::releaseShared()
{
    sharedHarness().reset();
}

QWebEngineView& PageHarness::view()
{
    return *m_view;
}

// The loadFinished handler is connected before setHtml so an early finish is not missed, and it is
// removed afterwards because it captures locals. The result is true only if the load finished in
// time, succeeded and the injected bridge became visible.
bool PageHarness::loadHtml(const QString& html, const QUrl& baseUrl)
{
    bool finished = false;
    bool ok = false;
    const auto connection =
        QObject::connect(m_view.get(), &QWebEngineView::loadFinished, [&](bool success) {
            finished = true;
            ok = success;
        });
    m_view->setHtml(html, baseUrl);
    const bool arrived = waitUntil([&] { return finished; });
    QObject::disconnect(connection);
    return arrived && ok && waitForBridge();
}

// Same sequence as loadHtml, but it navigates to url.
bool PageHarness::loadUrl(const QUrl& url)
{
    bool finished = false;
    bool ok = false;
    const auto connection =
        QObject::connect(m_view.get(), &QWebEngineView::loadFinished, [&](bool success) {
            finished = true;
            ok = success;
        });
    m_view->load(url);
    const bool arrived = waitUntil([&] { return finished; });
    QObject::disconnect(connection);
    return arrived && ok && waitForBridge();
}

bool PageHarness::waitForBridge()
{
    // Each probe is itself a waited script run, and the probe repeats until window.__mivoBridge is
    // truthy.
    return waitUntil([&] { return runJavaScript(u"!!window.__mivoBridge"_s).toBool(); });
}

QVariant PageHarness::runJavaScript(const QString& script)
{
    // The page may be replaced while waiting; a shared flag outlives this call.
    auto result = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    // If no callback arrives within the limit, the call returns an invalid QVariant, which reads
    // as false or empty.
    m_view->page()->runJavaScript(script, QWebEngineScript::MainWorld,
                                  [result](const QVariant& value) {
                                      result->first = true;
                                      result->second = value;
                                  });
    if (!waitUntil([&] { return result->first; }))
        return QVariant();
    return result->second;
}

bool PageHarness::flush()
{
    // Each flush uses a new serial, so a late ping from an earlier flush (say serial 1) cannot
    // satisfy this one (serial 2).
    const int serial = ++m_pingSerial;
    bool arrived = false;
    const auto connection = QObject::connect(&m_bridge, &BridgeRecorder::pinged, [&](int s) {
        if (s == serial)
            arrived = true;
    });
    // Two task hops: a javascript: link activated by the click runs in a task
    // queued before these.
    runJavaScript(u"setTimeout(function () { setTimeout(function () {"
                  u" window.__mivoBridge.Ping("_s +
                  QString::number(serial) + u"); }, 0); }, 0); true"_s);
    const bool ok = waitUntil([&] { return arrived; });
    QObject::disconnect(connection);
    return ok;
}

bool PageHarness::waitForShownUrls(qsizetype count)
{
    // The count is compared with the total recorded so far, so callers wanting new entries pass
    // the previous size plus the number expected.
    return waitUntil([&] { return m_bridge.shownUrls().size() >= count; });
}

bool PageHarness::click(const QString& selector)
{
    // Gives false when no element matches. Otherwise the element is clicked through the DOM, and
    // the flush that follows makes sure any bridge calls the click caused are recorded before this
    // returns.
    const bool found =
        runJavaScript(u"(function () { var e = document.querySelector("_s + jsString(selector) +
                      u"); if (!e) return false; e.click(); return true; })()"_s)
            .toBool();
    return found && flush();
}

// Selects the first occurrence of word that lies within a single text node under the first match
// of selector. A word split across nodes is not found.
bool PageHarness::selectWord(const QString& selector, const QString& word)
{
    // document.getSelection: pages define a getSelection function of their own.
    return runJavaScript(
               u"(function (sel, word) { var root = document.querySelector(sel); if (!root) "
               u"return false; var w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, "
               u"null); while (w.nextNode()) { var n = w.currentNode; var at = "
               u"n.data.indexOf(word); if (at < 0) continue; var r = document.createRange(); "
               u"r.setStart(n, at); r.setEnd(n, at + word.length); var s = "
               u"document.getSelection(); s.removeAllRanges(); s.addRange(r); return true; } "
               u"return false; })("_s +
               jsString(selector) + u", "_s + jsString(word) + u")"_s)
        .toBool();
}

bool PageHarness::doubleClick(const QString& selector)
{
    // The dblclick is dispatched with bubbles set, so handlers on ancestors of the element also
    // receive it.
    const bool found =
        runJavaScript(u"(function () { var e = document.querySelector("_s + jsString(selector) +
                      u"); if (!e) return false; e.dispatchEvent(new MouseEvent('dblclick', "
                      u"{bubbles: true, cancelable: true, view: window, detail: 2})); return "
                      u"true; })()"_s)
            .toBool();
    return found && flush();
}

bool PageHarness::mouseDoubleClickWord(const QString& selector, const QString& word)
{
    // The centre of the word comes from its range's bounding rectangle, in viewport coordinates,
    // or an empty list if it is absent.
    const QVariantList centre =
        runJavaScript(
            u"(function (sel, word) { var root = document.querySelector(sel); if (!root) "
            u"return []; var w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, null); "
            u"while (w.nextNode()) { var n = w.currentNode; var at = n.data.indexOf(word); "
            u"if (at < 0) continue; var r = document.createRange(); r.setStart(n, at); "
            u"r.setEnd(n, at + word.length); var b = r.getBoundingClientRect(); "
            u"return [b.left + b.width / 2, b.top + b.height / 2]; } return []; })("_s +
            jsString(selector) + u", "_s + jsString(word) + u")"_s)
            .toList();
    // Events go to the view's focus proxy, the child widget that takes its input, rather than to
    // the view itself.
    QWidget* target = m_view->focusProxy();
    if (centre.size() != 2 || !target)
        return false;
    // Success requires at least one ShowURL beyond those recorded before the clicks.
    const qsizetype before = m_bridge.shownUrls().size();
    const QPointF local(centre[0].toDouble(), centre[1].toDouble());
    const QPointF global = target->mapToGlobal(local);
    // The browser counts clicks from the event times, as for real input.
    static quint64 clock = 1000000;
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        clock += 20;
        event.setTimestamp(clock);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // No MouseButtonDblClick: the browser would take it for a third press.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Input reaches the page asynchronously, after any script run from here:
    // wait for the command itself.
    return waitForShownUrls(before + 1) && flush();
}

QString PageHarness::selectedText()
{
    return runJavaScript(u"document.getSelection().toString()"_s).toString();
}

QString PageHarness::computedStyle(const QString& selector, const QString& property)
{
    return runJavaScript(u"(function () { var e = document.querySelector("_s + jsString(selector) +
                         u"); return e ? getComputedStyle(e).getPropertyValue("_s +
                         jsString(property) + u") : ''; })()"_s)
        .toString();
}

QString PageHarness::screenshotFolder()
{
    // The folder comes from the compile-time macro MIVO_UI_SCREENSHOT_DIR.
    return QStringLiteral(MIVO_UI_SCREENSHOT_DIR);
}

// Returns the saved file path, or an empty string if the folder cannot be made or the grab fails
// to save. A repeated name writes to the same path.
QString PageHarness::saveScreenshot(const QString& name)
{
    if (!QDir().mkpath(screenshotFolder()))
        return QString();
    const QString path = screenshotFolder() + u"/"_s + name + u".png"_s;
    return m_view->grab().save(path) ? path : QString();
}

// Returns the URLs shown since the last clear, then empties the recorder, including its HideURL
// entries.
QStringList PageHarness::takeShownUrls()
{
    const QStringList urls = m_bridge.shownUrls();
    m_bridge.clear();
    return urls;
}

} // namespace mivo::test
