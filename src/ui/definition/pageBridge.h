#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWebChannel;

namespace mivo {

class GuardedPage;
class TfrmWordDesc;

// The object behind window.external. Page scripts call it through the
// QWebChannel the bridge script connects; it hands every call to the window
// that owns it. Calls arriving while page does not show one of the
// program's own pages are dropped (and logged), whatever sent them.
class TMyExternal : public QObject
{
    Q_OBJECT

public:
    TMyExternal(TfrmWordDesc& window, const GuardedPage& page);
    // For a page of another window (the grammar reader): HideURL goes to the
    // main definition window.
    TMyExternal(QObject* owner, const GuardedPage& page);

    // The grammar reader takes every page command too, after the main
    // definition window, while visible() holds. One reader per program.
    static void setGrammarReceiver(std::function<bool()> visible,
                                   std::function<void(const QString&)> receive);

    // The page command channel.
    Q_INVOKABLE void ShowURL(const QString& progId);
    // Exhaustive search for the current word.
    Q_INVOKABLE void HideURL();

private:
    bool fromProgramPage(const char* method) const;

    TfrmWordDesc* m_window = nullptr;
    const GuardedPage* m_page = nullptr;
};

// The script injected at document creation into the main world of every page:
// qwebchannel.js, then window.external forwarding to the channel object
// "bridge". Calls made before the channel is connected are queued and sent in
// order once it is.
QString PageBridgeScript();

// Injects the bridge script into page and publishes external on channel;
// only a page of the Program kind gets them (see GuardedPage).
void InstallPageBridge(GuardedPage& page, QWebChannel& channel, TMyExternal& external);

} // namespace mivo
