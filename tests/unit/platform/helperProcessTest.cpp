/*
 * Tests HelperProcess against a copy of cat placed under the helper's name in a temporary folder.
 * The tests cover start, restart and stop, the mivh.pid file kept in that folder, and how a pid
 * left there by another process is treated. ProcessRuns checks a pid together with an executable
 * path, so a copy of the same binary from another folder does not count as the helper. waitFor
 * keeps the event loop running so that asynchronous exits and the failed signal can arrive.
 */
#include "platform/helperProcess.h"
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

// Polls done while processing events in 20 ms slices, and gives up with false after 10 seconds.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(10000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A stand-in helper: a copy of cat, which runs until it is ended (its input
// stays open), under the helper's file name.
class HelperProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + u'/';
        executable = folder + u"mivh"_s;
        ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(u"cat"_s), executable));
    }

    // Reads the pid that StartHelper recorded; returns 0 when the file is missing.
    qint64 recordedPid() const
    {
        QFile file(folder + u"mivh.pid"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toLongLong() : 0;
    }

    QTemporaryDir dir;
    QString folder;
    QString executable;
};

TEST_F(HelperProcessTest, StartsOnceRestartsAndStops)
{
    HelperProcess helper(executable, folder);
    EXPECT_FALSE(helper.HelperRunning());
    ASSERT_TRUE(helper.StartHelper());
    const qint64 first = recordedPid();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(ProcessRuns(first, helper.executable()));
    // A second start while the helper runs succeeds without starting a new process.
    EXPECT_TRUE(helper.StartHelper());
    EXPECT_EQ(recordedPid(), first) << "a running helper is not started twice";

    helper.RestartHelper();
    const qint64 second = recordedPid();
    EXPECT_NE(second, first);
    EXPECT_FALSE(ProcessRuns(first, helper.executable()));
    EXPECT_TRUE(ProcessRuns(second, helper.executable()));

    helper.StopHelper();
    EXPECT_FALSE(helper.HelperRunning());
    // StopHelper reports not running at once, but the process exit has to be waited for.
    EXPECT_TRUE(waitFor([&] { return !ProcessRuns(second, helper.executable()); }));
}

TEST_F(HelperProcessTest, AHelperOfAnEarlierRunIsFoundAndStopped)
{
    QProcess earlier;
    earlier.start(executable, {});
    ASSERT_TRUE(earlier.waitForStarted());
    QFile pid(folder + u"mivh.pid"_s);
    ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
    // Leaves a pid file as an earlier run would, naming a live process of this same executable.
    pid.write(QByteArray::number(earlier.processId()));
    pid.close();

    HelperProcess helper(executable, folder);
    EXPECT_TRUE(helper.HelperRunning());
    EXPECT_TRUE(helper.StartHelper());
    EXPECT_EQ(recordedPid(), earlier.processId()) << "no second helper";
    helper.StopHelper();
    EXPECT_TRUE(earlier.waitForFinished(5000));
}

TEST_F(HelperProcessTest, AnotherProgramUnderTheRecordedPidIsLeftAlone)
{
    // Another installation's helper, or a process that took over the number.
    QTemporaryDir other;
    const QString otherHelper = other.path() + u"/mivh"_s;
    // The same binary under another path must not count as this folder's helper, even when its pid
    // is the recorded one.
    ASSERT_TRUE(QFile::copy(executable, otherHelper));
    QProcess stranger;
    stranger.start(otherHelper, {});
    ASSERT_TRUE(stranger.waitForStarted());
    QFile pid(folder + u"mivh.pid"_s);
    ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
    pid.write(QByteArray::number(stranger.processId()));
    pid.close();

    HelperProcess helper(executable, folder);
    EXPECT_FALSE(helper.HelperRunning());
    helper.StopHelper();
    EXPECT_FALSE(stranger.waitForFinished(300));
    EXPECT_EQ(stranger.state(), QProcess::Running);
    // The stranger is still running, so the test ends it itself.
    stranger.kill();
    stranger.waitForFinished();
}

TEST_F(HelperProcessTest, AHelperThatGivesUpSaysWhy)
{
    QFile::remove(executable);
    QFile script(executable);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script fails after writing one line to standard error. StartHelper still reports success
    // because the launch itself worked; the line arrives later through failed.
    script.write("#!/bin/sh\necho 'mivh: không mở được màn hình X' >&2\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    HelperProcess helper(executable, folder);
    QSignalSpy failed(&helper, &HelperProcess::failed);
    ASSERT_TRUE(helper.StartHelper());
    ASSERT_TRUE(waitFor([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed.first().first().toString(), u"mivh: không mở được màn hình X"_s);
    EXPECT_FALSE(helper.HelperRunning());
}

TEST_F(HelperProcessTest, AMissingHelperIsReportedByStart)
{
    QFile::remove(executable);
    HelperProcess helper(executable, folder);
    // With no executable present, StartHelper returns false at once.
    EXPECT_FALSE(helper.StartHelper());
    EXPECT_FALSE(helper.HelperRunning());
}

} // namespace
