// Pages that are not the program's own, served by a real HTTP server on
// 127.0.0.1 or lying outside the program's folders, try every bridge call:
// none of them changes anything (history, learned words, drill program,
// windows). Outside links of the program's pages open the user's browser
// and never load into a page window.

#include "fixtureBuilder.h"
#include "lessonFixture.h"
#include "recordingDialogs.h"

#include "config/settings.h"
#include "platform/helperProcess.h"
#include "store/historiesDatabase.h"
#include "store/learnedWords.h"
#include "store/lookup.h"
#include "store/pravoSettings.h"
#include "store/stores.h"
#include "ui/definition/frmWordDesc.h"
#include "ui/definition/pageBridge.h"
#include "ui/grammar/frmGrammar.h"
#include "ui/main/frmMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "windowTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace mivo;
using mivo::test::runScript;
using mivo::test::waitUntil;

namespace {

// Every bridge call a page could make, with what it reports about itself
// into its title once done.
const QByteArray kAttackPage = R"(<html><head><title>loading</title></head><body><p>trang lạ</p>
<script>
var seen = ['qt=' + typeof qt, 'ShowURL=' + typeof (window.external && window.external.ShowURL),
            'QWebChannel=' + typeof QWebChannel];
var calls = ['mivo_learned|hacked', 'mivo_learned|zebra', 'house^', 'zebra|AVA-', 'zebra|AVA',
             'mivo_pravo|house', 'mivo_edit_pravo|777', 'mivo_sync_pravo', 'mivo_3000|a',
             'mivo_my_voc', 'grammar.html', 'mivo_excel'];
for (var i = 0; i < calls.length; i++) {
  try { window.external.ShowURL(calls[i]); } catch (e) {}
}
try { window.external.HideURL(); } catch (e) {}
try { window.__mivoBridge.ShowURL('mivo_learned|hacked'); } catch (e) {}
document.title = 'done ' + seen.join(' ');
</script></body></html>)";

// A small HTTP server: "/redirect..." answers 302 to "/moved", "/p/..."
// records a spy's request, every other path gets the attack page.
class PageServer
{
public:
    // Drains every pending connection on each signal. Each socket answers on readyRead and deletes
    // itself once disconnected. Because the socket is the context of both connections, its
    // handlers go with it.
    bool listen()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    // Has no trailing slash, because paths such as /p/spy/ or /search are appended to it.
    QString base() const { return u"http://127.0.0.1:"_s + QString::number(m_server.serverPort()); }
    // The request path of each answered request, in arrival order. SetUp clears it so each test
    // sees only its own traffic.
    QStringList paths;

private:
    void answer(QTcpSocket* socket)
    {
        // readyRead can arrive before the whole request line has; returning leaves the data
        // buffered for the next readyRead.
        if (!socket->canReadLine())
            return;
        // A request line such as "GET /redirect HTTP/1.1" splits into three parts, and the path is
        // the second. The headers that follow are read and dropped.
        const QList<QByteArray> request = socket->readLine().split(' ');
        socket->readAll();
        // A line with no second part records an empty path and still gets the page.
        const QString path = request.size() > 1 ? QString::fromUtf8(request[1]) : QString();
        paths << path;
        QByteArray reply;
        // Any path starting with /redirect gets a 302 to /moved. The browser then asks for /moved,
        // which, like every other path (/p/... and /search included), gets the page of bridge
        // calls.
        if (path.startsWith(u"/redirect"_s)) {
            reply = "HTTP/1.1 302 Found\r\nLocation: /moved\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n";
        } else {
            // Content-Length counts the page's bytes, as UTF-8 in the QByteArray, not its
            // characters.
            reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                    "Content-Length: " +
                    QByteArray::number(kAttackPage.size()) + "\r\nConnection: close\r\n\r\n" +
                    kAttackPage;
        }
        socket->write(reply);
        // Closes after the reply; disconnectFromHost first writes out whatever is still pending.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

// Returns the SHA-256 of the bytes, or an empty array when the file cannot be opened. So state()
// records an empty hash while the drill settings file does not exist.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               : QByteArray();
}

class ForeignPagesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        fx = std::make_unique<mivo::test::FixtureBuilder>();
        qputenv("XDG_DATA_HOME", (fx->root() + u"xdg"_s).toUtf8());
        qputenv("MIVO_PROGRAM_DIR", fx->programFolder().toUtf8());
        server = std::make_unique<PageServer>();
        // The server must listen before the dictionaries are built, because the spy entry's link
        // embeds its port.
        ASSERT_TRUE(server->listen());
        fx->writeUserFiles();
        fx->addDictionary({.name = u"AVA"_s,
                           .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s},
                                       {.title = u"horse"_s, .body = u"<p>con ngựa</p>"_s},
                                       {.title = u"spy"_s,
                                        .body = u"<p><a id=\"spy\" href=\""_s + server->base() +
                                                u"/p/spy/\">xem thêm</a> <a id=\"mail\" "
                                                u"href=\"mailto:a@b.c\">thư</a></p>"_s},
                                       {.title = u"zebra"_s, .body = u"<p>ngựa vằn</p>"_s}},
                           .tables = mivo::test::KodauTable | mivo::test::IdiomsTable |
                                     mivo::test::WordFamiliesTable,
                           .built_in = 1,
                           .ord = 1});
        fx->addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
        fx->writeMainStore();
        mivo::test::copyFolder(QStringLiteral(MIVO_THEME_DIR),
                               fx->programFolder() + u"themes/classic"_s);
        mivo::test::writeLesson(DefaultLessonFile(), {{.id = 7, .title = u"cat"_s}});
        mivo::test::writeStandInPravo(fx->programFolder());
        // TranslateUrl and SearchUrl point at the local server, so the translation page and the
        // not-found page's search links stay on this machine.
        fx->writeSetting(u"Settings"_s, u"TranslateUrl"_s, server->base());
        fx->writeSetting(u"Settings"_s, u"SearchUrl"_s, server->base() + u"/search"_s);
        stores = std::make_unique<Stores>();
        ASSERT_TRUE(dialogs.noticed(stores->OpenStores()).ok);
        helper =
            std::make_unique<HelperProcess>(QStringLiteral(MIVO_HELPER_PATH), fx->programFolder());
        form = std::make_unique<TMainForm>(*stores, dialogs);
        form->setHookHelper(helper.get());
        form->show();
        ASSERT_TRUE(waitUntil([] { return !form->FirstShowPending; }));
        const auto record = [](const QUrl& url) { opened << url; };
        form->definitionWindow()->setUrlOpener(record);
        form->translationWindow()->setUrlOpener(record);
        // A lookup in the history, for a page to try to change.
        form->Lookup({.text = u"house"_s});
    }
    static void TearDownTestSuite()
    {
        // The form goes first, before the helper and stores it holds.
        form.reset();
        helper.reset();
        stores.reset();
        server.reset();
        DictionaryList().clear();
        fx.reset();
    }

    void SetUp() override
    {
        fx->activate();
        // opened and server->paths start empty for every test, so checks of them see only this
        // test.
        opened.clear();
        server->paths.clear();
    }

    // What a page could change, read from the stores and files.
    static QStringList state()
    {
        QStringList s;
        s << LearnedTitles(stores->nodes()).join(u',');
        s << stores->histories().QueryValue(
            u"SELECT group_concat(title || ':' || learned, ',') FROM histories"_s);
        s << QString::fromLatin1(fileHash(PravoSettingsFile()).toHex());
        s << QString::number(QFileInfo::exists(fx->programFolder() + u"pravo-args.txt"_s));
        s << form->lastResult().word;
        s << QString::number(form->grammarWindow() && form->grammarWindow()->isVisible());
        return s;
    }

    // Waits for the page of window to report, then for one more answer from
    // that page, so any call it made has arrived too.
    static QString report(TfrmWordDesc* window)
    {
        // The wait's result is not checked. A page that never reports leaves its title, such as
        // loading, for the caller's comparison to show.
        waitUntil([&] {
            return !window->isLoading() && window->browser()->page()->title().startsWith(u"done"_s);
        });
        QWebEnginePage* page = window->browser()->page();
        // A round trip through the page after its script ran, then processEvents, so that calls it
        // queued to the program are handled before state() is read.
        runScript(page, u"1"_s);
        QCoreApplication::processEvents();
        return page->title();
    }

    // The main definition window on screen (the one page commands act in),
    // without a lookup in the history.
    static void showHouse()
    {
        // Shows house with DisplayHTML instead of form->Lookup, so no history row is added and
        // state() stays comparable.
        TNodeRec entry;
        mivo::Lookup(stores->nodes(), u"house"_s, u"AVA"_s, entry);
        TfrmWordDesc* desc = form->definitionWindow();
        desc->DisplayHTML(entry);
        waitUntil([&] { return desc->isVisible() && !desc->isLoading(); });
    }

    static inline std::unique_ptr<mivo::test::FixtureBuilder> fx;
    static inline std::unique_ptr<PageServer> server;
    static inline std::unique_ptr<Stores> stores;
    static inline std::unique_ptr<HelperProcess> helper;
    static inline mivo::test::RecordingDialogs dialogs;
    static inline std::unique_ptr<TMainForm> form;
    static inline QList<QUrl> opened;
};

TEST_F(ForeignPagesTest, NoForeignPageReachesTheBridge)
{
    // Writes a copy of the page under the fixture root but outside the program's folders.
    const QString file = fx->root() + u"elsewhere/attack.html"_s;
    QDir().mkpath(QFileInfo(file).path());
    QFile attack(file);
    ASSERT_TRUE(attack.open(QIODevice::WriteOnly));
    attack.write(kAttackPage);
    attack.close();

    struct Case
    {
        const char* what;
        std::function<TfrmWordDesc*()> show;
    };
    const QList<Case> cases = {
        {"the translation page (TranslateUrl)",
         [] {
             showHouse();
             // A sentence not in the dictionary is translated in the translation window, from
             // TranslateUrl and so from the local server.
             form->TranslateInWindow(u"một câu không có trong từ điển"_s);
             return form->translationWindow();
         }},
        {"an address that redirects",
         [] {
             showHouse();
             TfrmWordDesc* translation = form->translationWindow();
             // The redirect case: /redirect answers with a 302 to /moved, so the page that finally
             // loads comes from an address other than the one asked for.
             translation->setMode(kModeTranslation);
             translation->ShowAddress(QUrl(server->base() + u"/redirect"_s));
             return translation;
         }},
        {"a file outside the program's folders",
         [&file] {
             TfrmWordDesc* desc = form->definitionWindow();
             // kModeWebPage, so the window loads the local file as a web page.
             desc->setMode(kModeWebPage);
             desc->ShowAddress(QUrl::fromLocalFile(file));
             return desc;
         }},
    };
    // Snapshot taken before any foreign page loads; each case compares against it.
    const QStringList before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmWordDesc* window = c.show();
        const QString seen = report(window);
        // All three report undefined: no qt object, no external.ShowURL and no QWebChannel was
        // reachable, so every call in the script threw and was caught.
        EXPECT_EQ(seen, u"done qt=undefined ShowURL=undefined QWebChannel=undefined"_s);
        EXPECT_EQ(state(), before);
        // No call reached the URL openers either.
        EXPECT_TRUE(opened.isEmpty());
        // The handler itself drops a call while the page is not one of ours.
        QSignalSpy commands(form->definitionWindow(), &TfrmWordDesc::pageCommand);
        // Calls ShowURL on the window's TMyExternal object directly, bypassing the page, while a
        // foreign page is still loaded. The spy on the definition window must see no pageCommand.
        QMetaObject::invokeMethod(window->findChild<TMyExternal*>(), "ShowURL",
                                  Q_ARG(QString, u"mivo_learned|hacked"_s));
        EXPECT_TRUE(commands.isEmpty());
        // Closes both windows so the next case starts with none shown.
        window->close();
        form->definitionWindow()->close();
    }
    // /moved in the server's paths shows that the redirect was followed, so the redirect case did
    // test the moved page.
    EXPECT_TRUE(server->paths.contains(u"/moved"_s)) << server->paths.join(u' ').toStdString();
    EXPECT_EQ(state(), before);

    // The same call from the program's own page acts: the checks above see it.
    TfrmWordDesc* desc = form->definitionWindow();
    // Looks horse up through the form, so the definition window shows the program's own page.
    form->Lookup({.text = u"horse"_s});
    ASSERT_TRUE(waitUntil([&] { return desc->isVisible() && !desc->isLoading(); }));
    runScript(desc->browser()->page(), u"external.ShowURL('mivo_learned|horse'); 1"_s);
    // The same kind of call now marks horse as learned, which shows the checks above can see a
    // change. Horse stays learned in the stores afterwards.
    EXPECT_TRUE(waitUntil([] { return LearnedTitles(stores->nodes()).contains(u"horse"_s); }));
}

// A link of an entry to a web page opens the browser; the page stays, and
// nothing of later entries reaches that server.
TEST_F(ForeignPagesTest, OutsideLinksOpenTheBrowserAndThePageStays)
{
    TfrmWordDesc* desc = form->definitionWindow();
    form->Lookup({.text = u"spy"_s});
    ASSERT_TRUE(waitUntil([&] { return desc->isVisible() && !desc->isLoading(); }));
    // The page address before the click, used to show that the click did not navigate.
    const QUrl shown = desc->browser()->page()->url();
    // Clicking the link must reach the recording opener with the link's address, leave the page
    // where it was, and still count it as the program's page.
    runScript(desc->browser()->page(), u"document.getElementById('spy').click(); 1"_s);
    ASSERT_TRUE(waitUntil([] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0], QUrl(server->base() + u"/p/spy/"_s));
    EXPECT_EQ(desc->browser()->page()->url(), shown);
    EXPECT_TRUE(desc->programPage()->showsProgramPage());

    // A later entry must show in full.
    form->Lookup({.text = u"zebra"_s});
    ASSERT_TRUE(waitUntil([&] { return desc->currentEntry().title == u"zebra"_s; }));
    EXPECT_TRUE(waitUntil([&] {
        return runScript(desc->browser()->page(), u"document.body.innerText"_s)
            .toString()
            .contains(u"ngựa vằn"_s);
    }));
    // paths was cleared in SetUp, so an empty list means that neither the clicked link nor either
    // page fetched anything from the server.
    EXPECT_TRUE(server->paths.isEmpty()) << server->paths.join(u' ').toStdString();
}

// The not-found page's search links ask for a new window: the browser opens.
TEST_F(ForeignPagesTest, TheNotFoundPageSearchLinksOpenTheBrowser)
{
    TfrmWordDesc* desc = form->definitionWindow();
    // A word found in no dictionary gives the not-found page.
    form->Lookup({.text = u"qqxyzw"_s});
    ASSERT_TRUE(waitUntil([&] { return desc->isVisible() && !desc->isLoading(); }));
    // A real click: a page script alone may not open windows.
    for (const char* title : {"Tìm với Google", "Tìm với Wikipedia"}) {
        // A point 3 pixels inside the link's top-left corner, taken from getBoundingClientRect in
        // the page's viewport coordinates.
        const QVariantList at =
            runScript(desc->browser()->page(),
                      u"(function () { var r = document.querySelector('a[title=\""_s +
                          QString::fromUtf8(title) +
                          u"\"]').getBoundingClientRect(); return [r.left + 3, r.top + 3]; })()"_s)
                .toList();
        ASSERT_EQ(at.size(), 2);
        // The click goes to focusProxy, the widget that receives the view's input.
        QTest::mouseClick(desc->browser()->focusProxy(), Qt::LeftButton, {},
                          QPoint(at[0].toInt(), at[1].toInt()));
        const qsizetype count = opened.size();
        // Waits for this click's opener call before the next click; the count check after the loop
        // decides the result.
        waitUntil([&] { return opened.size() > count; });
    }
    ASSERT_TRUE(waitUntil([] { return opened.size() == 2; }));
    // SearchUrl is base + /search, and the link appends /search?hl=vi&q=qqxyzw&fp=1&cad=b to it,
    // so the expected address has /search twice.
    EXPECT_EQ(opened[0].toString(), server->base() + u"/search/search?hl=vi&q=qqxyzw&fp=1&cad=b"_s);
    // The second link's address ends with /wiki/ and the word.
    EXPECT_TRUE(opened[1].toString().endsWith(u"/wiki/qqxyzw"_s))
        << opened[1].toString().toStdString();
    // Neither link replaced the not-found page.
    EXPECT_TRUE(desc->programPage()->showsProgramPage());
}

} // namespace
