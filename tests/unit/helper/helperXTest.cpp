// mivh on a private Xvfb server, driven with real key and button events from
// xdotool, delivering to a local socket listener that stands in for mivo.
// Arguments: the mivh and selectionOwner executables.

#include "captionListener.h"
#include "config/programFolder.h"
#include "xServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <optional>
#include <ostream>

using namespace mivo;
using mivo::test::CaptionListener;
using mivo::test::XServer;
using namespace Qt::StringLiterals;

// gtest looks up this overload for QString values, so failed EXPECT_EQ messages show the text in
// quotes rather than the object's raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Paths of the mivh and selectionOwner executables. main sets them from its two arguments before
// any test runs.
QString g_mivh;
QString g_owner;

// Runs the event loop for a while (the listener keeps accepting meanwhile).
void pause(int ms)
{
    // Each processEvents call blocks for at most 20 ms, so the deadline is checked often while the
    // listener's socket events still get handled.
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// One program folder with its Mivo.ini, one mivh, one owner of the selection.
class HelperXTest : public ::testing::Test
{
protected:
    // One Xvfb serves the whole suite. If it fails to start, the assertion fails the suite setup
    // and every test reports it.
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<XServer>();
        ASSERT_TRUE(s_server->start()) << "Xvfb did not start";
    }
    static void TearDownTestSuite() { s_server.reset(); }

    // Each test gets a fresh temporary folder. DISPLAY points every child process at the private
    // server, and MIVO_PROGRAM_DIR gives mivh the folder that also holds Mivo.ini and
    // clipboard.txt.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        SetProgramFolder(m_folder.path());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"DISPLAY"_s, s_server->display());
        m_environment.insert(u"MIVO_PROGRAM_DIR"_s, m_folder.path());
    }

    // SIGTERM ends mivh cleanly, as the main program's restart does.
    void TearDown() override
    {
        // This runs only when mivh is still running. StartsWhileKeysArrive ends mivh itself, so
        // its checks are skipped here. A clean exit after SIGTERM must be a normal exit with code
        // 0.
        if (m_mivh.state() != QProcess::NotRunning) {
            m_mivh.terminate();
            EXPECT_TRUE(m_mivh.waitForFinished(5000));
            EXPECT_EQ(m_mivh.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(m_mivh.exitCode(), 0);
        }
        m_owner.terminate();
        m_owner.waitForFinished(5000);
        // If Xvfb died, the failures of this test would say nothing about mivh, so that case is
        // reported here.
        EXPECT_TRUE(s_server->running()) << "Xvfb ended during the test";
        SetProgramFolder(QString());
    }

    // WriteOnly truncates, so each call replaces the whole file. QFile closes when it goes out of
    // scope, so the file is complete before mivh is started.
    void writeSettings(const QString& preferences)
    {
        QFile ini(m_folder.filePath(u"Mivo.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Preferences]\r\n" + preferences.toUtf8());
    }

    // This polls for up to 10 s and stops early if the owner exits. The owner prints "ready" only
    // after it holds what it was asked to own. Without that line, readLine is empty and the
    // assertion fails.
    void startOwner(const QStringList& arguments)
    {
        m_owner.setProcessEnvironment(m_environment);
        m_owner.start(g_owner, arguments);
        const QDeadlineTimer deadline(10000);
        while (!m_owner.canReadLine() && !deadline.hasExpired() &&
               m_owner.state() != QProcess::NotRunning)
            m_owner.waitForReadyRead(100);
        ASSERT_EQ(m_owner.readLine().trimmed(), "ready") << "the selection owner did not start";
    }

    // stdout stays with QProcess and stderr goes to the test's stderr. waitForStarted only proves
    // the process runs; expectAlive proves mivh records.
    void startHelper()
    {
        m_mivh.setProcessEnvironment(m_environment);
        m_mivh.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mivh.start(g_mivh, {});
        ASSERT_TRUE(m_mivh.waitForStarted(5000));
    }

    // Blocks until xdotool has sent every event. On a non-zero exit, xdotool's stderr is shown.
    void xdotool(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(u"xdotool"_s, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    // F10 shows the input box (MivoToggle 4): pressed until it arrives, it
    // proves mivh records; pressed after a case, that it still does.
    void expectAlive(CaptionListener& listener, int tries)
    {
        // Each try waits up to 1 s for a line. With 10 tries, mivh has about 10 s to start
        // recording before the test fails.
        for (int i = 0; i < tries; ++i) {
            xdotool({u"key"_s, u"F10"_s});
            const QStringList lines = listener.take(1, 1000);
            if (!lines.isEmpty()) {
                EXPECT_EQ(lines, QStringList{u"ShowInput"_s});
                return;
            }
        }
        FAIL() << "mivh never answered F10; mivh state " << m_mivh.state() << ", exit code "
               << m_mivh.exitCode();
    }

    // The file is deleted after reading so the next gesture starts without it. std::nullopt means
    // the file did not exist.
    std::optional<QString> takeExchangeFile()
    {
        QFile file(m_folder.filePath(u"clipboard.txt"_s));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QString text = QString::fromUtf8(file.readAll());
        file.remove();
        return text;
    }

    static std::unique_ptr<XServer> s_server;
    QTemporaryDir m_folder;
    QProcessEnvironment m_environment;
    QProcess m_owner;
    QProcess m_mivh;
};

std::unique_ptr<XServer> HelperXTest::s_server;

// Two Ctrl presses, each held 80 ms, with 150 ms between the release and the next press.
const QStringList kCtrlTwice = {u"keydown"_s, u"ctrl"_s,  u"sleep"_s, u"0.08"_s,    u"keyup"_s,
                                u"ctrl"_s,    u"sleep"_s, u"0.15"_s,  u"keydown"_s, u"ctrl"_s,
                                u"sleep"_s,   u"0.08"_s,  u"keyup"_s, u"ctrl"_s};
// The pointer moves to 700,500, outside the owner's window, which spans 0,0 to 400,300. The right
// click therefore lands on the root window and claims nothing.
const QStringList kCtrlRightClick = {u"mousemove"_s, u"700"_s, u"500"_s,   u"keydown"_s, u"ctrl"_s,
                                     u"click"_s,     u"3"_s,   u"keyup"_s, u"ctrl"_s};

// Presses button 1 at the first point, moves to the second and releases. The 100 ms sleeps keep
// press, motion and release as separate events.
QStringList drag(int x1, int y1, int x2, int y2)
{
    return {u"mousemove"_s,
            QString::number(x1),
            QString::number(y1),
            u"mousedown"_s,
            u"1"_s,
            u"sleep"_s,
            u"0.1"_s,
            u"mousemove"_s,
            QString::number(x2),
            QString::number(y2),
            u"sleep"_s,
            u"0.1"_s,
            u"mouseup"_s,
            u"1"_s};
}

// Two left clicks 120 ms apart at the given point.
QStringList doubleClickAt(int x, int y)
{
    return {u"mousemove"_s, QString::number(x), QString::number(y), u"click"_s, u"--repeat"_s,
            u"2"_s,         u"--delay"_s,       u"120"_s,           u"1"_s};
}

struct Row
{
    const char* gesture;
    QStringList xdotool;
    QString caption; // empty: nothing may arrive within a second
    QString text;    // what clipboard.txt must hold afterwards; empty: no file
};

// Every gesture on; the owner's window (0,0 to 400,300) claims PRIMARY with
// "selected words" at each release, the root window around it never does.
TEST_F(HelperXTest, GesturesSendTheirCommandsWithTheSelection)
{
    // F10 is the MivoToggle 4 key used by expectAlive. With MiniTranslateToggle=5, Ctrl+` is
    // expected to send "Mini" in the rows below.
    writeSettings(u"DoubleCtrlEnabled=-1\r\nCtrlRightMouseEnabled=-1\r\nDoubleClickEnabled=-1\r\n"
                  u"GoogleTranslateEnabled=-1\r\nMivoToggle=4\r\nMiniTranslateToggle=5\r\n"_s);
    CaptionListener listener;
    ASSERT_TRUE(listener.listen());
    // The first owner claims PRIMARY with "houses". The window process below claims it only when a
    // button is released inside it, so "houses" stays the selection until the "drag in the text"
    // row.
    startOwner({u"--primary"_s, u"houses"_s});
    QProcess window;
    window.setProcessEnvironment(m_environment);
    window.start(g_owner, {u"--window"_s, u"selected words"_s});
    // The window prints "ready" only once it is exposed, so clicks at 0..400, 0..300 reach it.
    ASSERT_TRUE(window.waitForReadyRead(10000));
    startHelper();
    expectAlive(listener, 10);

    // The order matters: rows before "drag in the text" expect "houses", and rows after it expect
    // "selected words". Moving a row across that point changes its expected text.
    const std::vector<Row> rows = {
        {"Ctrl twice", kCtrlTwice, u"Quick"_s, u"houses"_s},
        {"Ctrl + right click", kCtrlRightClick, u"Quick"_s, u"houses"_s},
        {"Ctrl+`", {u"key"_s, u"ctrl+grave"_s}, u"Mini"_s, u"houses"_s},
        {"F10", {u"key"_s, u"F10"_s}, u"ShowInput"_s, {}},
        // PRIMARY was claimed long before: moving a window is no selection.
        {"drag outside the text", drag(600, 500, 700, 520), {}, {}},
        {"double click outside the text", doubleClickAt(600, 500), {}, {}},
        {"drag in the text", drag(50, 50, 150, 60), u"Select"_s, u"selected words"_s},
        {"double click in the text", doubleClickAt(200, 200), u"Quick"_s, u"selected words"_s},
        {"Ctrl twice after the selection", kCtrlTwice, u"Quick"_s, u"selected words"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gesture);
        xdotool(row.xdotool);
        // With no expected caption, the listener waits 1 s and must stay silent. Otherwise it
        // allows 3 s for one line.
        const QStringList lines = listener.take(1, row.caption.isEmpty() ? 1000 : 3000);
        EXPECT_EQ(lines, row.caption.isEmpty() ? QStringList{} : QStringList{row.caption});
        EXPECT_EQ(takeExchangeFile(),
                  row.text.isEmpty() ? std::nullopt : std::optional<QString>(row.text));
    }
    // Proves mivh still records after every row.
    expectAlive(listener, 1);
    window.terminate();
    window.waitForFinished(5000);
}

// Gestures switched off in Mivo.ini send nothing; the helper keeps recording.
TEST_F(HelperXTest, GesturesSwitchedOffSendNothing)
{
    // Both Ctrl gestures are off. MiniTranslateToggle=0 leaves Ctrl+` without a command.
    writeSettings(u"DoubleCtrlEnabled=0\r\nCtrlRightMouseEnabled=0\r\nMivoToggle=4\r\n"
                  u"MiniTranslateToggle=0\r\n"_s);
    CaptionListener listener;
    ASSERT_TRUE(listener.listen());
    startOwner({u"--primary"_s, u"houses"_s});
    startHelper();
    expectAlive(listener, 10);
    for (const QStringList& gesture :
         {kCtrlTwice, kCtrlRightClick, QStringList{u"key"_s, u"ctrl+grave"_s}}) {
        xdotool(gesture);
        EXPECT_EQ(listener.take(1, 1000), QStringList{}) << gesture.join(u' ').toStdString();
    }
    // This is checked once, after all three gestures, since nothing removes the file between them.
    EXPECT_EQ(takeExchangeFile(), std::nullopt);
    expectAlive(listener, 1);
}

// Text copied with Ctrl+C only: Ctrl twice falls back to CLIPBOARD.
TEST_F(HelperXTest, CtrlTwiceFallsBackToTheClipboard)
{
    // Only MivoToggle is set, so Ctrl twice relies on its default of on. PRIMARY has no owner
    // here, so the text must come from CLIPBOARD.
    writeSettings(u"MivoToggle=4\r\n"_s);
    CaptionListener listener;
    ASSERT_TRUE(listener.listen());
    startOwner({u"--clipboard"_s, u"copied text"_s});
    startHelper();
    expectAlive(listener, 10);
    xdotool(kCtrlTwice);
    EXPECT_EQ(listener.take(1, 3000), QStringList{u"Quick"_s});
    EXPECT_EQ(takeExchangeFile(), std::optional<QString>(u"copied text"_s));
}

// A selection past 1 MiB arrives cut there, not inside a character.
TEST_F(HelperXTest, LongSelectionIsCutAtOneMebibyte)
{
    writeSettings(u"MivoToggle=4\r\n"_s);
    // One ASCII byte, then two-byte characters: the cut falls inside one.
    const QString longText = u'a' + QString(600000, QChar(0xe4));
    QFile source(m_folder.filePath(u"long.txt"_s));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(longText.toUtf8());
    source.close();
    CaptionListener listener;
    ASSERT_TRUE(listener.listen());
    // The leading '@' makes the owner read the text from this file.
    startOwner({u"--primary"_s, u'@' + source.fileName()});
    startHelper();
    expectAlive(listener, 10);
    xdotool(kCtrlTwice);
    EXPECT_EQ(listener.take(1, 3000), QStringList{u"Quick"_s});
    const std::optional<QString> captured = takeExchangeFile();
    ASSERT_TRUE(captured.has_value());
    // The two-byte characters occupy bytes 1+2k and 2+2k. A cut at 1048576 bytes would leave half
    // of one, so that byte is dropped: 1 + 2 × 524287 = 1048575 = 1024 × 1024 − 1.
    EXPECT_EQ(captured->toUtf8().size(), 1024 * 1024 - 1);
    // What arrives must be an unchanged prefix of the selection.
    EXPECT_TRUE(longText.startsWith(*captured));
}

// An owner that never answers costs half a second, nothing is sent, and the
// helper goes on.
TEST_F(HelperXTest, SilentSelectionOwnerDoesNotHang)
{
    // With --mute, the owner holds PRIMARY through a connection whose events are never read, so
    // every conversion request goes unanswered.
    writeSettings(u"MivoToggle=4\r\n"_s);
    CaptionListener listener;
    ASSERT_TRUE(listener.listen());
    startOwner({u"--mute"_s});
    startHelper();
    expectAlive(listener, 10);
    xdotool(kCtrlTwice);
    // Nothing may arrive within 1.5 s, and expectAlive below shows mivh still answers afterwards.
    EXPECT_EQ(listener.take(1, 1500), QStringList{});
    EXPECT_EQ(takeExchangeFile(), std::nullopt);
    expectAlive(listener, 1);
}

// Keys typed while mivh starts must not leave it deaf (F9 does nothing here).
TEST_F(HelperXTest, StartsWhileKeysArrive)
{
    writeSettings(u"MivoToggle=4\r\n"_s);
    CaptionListener listener;
    ASSERT_TRUE(listener.listen());
    // 120 F9 presses 3 ms apart, which keeps the server busy with key events while mivh starts.
    QStringList flood = {u"key"_s, u"--delay"_s, u"3"_s};
    for (int i = 0; i < 120; ++i)
        flood << u"F9"_s;
    // mivh starts 50, 90 and 130 ms into the flood, so each round overlaps its startup with the
    // keys at a different point.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess typing;
        typing.setProcessEnvironment(m_environment);
        typing.start(u"xdotool"_s, flood);
        ASSERT_TRUE(typing.waitForStarted(5000));
        pause(50 + 40 * round);
        startHelper();
        ASSERT_TRUE(typing.waitForFinished(10000));
        expectAlive(listener, 2);
        // Ends mivh each round. After the last round, TearDown finds it not running and skips its
        // own exit checks.
        m_mivh.terminate();
        ASSERT_TRUE(m_mivh.waitForFinished(5000));
    }
}

// With mivo not running a gesture leaves no clipboard.txt behind, and the
// helper serves mivo once it listens.
TEST_F(HelperXTest, NothingHappensWhileTheMainProgramIsAway)
{
    writeSettings(u"MivoToggle=4\r\n"_s);
    startOwner({u"--primary"_s, u"houses"_s});
    startHelper();
    // With no listener, expectAlive cannot show mivh is ready, so a fixed second is given before
    // and after the gesture.
    pause(1000);
    xdotool(kCtrlTwice);
    pause(1000);
    EXPECT_EQ(m_mivh.state(), QProcess::Running);
    EXPECT_EQ(takeExchangeFile(), std::nullopt);
    // The listener appears only now. F10 must still reach it, so mivh connects to a listener that
    // starts after it.
    CaptionListener listener;
    ASSERT_TRUE(listener.listen());
    expectAlive(listener, 5);
}

// mivh exits with its documented codes when it cannot watch the display.
TEST_F(HelperXTest, WithoutDisplayOrRecordItExplainsAndExits)
{
    // Xvfb's -extension RECORD option disables that extension on this second server.
    XServer noRecord;
    ASSERT_TRUE(noRecord.start({u"-extension"_s, u"RECORD"_s}));
    const struct
    {
        std::optional<QString> display;
        int exitCode;
    } cases[] = {{std::nullopt, 3}, {u":4999"_s, 3}, {noRecord.display(), 4}};
    for (const auto& c : cases) {
        QProcessEnvironment environment = m_environment;
        if (c.display)
            environment.insert(u"DISPLAY"_s, *c.display);
        else
            environment.remove(u"DISPLAY"_s);
        QProcess mivh;
        mivh.setProcessEnvironment(environment);
        mivh.start(g_mivh, {});
        ASSERT_TRUE(mivh.waitForFinished(10000));
        EXPECT_EQ(mivh.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mivh.exitCode(), c.exitCode) << c.display.value_or(u"(unset)"_s).toStdString();
        const QString message = QString::fromUtf8(mivh.readAllStandardError());
        // Every case must print the same explanatory sentence on stderr.
        EXPECT_TRUE(message.contains(u"tra từ gõ trong ô nhập vẫn dùng bình thường"_s))
            << message.toStdString();
    }
}

// -k -a -e -h start pravo of the program folder, there, with that argument.
TEST_F(HelperXTest, DrillSwitchesStartPravo)
{
    // Returns mivh's exit code and, when asked, its stderr. The result of waitForFinished is not
    // checked.
    const auto run = [this](const QStringList& arguments, QString* error = nullptr) {
        QProcess mivh;
        mivh.setProcessEnvironment(m_environment);
        mivh.start(g_mivh, arguments);
        mivh.waitForFinished(10000);
        if (error)
            *error = QString::fromUtf8(mivh.readAllStandardError());
        return mivh.exitCode();
    };
    QString error;
    // No pravo exists in the folder yet, so -a exits with 1 and prints that message. -x is
    // rejected with 2.
    EXPECT_EQ(run({u"-a"_s}, &error), 1);
    EXPECT_TRUE(error.contains(u"Máy bạn chưa có Pravo!"_s)) << error.toStdString();
    EXPECT_EQ(run({u"-x"_s}), 2);

    QFile pravo(m_folder.filePath(u"pravo"_s));
    ASSERT_TRUE(pravo.open(QIODevice::WriteOnly));
    // The script writes its working directory and arguments to a temporary file, then renames it.
    // The polling loop below therefore sees either no file or the whole content.
    pravo.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > pravo-args.tmp\n"
                "mv pravo-args.tmp pravo-args.txt\n");
    pravo.close();
    // Without the owner execute bit, the script could not be started.
    pravo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    for (const QString& option : {u"-k"_s, u"-a"_s, u"-e"_s, u"-h"_s}) {
        QFile record(m_folder.filePath(u"pravo-args.txt"_s));
        // Removed first so the record found below comes from this option's run.
        record.remove();
        EXPECT_EQ(run({option}), 0);
        const QDeadlineTimer deadline(5000);
        // mivh may exit before pravo has written, so this waits up to 5 s for the file.
        while (!record.exists() && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << option.toStdString();
        // The folder is resolved through symlinks before comparing it with the directory the
        // script recorded.
        const QString folder = QFileInfo(m_folder.path()).canonicalFilePath();
        EXPECT_EQ(QString::fromUtf8(record.readAll()), folder + u'\n' + option + u'\n');
    }
}

} // namespace

// InitGoogleTest removes gtest's own flags, so argc then counts only the two executables.
// QCoreApplication is needed for processEvents and the QProcess waits.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: test_helper_x MIVH SELECTION_OWNER\n", stderr);
        return 2;
    }
    g_mivh = QString::fromLocal8Bit(argv[1]);
    g_owner = QString::fromLocal8Bit(argv[2]);
    return RUN_ALL_TESTS();
}
