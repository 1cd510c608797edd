/*
 * Connects page scripts to the program: a script injected at document creation gives
 * window.external two calls, which travel over a QWebChannel to a TMyExternal object. Each call
 * first checks that the sending page is the one its window shows and that this page shows a
 * program page. ShowURL then goes to the main definition window and, while it is visible, to the
 * grammar reader registered through the shared static hooks. Nothing answers until
 * InstallPageBridge has run on a Program page with its channel; Outside pages get neither the
 * script nor the object.
 */
#include "ui/definition/pageBridge.h"

#include "config/log.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/guardedPage.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Function-local statics shared by every bridge object, so a single registration serves the pages
// of all windows; both stay empty until setGrammarReceiver runs.
std::function<bool()>& grammarVisible()
{
    static std::function<bool()> visible;
    return visible;
}

std::function<void(const QString&)>& grammarReceive()
{
    static std::function<void(const QString&)> receive;
    return receive;
}

} // namespace

// Bound to a window, calls are checked against whichever page that window's view holds at the time
// of the call.
TMyExternal::TMyExternal(TfrmWordDesc& window, const GuardedPage& page)
    : QObject(&window), m_window(&window), m_page(&page)
{
}

// Without a window m_window stays null: fromProgramPage then checks only the page itself, and
// HideURL has no window of its own to fall back on.
TMyExternal::TMyExternal(QObject* owner, const GuardedPage& page) : QObject(owner), m_page(&page) {}

bool TMyExternal::fromProgramPage(const char* method) const
{
    // The window may show an outside page meanwhile: its own page must be on.
    const bool shown = !m_window || m_window->browser()->page() == m_page;
    if (shown && m_page->showsProgramPage())
        return true;
    WriteLog(u"Page bridge: "_s + QLatin1StringView(method) + u" from "_s +
             m_page->url().toDisplayString() + u" dropped"_s);
    return false;
}

void TMyExternal::setGrammarReceiver(std::function<bool()> visible,
                                     std::function<void(const QString&)> receive)
{
    grammarVisible() = std::move(visible);
    grammarReceive() = std::move(receive);
}

// One command reaches both receivers in turn, the main window first and then the grammar reader.
void TMyExternal::ShowURL(const QString& progId)
{
    if (!fromProgramPage("ShowURL"))
        return;
    // Commands from any page go to the main definition window, and only while
    // it is on screen; then to the grammar reader while that is.
    TfrmWordDesc* main = TfrmWordDesc::mainWindow();
    if (main && main->isVisible())
        main->Document_OnMouseClick(progId);
    // visible() is called only once both hooks are set, so an unregistered reader is skipped
    // without a call.
    if (grammarVisible() && grammarReceive() && grammarVisible()())
        grammarReceive()(progId);
}

void TMyExternal::HideURL()
{
    if (!fromProgramPage("HideURL"))
        return;
    // The main window takes HideURL when it exists; the owning window takes it only when there is
    // no main window.
    if (TfrmWordDesc* main = TfrmWordDesc::mainWindow())
        main->HideURL();
    else if (m_window)
        m_window->HideURL();
}

// When the resource cannot be opened the channel source stays empty, QWebChannel is then undefined
// and the wrapper returns at once, leaving window.external unset.
QString PageBridgeScript()
{
    QFile channelJs(u":/qtwebchannel/qwebchannel.js"_s);
    QString channelSource;
    if (channelJs.open(QIODevice::ReadOnly))
        channelSource = QString::fromUtf8(channelJs.readAll());
    return channelSource +
           u"\n(function () {"
           u" if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined') return;"
           u" var queue = []; var bridge = null;"
           u" function send(method, args) {"
           u"  if (bridge) bridge[method].apply(bridge, args); else queue.push([method, args]); }"
           u" window.external = {"
           u"  ShowURL: function (s) { send('ShowURL', [String(s)]); },"
           u"  HideURL: function () { send('HideURL', []); } };"
           u" new QWebChannel(qt.webChannelTransport, function (channel) {"
           u"  bridge = channel.objects.bridge;"
           u"  for (var i = 0; i < queue.length; i++)"
           u"   bridge[queue[i][0]].apply(bridge, queue[i][1]);"
           u"  queue = []; window.__mivoBridge = bridge; });"
           u"})();"_s;
}

void InstallPageBridge(GuardedPage& page, QWebChannel& channel, TMyExternal& external)
{
    // Outside pages leave here with nothing installed: no script, no published object.
    if (page.kind() != GuardedPage::Kind::Program)
        return;
    QWebEngineScript script;
    script.setName(u"mivo-bridge"_s);
    // Injection at document creation defines window.external before any script of the page runs;
    // sub-frames get nothing.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(PageBridgeScript());
    page.scripts().insert(script);

    // The name must match channel.objects.bridge in the injected script.
    channel.registerObject(u"bridge"_s, &external);
    page.setWebChannel(&channel, QWebEngineScript::MainWorld);
}

} // namespace mivo
