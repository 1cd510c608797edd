// The instance socket: its private folder, and the user check on both ends
// against processes of another user (as root the tests run those as nobody).

#include "platform/instanceChannel.h"
#include "platform/instanceName.h"
#include "platform/runtimeFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

// User and group id given to the other-user processes and to chowned folders; startAsNobody passes
// the same number to setpriv.
constexpr uid_t kNobody = 65534;

// Polls done while running the event loop in slices of up to 20 ms, so queued signals and process
// state changes get delivered. It returns true as soon as done holds, checking it before the first
// wait, and returns false after 20 seconds.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(20000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    // Remembers whether the variable was set, and its old value, before changing it. A null value
    // unsets the variable instead of setting it empty, which is how a test hides XDG_RUNTIME_DIR.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts back the earlier state: a variable that was unset is unset again rather than left with
    // an empty value.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept; the tests pass string literals, which outlive the object.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// mkpath and then chmod, so the folder gets exactly the given mode whatever the umask, and an
// existing folder just has its mode changed; the chmod result is not checked. For example, 01777
// gives a sticky folder anyone may write to, like /tmp.
QString makeFolder(const QString& path, mode_t mode)
{
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

// python3 as user nobody (setpriv), with script and arguments.
QProcess* startAsNobody(const QString& script, const QStringList& arguments)
{
    // The caller owns the returned process, and the tests hold it in unique_ptr. The start is not
    // awaited here, so callers poll. setpriv runs python3 -c script as uid and gid 65534 with no
    // extra groups, and the arguments come after the script, so sys.argv[1] is the first of them.
    auto* p = new QProcess;
    p->start(u"setpriv"_s, QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                                       u"/usr/bin/python3"_s, u"-c"_s, script} +
                               arguments);
    return p;
}

// Only a real 0700 folder owned by the user passes. A 0755 folder, a symlink, a regular file and a
// missing path all fail.
TEST(RuntimeFolderTest, OnlyPrivateFoldersOfThisUserCount)
{
    QTemporaryDir dir;
    const uid_t me = geteuid();
    const QString own = makeFolder(dir.path() + u"/own"_s, 0700);
    const QString open = makeFolder(dir.path() + u"/open"_s, 0755);
    const QString link = dir.path() + u"/link"_s;
    // The link points at a folder that passes, so a false result for it shows that the link itself
    // is refused rather than followed.
    ASSERT_TRUE(QFile::link(own, link));
    const QString file = dir.path() + u"/file"_s;
    QFile(file).open(QIODevice::WriteOnly);
    struct Case
    {
        QString path;
        bool privateFolder;
    };
    const QList<Case> cases = {
        {own, true}, {open, false}, {link, false}, {file, false}, {dir.path() + u"/none"_s, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPrivateFolder(c.path, me), c.privateFolder) << c.path.toStdString();
    // Only root can chown to another user, so the foreign-owner case runs only then: a 0700 folder
    // owned by nobody must fail, which shows that the owner is checked, not just the mode.
    if (me == 0) {
        const QString theirs = makeFolder(dir.path() + u"/theirs"_s, 0700);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kNobody, kNobody), 0);
        EXPECT_FALSE(IsPrivateFolder(theirs, me));
    }
}

TEST(RuntimeFolderTest, TheSocketLivesInThePrivateRuntimeFolder)
{
    QTemporaryDir dir;
    const QString runtime = makeFolder(dir.path() + u"/run"_s, 0700);
    ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(makeFolder(dir.path() + u"/tmp"_s, 01777)));
    EXPECT_EQ(RuntimeFolder(), runtime);
    const QString socket = InstanceSocketName();
    EXPECT_TRUE(socket.startsWith(runtime + u"/mivo-"_s)) << socket.toStdString();
    EXPECT_TRUE(IsPrivateFolder(QFileInfo(socket).path(), geteuid()));

    // A runtime folder others may enter is not used.
    ::chmod(QFile::encodeName(runtime).constData(), 0755);
    // The same path with mode 0755 is no longer returned, so the mode is checked again on this
    // call.
    EXPECT_NE(RuntimeFolder(), runtime);
}

// Without $XDG_RUNTIME_DIR (and /run/user/<uid>): <temp>/mivo-<uid>, made
// private; one another user made first is never used.
TEST(RuntimeFolderTest, WithoutARuntimeFolderAPrivateOneIsMadeAndCheckedFirst)
{
    const uid_t me = geteuid();
    // A private /run/user/<uid> would be chosen ahead of TMPDIR, and then the expected path below
    // could not hold.
    if (IsPrivateFolder(u"/run/user/"_s + QString::number(me), me))
        GTEST_SKIP() << "/run/user/<uid> exists here and comes first";
    QTemporaryDir dir;
    const QString temp = makeFolder(dir.path() + u"/tmp"_s, 01777);
    ScopedEnv xdg("XDG_RUNTIME_DIR", QByteArray());
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp));
    // Points the cache folder into the temporary folder, so the fallback checked at the end lands
    // under dir.path().
    ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(dir.path() + u"/cache"_s));
    // For uid 1000 and temp /x/tmp this is /x/tmp/mivo-1000.
    const QString expected = temp + u"/mivo-"_s + QString::number(me);
    EXPECT_EQ(RuntimeFolder(), expected);
    EXPECT_TRUE(IsPrivateFolder(expected, me));
    if (me != 0)
        return;
    // Planted by another user before the first start: the cache folder instead.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    // Re-made as 0777 and owned by nobody, this is the planted folder, which must be passed over
    // for <cache>/mivo-runtime.
    makeFolder(expected, 0777);
    ASSERT_EQ(::chown(QFile::encodeName(expected).constData(), kNobody, kNobody), 0);
    EXPECT_EQ(RuntimeFolder(), dir.path() + u"/cache/mivo-runtime"_s);
}

class InstanceChannelTest : public ::testing::Test
{
protected:
    // Skips unless the test runs as root. The temporary folder becomes 0755 so nobody can reach
    // inside it, and the shared folder becomes 0777 so that file permissions stop neither side.
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "another user's process needs root to start";
        ASSERT_TRUE(dir.isValid());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        // A folder both users may use: the peer check alone has to decide.
        folder = makeFolder(dir.path() + u"/shared"_s, 0777);
    }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(InstanceChannelTest, TheProgramHearsOnlyItsOwnUser)
{
    InstanceServer server;
    const QString path = folder + u"/instance"_s;
    ASSERT_TRUE(server.listen(path)) << server.errorString().toStdString();
    ::chmod(QFile::encodeName(path).constData(), 0777); // as if the file allowed anyone
    QSignalSpy received(&server, &InstanceServer::commandReceived);
    QSignalSpy refused(&server, &InstanceServer::peerRefused);

    // The client blocks in recv(1) until the server drops it; catching OSError makes a reset also
    // end with exit code 0, so a zero exit shows the server cut it off.
    const QString client = uR"(
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
s.sendall(b"SecondStart\nQuick\n")
try:
    s.recv(1)
except OSError:
    pass
)"_s;
    std::unique_ptr<QProcess> other(startAsNobody(client, {path}));
    // Cut off: the client's read ends.
    ASSERT_TRUE(waitFor([&] { return refused.size() == 1; }))
        << other->readAllStandardError().toStdString();
    ASSERT_TRUE(waitFor([&] { return other->state() == QProcess::NotRunning; }));
    EXPECT_EQ(other->exitCode(), 0) << other->readAllStandardError().toStdString();
    // The refused peer's uid arrives as the signal's first argument.
    EXPECT_EQ(refused.first().first().toUInt(), kNobody);

    // The same user is heard, after the refused one was dealt with.
    InstanceClient own;
    ASSERT_EQ(own.connectTo(path, 5000), InstanceClient::Status::Connected);
    ASSERT_TRUE(own.send("Quick", 5000));
    // Exactly one command, and that one "Quick", shows that nothing the refused client sent
    // ("SecondStart" first) became a command.
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    EXPECT_EQ(received.first().first().toString(), u"Quick"_s);
}

TEST_F(InstanceChannelTest, NothingIsSentToAnotherUsersSocket)
{
    const QString path = folder + u"/instance"_s;
    const QString heard = folder + u"/heard"_s;
    // Run as nobody, this script binds, makes the socket 0777, prints "ready" once listening, then
    // accepts one connection and writes everything read until EOF (or a 20 s timeout) into the
    // heard file.
    const QString server = uR"(
import os, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
os.chmod(sys.argv[1], 0o777)
s.listen(1)
print("ready", flush=True)
c, _ = s.accept()
c.settimeout(20)
data = b""
while True:
    part = c.recv(100)
    if not part:
        break
    data += part
open(sys.argv[2], "wb").write(data)
)"_s;
    std::unique_ptr<QProcess> other(startAsNobody(server, {path, heard}));
    // A readable line means "ready" has arrived, so the socket is listening.
    ASSERT_TRUE(waitFor([&] { return other->canReadLine(); }))
        << other->readAllStandardError().toStdString();

    InstanceClient client;
    // The client has to refuse the foreign owner right after connecting and close without writing,
    // so the server reads EOF at once.
    EXPECT_EQ(client.connectTo(path, 5000), InstanceClient::Status::ForeignPeer);
    ASSERT_TRUE(other->waitForFinished(20000));
    QFile file(heard);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An empty heard file shows that not one byte crossed.
    EXPECT_EQ(file.readAll(), QByteArray());
}

TEST(InstanceClientTest, NothingListeningIsNotRunning)
{
    QTemporaryDir dir;
    InstanceClient client;
    // A missing socket path and an empty path both give NotRunning rather than an error.
    EXPECT_EQ(client.connectTo(dir.path() + u"/none"_s, 1000), InstanceClient::Status::NotRunning);
    EXPECT_EQ(client.connectTo(QString(), 1000), InstanceClient::Status::NotRunning);
}

} // namespace
