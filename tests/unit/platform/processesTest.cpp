/*
 * Tests process lookup and killing by name against private copies of sleep. The fixture copies the
 * sleep binary under a name holding the test's pid, starts 30-second children of that copy through
 * start(), and kills and reaps them in TearDown. Matching ignores case and accepts the full path,
 * but a truncated name does not match. KillProcesses returns false when nothing matches.
 */
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

// Copies sleep under a name no other process has, so the tests can find and end
// their own children only.
class ProcessesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString sleep = QStandardPaths::findExecutable(u"sleep"_s);
        ASSERT_FALSE(sleep.isEmpty());
        // For example MivoSleeper4242; the pid keeps parallel runs from matching each other's
        // children.
        name = u"MivoSleeper%1"_s.arg(QCoreApplication::applicationPid());
        program = dir.filePath(name);
        ASSERT_TRUE(QFile::copy(sleep, program));
    }

    // Children still alive are killed and then reaped with waitForFinished, so no sleeper outlives
    // the test.
    void TearDown() override
    {
        for (const auto& child : children) {
            child->kill();
            child->waitForFinished();
        }
    }

    QProcess& start()
    {
        children.push_back(std::make_unique<QProcess>());
        QProcess& child = *children.back();
        // Thirty seconds keeps the child alive well past any check in a test.
        child.start(program, {u"30"_s});
        EXPECT_TRUE(child.waitForStarted());
        return child;
    }

    QTemporaryDir dir;
    QString name;
    QString program;
    std::vector<std::unique_ptr<QProcess>> children;
};

} // namespace

TEST_F(ProcessesTest, FindsAChildByItsNameIgnoringCase)
{
    EXPECT_FALSE(IsProcessRunning(name));
    start();
    EXPECT_TRUE(IsProcessRunning(name));
    EXPECT_TRUE(IsProcessRunning(name.toUpper()));
    EXPECT_TRUE(IsProcessRunning(name.toLower()));
    EXPECT_TRUE(IsProcessRunning(program));
    // Dropping the last character must not match, so a name only matches whole, never as a prefix.
    EXPECT_FALSE(IsProcessRunning(name.left(name.size() - 1)));
}

TEST_F(ProcessesTest, KillsEveryMatchingProcess)
{
    QProcess& first = start();
    QProcess& second = start();
    ASSERT_TRUE(IsProcessRunning(name));

    EXPECT_TRUE(KillProcesses(name.toLower()));
    ASSERT_TRUE(first.waitForFinished());
    ASSERT_TRUE(second.waitForFinished());
    // A child ended by a signal reports CrashExit, which shows that KillProcesses stopped both
    // copies.
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(second.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(IsProcessRunning(name));
    // With no copy left, KillProcesses returns false.
    EXPECT_FALSE(KillProcesses(name));
}

TEST(Processes, FindsTheCallingProcess)
{
    EXPECT_TRUE(IsProcessRunning(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

TEST(Processes, UnknownNamesMatchNothing)
{
    // The empty name and a path that does not exist match nothing either.
    for (const QString& name : {u"noSuchProgram-1f3a9c"_s, u""_s, u"/no/such/program"_s}) {
        EXPECT_FALSE(IsProcessRunning(name)) << name.toStdString();
        EXPECT_FALSE(KillProcesses(name)) << name.toStdString();
    }
}
