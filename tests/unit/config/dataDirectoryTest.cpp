/*
 * Tests the data directory. This covers how a DataDir setting becomes a folder, the held value,
 * the startup checks with their fallbacks, and the copying of user data to a newly chosen folder.
 * Each test gets a fresh program folder from ProgramFolderTest and a second temporary folder
 * outside it. RecordingDialogs keeps the messages the startup checks raise, so they can be
 * compared. MoveDataTest wraps MoveDataDirectory with a reopen callback that counts its calls and
 * records the data directory current at that moment. Some tests pass their own copy function to
 * make a chosen copy fail. One test runs the move in a forked child under a file-size limit.
 */
#include "configFixture.h"

#include "config/configError.h"
#include "config/dataDirectory.h"
#include "config/preferences.h"
#include "config/settings.h"
#include "dispatch/noticeText.h"
#include "recordingDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// The user files a move copies along with the dictionary files; kUserFiles + dicFiles is the full
// set that is expected in the target's dic folder.
const QStringList kUserFiles = {u"dic/mivo.dic"_s, u"dic/history.dat"_s, u"dic/Vocabulary.dat"_s,
                                u"dic/Learned.dat"_s};

class DataDirectoryTest : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        test::ProgramFolderTest::SetUp();
        // Checked after the base SetUp, so both temporary folders exist before any test body runs.
        ASSERT_TRUE(m_other.isValid());
    }

    // A folder outside the program folder, ending with '/'.
    QString other() const { return m_other.path() + u'/'; }

    // Puts the named files below folder, each holding its own path as text.
    static void fill(const QString& root, const QStringList& files)
    {
        // Each file holds its own path, so a test can tell which folder a copy came from and
        // whether a file was overwritten.
        for (const QString& file : files)
            writeBytes(root + file, (root + file).toUtf8());
    }

    // Keeps the messages raised by a check wrapped in dialogs.noticed(), in order, for the tests
    // to compare.
    test::RecordingDialogs dialogs;

private:
    QTemporaryDir m_other;
};

TEST_F(DataDirectoryTest, TheRuleForDataDirValues)
{
    const QString program = folder();
    // An upper-case spelling of the program folder must still map to the program folder, so the
    // comparison ignores case.
    QString upper = program;
    upper = upper.toUpper();
    // The program folder, in any spelling, maps to itself with a '/'. Any other folder gets
    // "Mivo/" appended unless its last part is already "mivo" in some case: "/x/Sync" becomes
    // "/x/Sync/Mivo/", while "/x/Sync/mivo" becomes "/x/Sync/mivo/". "/x/mivo-data" still gets
    // "Mivo/" because the name must be exactly "mivo".
    const struct
    {
        QString setting;
        QString expected;
    } cases[] = {
        {program, program},
        {program.chopped(1), program},
        {upper, program},
        {u"/x/Sync"_s, u"/x/Sync/Mivo/"_s},
        {u"/x/Sync/"_s, u"/x/Sync/Mivo/"_s},
        {u"/x/Sync/MIVO/"_s, u"/x/Sync/MIVO/"_s},
        {u"/x/Sync/mivo"_s, u"/x/Sync/mivo/"_s},
        {u"/x/mivo-data"_s, u"/x/mivo-data/Mivo/"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataDirectoryFor(c.setting), c.expected) << c.setting.toStdString();

    // SameFolder ignores case, doubled slashes and a trailing '/'.
    EXPECT_TRUE(SameFolder(u"/a/B/"_s, u"/A/b"_s));
    EXPECT_TRUE(SameFolder(u"/a//b"_s, u"/a/b/"_s));
    EXPECT_FALSE(SameFolder(u"/a/b"_s, u"/a/c"_s));
}

TEST_F(DataDirectoryTest, HeldValueChangesOnlyThroughSetDataDirectory)
{
    // With no setting written, the data directory is the program folder.
    EXPECT_EQ(GetDataDirectory(), folder());
    writeIni("[Preferences]\nDataDir=/x/Sync\n");
    // The first call fixes the value; a later change to the ini file is seen only after
    // ResetDataDirectory.
    EXPECT_EQ(GetDataDirectory(), folder()); // held since the first call
    ResetDataDirectory();
    EXPECT_EQ(GetDataDirectory(), u"/x/Sync/Mivo/"_s);

    // The surrounding spaces are trimmed before the setting is stored, and the held value gets
    // "Mivo/" as in DataDirFor.
    SetDataDirectory(u"  /y/Cloud  "_s);
    EXPECT_EQ(settings::DataDir(), u"/y/Cloud"_s);
    EXPECT_EQ(GetDataDirectory(), u"/y/Cloud/Mivo/"_s);
}

TEST_F(DataDirectoryTest, StartupWithEverythingInPlace)
{
    // Both files are in the program folder: no message, and no settings file is created.
    fill(folder(), {u"dic/mivo.dic"_s, u"dic/history.dat"_s});
    const StartupPaths paths = dialogs.noticed(CheckDataDirectoryAtStartup());
    EXPECT_TRUE(paths.ok);
    EXPECT_EQ(paths.mainStoreFile, folder() + u"dic/mivo.dic"_s);
    EXPECT_EQ(paths.historyFile, folder() + u"dic/history.dat"_s);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
}

TEST_F(DataDirectoryTest, MissingMainStoreFallsBackToTheProgramFolder)
{
    fill(folder(), {u"dic/mivo.dic"_s, u"dic/history.dat"_s});
    // DataDir names a folder that does not exist. The error names both the mivo.dic path that was
    // expected and the setting's own value.
    WritePreference(u"DataDir"_s, other() + u"gone"_s);

    const StartupPaths paths = dialogs.noticed(CheckDataDirectoryAtStartup());
    EXPECT_TRUE(paths.ok);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].text,
              u"Không tìm thấy file "_s + other() + u"gone/Mivo/dic/mivo.dic!\n\r"_s +
                  u"Vui lòng kiểm tra lại thư mục lưu dữ liệu: "_s + other() + u"gone"_s);
    // The fallback rewrites the setting to the program folder as well as the held value.
    EXPECT_EQ(settings::DataDir(), folder());
    EXPECT_EQ(GetDataDirectory(), folder());
    EXPECT_EQ(paths.mainStoreFile, folder() + u"dic/mivo.dic"_s);
    EXPECT_EQ(paths.historyFile, folder() + u"dic/history.dat"_s);
}

TEST_F(DataDirectoryTest, MissingHistoryIsCopiedIn)
{
    // The data folder has mivo.dic but no history, so startup has to supply one.
    const QString data = other() + u"Mivo/"_s;
    fill(data, {u"dic/mivo.dic"_s});
    fill(folder(), {u"dic/history.dat"_s});
    WritePreference(u"DataDir"_s, other());

    // An older version kept history.dat right in the program folder: it wins.
    writeBytes(path(u"history.dat"_s), "older version");
    // The program folder's own history.dat is taken ahead of the installed dic/history.dat and
    // lands in the data folder's dic.
    StartupPaths paths = dialogs.noticed(CheckDataDirectoryAtStartup());
    EXPECT_TRUE(paths.ok);
    EXPECT_EQ(paths.historyFile, data + u"dic/history.dat"_s);
    EXPECT_EQ(readBytes(paths.historyFile), "older version");

    // Without it, the installed dic/history.dat is copied.
    QFile::remove(path(u"history.dat"_s));
    QFile::remove(paths.historyFile);
    paths = dialogs.noticed(CheckDataDirectoryAtStartup());
    EXPECT_TRUE(paths.ok);
    EXPECT_EQ(readBytes(paths.historyFile), readBytes(path(u"dic/history.dat"_s)));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(DataDirectoryTest, NoHistoryAnywhereIsFatal)
{
    // The program folder has mivo.dic but no history anywhere: ok is false and the message asks
    // for a reinstall.
    fill(folder(), {u"dic/mivo.dic"_s});
    const StartupPaths paths = dialogs.noticed(CheckDataDirectoryAtStartup());
    EXPECT_FALSE(paths.ok);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].text,
              u"Không tìm thấy file history.dat!\n\rVui lòng cài lại Mivo."_s);

    // The same after falling back from a missing data folder.
    dialogs.messages.clear();
    // other() holds no Mivo/dic/mivo.dic, so the fallback error is raised first and the history
    // error follows: two messages.
    WritePreference(u"DataDir"_s, other());
    ResetDataDirectory();
    EXPECT_FALSE(dialogs.noticed(CheckDataDirectoryAtStartup()).ok);
    EXPECT_EQ(dialogs.messages.size(), 2);
}

class MoveDataTest : public DataDirectoryTest
{
protected:
    // An empty choice stands for a cancelled folder picker.
    MoveDataOutcome move(const QString& choice, bool reopenFails = false)
    {
        // The callback records the held data directory at reopen time, which shows that it is
        // switched before the stores reopen. Throwing imitates a reopen that fails.
        return MoveDataDirectory(choice, dicFiles, [this, reopenFails] {
            ++reopened;
            seenAtReopen = GetDataDirectory();
            if (reopenFails)
                throw std::runtime_error("cannot open");
        });
    }

    // Dictionary files to copy along with kUserFiles.
    QStringList dicFiles = {u"dic/AVA.dic"_s, u"dic/Bible.dic"_s};
    int reopened = 0;
    QString seenAtReopen;
};

TEST_F(MoveDataTest, CancelDoesNothing)
{
    const MoveDataOutcome outcome = move(QString());
    EXPECT_FALSE(outcome.moved);
    EXPECT_TRUE(outcome.chosenFolder.isEmpty());
    EXPECT_EQ(reopened, 0);
    EXPECT_FALSE(outcome.notice);
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
}

TEST_F(MoveDataTest, CopiesIntoTheNewFolderKeepingWhatIsThere)
{
    fill(folder(), kUserFiles + dicFiles);
    const QString chosen = other() + u"Sync"_s;
    const QString target = chosen + u"/Mivo/dic/"_s;
    // A history.dat already in the target is kept, not overwritten by the source's.
    writeBytes(target + u"history.dat"_s, "history already there");

    const MoveDataOutcome outcome = move(chosen);
    EXPECT_TRUE(outcome.moved);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_EQ(outcome.chosenFolder, chosen);
    EXPECT_EQ(settings::DataDir(), chosen);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(seenAtReopen, chosen + u"/Mivo/"_s);

    EXPECT_EQ(readBytes(target + u"history.dat"_s), "history already there");
    for (const QString& file : kUserFiles + dicFiles) {
        // Strips "dic/" to get the name inside the target's dic folder.
        const QString name = file.mid(4);
        if (name != u"history.dat"_s) {
            EXPECT_EQ(readBytes(target + name), readBytes(folder() + file)) << name.toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(folder() + file)); // copied, not moved
    }
    // No extra files: exactly one per source file.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), (kUserFiles + dicFiles).size());

    ASSERT_TRUE(outcome.notice);
    EXPECT_EQ(NoticeText(*outcome.notice), u"Dữ liệu đã được chuyển đến: \n\r"_s + chosen);
    EXPECT_EQ(NoticeTone(*outcome.notice), StatusTone::Success);
}

TEST_F(MoveDataTest, ChoosingTheProgramFolderCopiesNothing)
{
    fill(folder(), {u"dic/mivo.dic"_s, u"dic/history.dat"_s});
    const QString current = other() + u"Mivo/"_s;
    fill(current, kUserFiles);
    // The data directory moves to other()/Mivo/; the program folder is then chosen without its
    // trailing '/'.
    SetDataDirectory(other());
    ASSERT_EQ(GetDataDirectory(), current);

    const MoveDataOutcome outcome = move(folder().chopped(1));
    EXPECT_TRUE(outcome.moved);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(seenAtReopen, folder());
    EXPECT_EQ(GetDataDirectory(), folder());
    // Nothing is copied into the program folder, no "Mivo" subfolder is made there, and its
    // history is untouched.
    EXPECT_FALSE(QFileInfo::exists(folder() + u"dic/Learned.dat"_s));
    EXPECT_FALSE(QFileInfo::exists(folder() + u"Mivo"_s));
    EXPECT_EQ(readBytes(folder() + u"dic/history.dat"_s),
              (folder() + u"dic/history.dat"_s).toUtf8());
    ASSERT_TRUE(outcome.notice);
    EXPECT_EQ(outcome.notice->kind, NoticeKind::DataMoved);
}

TEST_F(MoveDataTest, TheCurrentFolderInAnySpellingIsNotAMove)
{
    const QString current = other() + u"Mivo/"_s;
    fill(current, kUserFiles);
    SetDataDirectory(other());
    // A symbolic link to the current folder has to be recognised as that folder.
    ASSERT_TRUE(QFile::link(other().chopped(1), other().chopped(1) + u"-link"_s));

    const QString spellings[] = {current, other().chopped(1), other().chopped(1) + u"-link"_s};
    for (const QString& choice : spellings) {
        SCOPED_TRACE(choice.toStdString());
        const MoveDataOutcome outcome = move(choice);
        EXPECT_FALSE(outcome.moved);
        // The exact held path gives no notice; every other spelling of it gives a warning that
        // quotes the choice.
        if (choice == current) {
            EXPECT_FALSE(outcome.notice); // the very folder: nothing to say
        } else {
            ASSERT_TRUE(outcome.notice);
            EXPECT_EQ(NoticeTone(*outcome.notice), StatusTone::Warning);
            EXPECT_EQ(NoticeText(*outcome.notice),
                      u"Dữ liệu đang được lưu ở thư mục này rồi: "_s + choice);
        }
        EXPECT_EQ(reopened, 0);
        EXPECT_EQ(GetDataDirectory(), current);
        EXPECT_EQ(settings::DataDir(), other());
    }
    for (const QString& file : kUserFiles)
        EXPECT_EQ(readBytes(current + file), (current + file).toUtf8());
    // Nothing was added to the current folder.
    EXPECT_EQ(QDir(current + u"dic"_s).entryList(QDir::Files).size(), kUserFiles.size());
}

// Every refused or failed move: a message, the setting and the data directory
// unchanged, the stores not touched, and the new folder holding exactly what
// it held before.
TEST_F(MoveDataTest, RefusedAndFailedMovesChangeNothing)
{
    fill(folder(), kUserFiles + dicFiles);
    writeBytes(other() + u"full/Mivo/dic/history.dat"_s, "kept history");
    struct Case
    {
        const char* name;
        QString choice;
        // Counts calls to the copy function; the call with this number writes a partial file and
        // fails.
        int failAtCopy; // 0: the real copy
        MessageKind kind;
        QString messageStart;
        // The files expected in the target's dic folder after the failure.
        QStringList leftInTarget;
    };
    const Case cases[] = {
        {"a folder no one can write",
         u"/proc"_s,
         0,
         MessageKind::Error,
         u"Không thể tạo thư mục /proc/Mivo/dic"_s,
         {}},
        {"below a plain file",
         other() + u"plain.txt/sub"_s,
         0,
         MessageKind::Error,
         u"Không thể tạo thư mục "_s,
         {}},
        {"inside the data folder",
         folder() + u"dic/Sync"_s,
         0,
         MessageKind::Warning,
         u"Không thể lưu dữ liệu vào một thư mục con"_s,
         {}},
        {"a copy fails half way",
         other() + u"full"_s,
         3,
         MessageKind::Error,
         u"Không thể chép "_s,
         {u"history.dat"_s}},
    };
    // Written before the loop so the second case's path lies below a plain file and its folder
    // cannot be created.
    writeBytes(other() + u"plain.txt"_s, "a file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int copies = 0;
        const MoveDataOutcome outcome = MoveDataDirectory(
            c.choice, dicFiles, [this] { ++reopened; },
            [&](const QString& from, const QString& to) {
                if (++copies == c.failAtCopy) {
                    // Leaves a partial file before failing; the check on the target's contents
                    // shows the piece was removed.
                    writeBytes(to, "half"); // what a full disk leaves
                    return false;
                }
                return QFile::copy(from, to);
            });
        EXPECT_FALSE(outcome.moved);
        EXPECT_TRUE(outcome.chosenFolder.isEmpty());
        EXPECT_EQ(reopened, 0);
        EXPECT_EQ(GetDataDirectory(), folder());
        EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
        ASSERT_TRUE(outcome.notice);
        EXPECT_EQ(NoticeSeverity(*outcome.notice), c.kind);
        EXPECT_TRUE(NoticeText(*outcome.notice).startsWith(c.messageStart))
            << NoticeText(*outcome.notice).toStdString();
        const QString target = c.choice + u"/Mivo/dic"_s;
        // Only files present before the move may remain: a failure leaves no partial files and
        // creates none.
        EXPECT_EQ(QDir(target).entryList(QDir::Files), c.leftInTarget);
    }
    EXPECT_EQ(readBytes(other() + u"full/Mivo/dic/history.dat"_s), "kept history");
    for (const QString& file : kUserFiles + dicFiles)
        EXPECT_EQ(readBytes(folder() + file), (folder() + file).toUtf8());
}

// A real full disk: the copy runs in a child limited to a few bytes per file.
TEST_F(MoveDataTest, AFullDiskLeavesNoPieceAndKeepsTheOldFolder)
{
    fill(folder(), kUserFiles + dicFiles);
    writeBytes(folder() + u"dic/AVA.dic"_s, QByteArray(64 * 1024, 'x'));
    const QString chosen = other() + u"Sync"_s;
    // Flushes stdio first, so output still buffered is not written twice by parent and child.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail, rather than killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes per file: the 64 KiB AVA.dic cannot be copied, while the other files, which
        // hold only their own paths, fit.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const MoveDataOutcome outcome = MoveDataDirectory(chosen, dicFiles, [] {});
        const bool refused = !outcome.moved && outcome.notice &&
                             NoticeText(*outcome.notice).startsWith(u"Không thể chép AVA.dic"_s);
        // _exit leaves the child without running the test framework's exit handlers; the status is
        // 0 only if the move was refused at AVA.dic.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Hidden is included so that hidden leftovers from the failed copy also count.
    EXPECT_EQ(QDir(chosen + u"/Mivo/dic"_s).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_EQ(readBytes(folder() + u"dic/AVA.dic"_s), QByteArray(64 * 1024, 'x'));
}

TEST_F(MoveDataTest, FailedReopenAsksForARestart)
{
    fill(folder(), kUserFiles);
    // The reopen throws: the move still counts as done and the files stay copied, but reopened is
    // false and the notice asks for a restart.
    const MoveDataOutcome outcome = move(other(), true);
    EXPECT_TRUE(outcome.moved);
    EXPECT_FALSE(outcome.reopened);
    ASSERT_TRUE(outcome.notice);
    EXPECT_EQ(NoticeSeverity(*outcome.notice), MessageKind::Information);
    EXPECT_EQ(NoticeText(*outcome.notice),
              u"Please restart Mivo for the changes to take effect!"_s);
    EXPECT_TRUE(QFileInfo::exists(other() + u"Mivo/dic/Learned.dat"_s));
}

} // namespace
