/*
 * Tests where the program finds its installed data, the per-user data folder taken from
 * XDG_DATA_HOME, and SeedUserFolder, which fills the per-user folder from the shared one and
 * returns an empty string on success or an error message. The fixture builds an installed tree in
 * a temporary folder. Shipped dictionaries are expected as symbolic links into the shared folder,
 * while mivo.dic, the .dat files, "Cá nhân.dic", the theme and the sound file are copied. The
 * tests run the seeding again over one user folder to check that edits and deletions survive, that
 * upgrades are picked up and that links follow a moved install. SeenShippedDictionaries is the
 * record that lets a deleted dictionary stay deleted.
 */
#include "config/userFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty bytes, so checks on missing files compare against an
// empty array.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. The fatal assertion ends only this helper, not the calling
// test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An installed tree: <root>/bin and <root>/share/mivo with two shipped
// dictionaries, the user files and the theme.
class UserFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Both paths end in '/', and the tests compare returned paths with strings built by plain
        // appending.
        shared = root.filePath(u"share/mivo/"_s);
        // The user folder lies inside the temporary tree and is passed explicitly, so the real
        // home folder is never touched.
        user = root.filePath(u"home/.local/share/mivo/"_s);
        QDir().mkpath(root.filePath(u"bin"_s));
        for (const QString& name : {u"AVA.dic"_s, u"Anh Anh.dic"_s, u"mivo.dic"_s, u"history.dat"_s,
                                    u"Learned.dat"_s, u"Cá nhân.dic"_s})
            writeBytes(shared + u"dic/"_s + name, "shipped " + name.toUtf8());
        writeBytes(shared + u"themes/classic/style.css"_s, "body {}");
        writeBytes(shared + u"mivo_us.snd"_s, "sounds");
    }

    QString dic(const QString& name) const { return user + u"dic/"_s + name; }

    // Deleted with everything under it when the fixture is destroyed.
    QTemporaryDir root;
    QString shared;
    QString user;
};

TEST_F(UserFolderTest, TheInstalledLayoutIsRecognised)
{
    // The bin folder next to share/mivo is recognised as an install. A folder without that layout
    // gives an empty string.
    EXPECT_EQ(InstalledDataFolder(root.filePath(u"bin"_s)), shared);
    const QTemporaryDir portable;
    EXPECT_EQ(InstalledDataFolder(portable.path()), QString());

    // The environment belongs to the whole process, so the old value is put back at the end.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/data/of/user");
    EXPECT_EQ(PerUserFolder(), u"/data/of/user/mivo/"_s);
    // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(PerUserFolder(), QDir::homePath() + u"/.local/share/mivo/"_s);
    qputenv("XDG_DATA_HOME", saved);
}

TEST_F(UserFolderTest, AFirstStartLinksTheDictionariesAndCopiesTheUserFiles)
{
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    // 0x0077 covers the group and other permission bits, so none of them may be set.
    EXPECT_EQ(QFileInfo(user).permissions() & 0x0077, 0) << "owner only";
    for (const QString& name : {u"AVA.dic"_s, u"Anh Anh.dic"_s}) {
        // Links point at the absolute path of the shipped file.
        EXPECT_EQ(QFileInfo(dic(name)).symLinkTarget(), shared + u"dic/"_s + name);
    }
    for (const QString& name :
         {u"mivo.dic"_s, u"history.dat"_s, u"Learned.dat"_s, u"Cá nhân.dic"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo(dic(name)).isSymLink());
        EXPECT_EQ(readBytes(dic(name)), "shipped " + name.toUtf8());
        // Copies, not links, so the program can write them.
        EXPECT_TRUE(QFileInfo(dic(name)).isWritable());
    }
    EXPECT_EQ(readBytes(user + u"themes/classic/style.css"_s), "body {}");
    EXPECT_EQ(readBytes(user + u"mivo_us.snd"_s), "sounds");
}

TEST_F(UserFolderTest, LaterStartsKeepTheUsersChoicesAndPickUpUpgrades)
{
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    // A user edit that later seedings must keep.
    writeBytes(dic(u"history.dat"_s), "my history");
    ASSERT_TRUE(QFile::remove(dic(u"Anh Anh.dic"_s))); // deleted in the manager
    ASSERT_TRUE(QFile::remove(dic(u"Learned.dat"_s))); // set aside as damaged

    // An upgrade: a newer AVA, a new dictionary, new pristine user files.
    writeBytes(shared + u"dic/AVA.dic"_s, "newer AVA");
    writeBytes(shared + u"dic/Việt Anh.dic"_s, "new dictionary");
    writeBytes(shared + u"dic/history.dat"_s, "new pristine history");

    // The same call acts as an upgrade when the user folder already exists.
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    EXPECT_EQ(readBytes(dic(u"history.dat"_s)), "my history")
        << "the user's files are never replaced";
    EXPECT_FALSE(QFileInfo(dic(u"Anh Anh.dic"_s)).isSymLink())
        << "a deleted dictionary stays deleted";
    EXPECT_FALSE(QFileInfo::exists(dic(u"Anh Anh.dic"_s)));
    // AVA's link is kept, so the newer shipped contents show through it.
    EXPECT_EQ(readBytes(dic(u"AVA.dic"_s)), "newer AVA");
    EXPECT_EQ(readBytes(dic(u"Việt Anh.dic"_s)), "new dictionary");
    EXPECT_EQ(readBytes(dic(u"Learned.dat"_s)), "shipped Learned.dat")
        << "a missing user file comes back";
}

// A dictionary the package drops is forgotten (its dangling link is left for
// the store, which retires it with its catalogue row), so a later package may
// ship it again; one the user deleted stays deleted.
TEST_F(UserFolderTest, ADroppedDictionaryMayComeBackADeletedOneStaysDeleted)
{
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    // After the first seeding the record holds exactly the two linked dictionaries.
    EXPECT_EQ(SeenShippedDictionaries(user), (QSet<QString>{u"AVA.dic"_s, u"Anh Anh.dic"_s}));
    ASSERT_TRUE(QFile::remove(dic(u"Anh Anh.dic"_s)));
    ASSERT_TRUE(QFile::remove(shared + u"dic/AVA.dic"_s));

    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    // AVA is no longer shipped and leaves the record. Anh Anh stays recorded even though the user
    // deleted it, which is what keeps it from being linked again.
    EXPECT_EQ(SeenShippedDictionaries(user), QSet<QString>{u"Anh Anh.dic"_s});
    EXPECT_TRUE(QFileInfo(dic(u"AVA.dic"_s)).isSymLink());
    // The dangling link is left in place.
    EXPECT_FALSE(QFileInfo::exists(dic(u"AVA.dic"_s)));

    ASSERT_TRUE(QFile::remove(dic(u"AVA.dic"_s))); // as the store does
    writeBytes(shared + u"dic/AVA.dic"_s, "AVA again");
    // AVA is shipped again and is missing from the record, so it is linked afresh. Anh Anh is
    // still recorded and stays absent.
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    EXPECT_EQ(readBytes(dic(u"AVA.dic"_s)), "AVA again");
    EXPECT_FALSE(QFileInfo(dic(u"Anh Anh.dic"_s)).isSymLink());
}

TEST_F(UserFolderTest, LinksFollowTheProgramToItsNewPlace)
{
    // A second copy of the shared data in another place, standing for a program started from a
    // different location.
    const QString staged = root.filePath(u"stage/share/mivo/"_s);
    QDir().mkpath(staged);
    for (const QString& name : {u"dic"_s, u"themes"_s})
        ASSERT_TRUE(QDir().rename(shared + name, staged + name));
    ASSERT_TRUE(QFile::rename(shared + u"mivo_us.snd"_s, staged + u"mivo_us.snd"_s));
    ASSERT_EQ(SeedUserFolder(staged, user), QString());
    ASSERT_EQ(QFileInfo(dic(u"AVA.dic"_s)).symLinkTarget(), staged + u"dic/AVA.dic"_s);
    writeBytes(dic(u"history.dat"_s), "my history");

    // The staged copy is gone; the installed one is used from now on.
    for (const QString& name : {u"dic"_s, u"themes"_s})
        ASSERT_TRUE(QDir().rename(staged + name, shared + name));
    ASSERT_TRUE(QFile::rename(staged + u"mivo_us.snd"_s, shared + u"mivo_us.snd"_s));
    // Seeding from the installed place retargets the links while keeping the copied files and the
    // user's edits.
    ASSERT_EQ(SeedUserFolder(shared, user), QString());
    EXPECT_EQ(QFileInfo(dic(u"AVA.dic"_s)).symLinkTarget(), shared + u"dic/AVA.dic"_s);
    EXPECT_EQ(readBytes(user + u"mivo_us.snd"_s), "sounds");
    EXPECT_EQ(readBytes(dic(u"history.dat"_s)), "my history");
}

TEST_F(UserFolderTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file where the parent folder should be makes folder creation fail. The returned
    // error starts with a fixed message.
    writeBytes(root.filePath(u"blocked"_s), "a file, not a folder");
    const QString error = SeedUserFolder(shared, root.filePath(u"blocked/mivo"_s));
    EXPECT_TRUE(error.startsWith(u"Không tạo được thư mục dữ liệu của Mivo"_s))
        << error.toStdString();
}

} // namespace
