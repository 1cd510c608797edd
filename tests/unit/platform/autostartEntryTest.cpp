#include "platform/autostartEntry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

// Each test points XDG_CONFIG_HOME at a fresh folder and puts it back after.
class AutostartEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
            saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
    }
    void TearDown() override
    {
        if (saved)
            qputenv("XDG_CONFIG_HOME", *saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString config() const { return home.path() + u"/config"_s; }
    QString entry() const { return config() + u"/autostart/mivh.desktop"_s; }

    // A helper that writes its arguments and the program folder it was given.
    QString writeRecordingHelper(const QString& folder)
    {
        QDir().mkpath(folder);
        const QString path = folder + u"mivh"_s;
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "printf '%s|%s|%s' \"$#\" \"$MIVO_PROGRAM_DIR\" \"$(pwd)\" > \"$0.ran\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir home;
    std::optional<QByteArray> saved;
};

TEST_F(AutostartEntryTest, PathFollowsXdgConfigHome)
{
    EXPECT_EQ(AutostartEntryPath(), entry());
    qputenv("XDG_CONFIG_HOME", "relative/folder");
    EXPECT_EQ(AutostartEntryPath(), QDir::homePath() + u"/.config/autostart/mivh.desktop"_s);
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(AutostartEntryPath(), QDir::homePath() + u"/.config/autostart/mivh.desktop"_s);
}

// The entry is valid for the desktop-entry validator and, started the way a
// session starts it (gio launch), runs the helper of that folder with no
// argument, whatever characters the paths hold.
TEST_F(AutostartEntryTest, WrittenEntryStartsTheHelperOfItsFolder)
{
    const QString folders[] = {
        home.path() + u"/plain/"_s,
        home.path() + u"/Thư mục có dấu cách/"_s,
        home.path() + u"/odd \"quote\" $HOME `x` 100% back\\slash;rm -rf/"_s,
    };
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString helper = writeRecordingHelper(folder);
        QString error;
        ASSERT_TRUE(WriteAutostartEntry(helper, folder, &error)) << error.toStdString();
        ASSERT_TRUE(QFileInfo::exists(entry()));

        QProcess validate;
        validate.start(u"desktop-file-validate"_s, {entry()});
        ASSERT_TRUE(validate.waitForFinished(60000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();

        QProcess launch;
        launch.start(u"gio"_s, {u"launch"_s, entry()});
        ASSERT_TRUE(launch.waitForFinished(60000));
        ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
        // gio returns once the child is spawned; wait for its record.
        QFile record(helper + u".ran"_s);
        QElapsedTimer clock;
        clock.start();
        while (!(record.exists() && record.size() > 0) && !clock.hasExpired(30000))
            QThread::msleep(20);
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QString ran = QString::fromUtf8(record.readAll());
        EXPECT_EQ(ran, u"0|"_s + folder + u'|' + QDir::cleanPath(folder));
    }
}

TEST_F(AutostartEntryTest, RemovedEntryIsGoneAndRemovingTwiceIsFine)
{
    QString error;
    ASSERT_TRUE(WriteAutostartEntry(u"/opt/mivo/mivh"_s, u"/opt/mivo/"_s, &error));
    ASSERT_TRUE(QFileInfo::exists(entry()));
    EXPECT_TRUE(RemoveAutostartEntry(&error));
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_TRUE(RemoveAutostartEntry(&error));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(AutostartEntryTest, FailuresComeBackWithTheirReason)
{
    // A file where the autostart folder should be: nothing can be written or
    // removed below it.
    QDir().mkpath(config());
    QFile blocker(config() + u"/autostart"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(WriteAutostartEntry(u"/opt/mivo/mivh"_s, u"/opt/mivo/"_s, &error));
    EXPECT_TRUE(error.contains(u"autostart"_s)) << error.toStdString();

    // An entry that is a folder cannot be removed as a file.
    blocker.remove();
    QDir().mkpath(entry());
    error.clear();
    EXPECT_FALSE(RemoveAutostartEntry(&error));
    EXPECT_TRUE(error.contains(u"mivh.desktop"_s)) << error.toStdString();
}

} // namespace
