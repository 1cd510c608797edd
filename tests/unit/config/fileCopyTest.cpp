/*
 * Exercises ShellCopyFile and CopyIfAbsent in a scratch program folder. When its last argument is
 * true, ShellCopyFile avoids an existing target by inserting " (n)" before the extension, starting
 * at 2 and skipping numbers already taken. It returns false without creating anything when the
 * source or the target folder is missing. CopyIfAbsent copies only to a target that does not exist
 * and reports no failure.
 */
#include "configFixture.h"

#include "config/fileCopy.h"

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

using FileCopyTest = test::ProgramFolderTest;

TEST_F(FileCopyTest, CopiesToAFreeName)
{
    writeBytes(path(u"src/history.dat"_s), "new");
    writeBytes(path(u"dst/history.dat"_s), "old");
    // history.dat and history (2).dat are both taken, so the copy must land at (3).
    writeBytes(path(u"dst/history (2).dat"_s), "older");

    EXPECT_TRUE(ShellCopyFile(path(u"src/history.dat"_s), path(u"dst/history.dat"_s), true));
    EXPECT_EQ(readBytes(path(u"dst/history.dat"_s)), "old");
    EXPECT_EQ(readBytes(path(u"dst/history (2).dat"_s)), "older");
    EXPECT_EQ(readBytes(path(u"dst/history (3).dat"_s)), "new");

    // With false, the given name is used as it stands; here it is free.
    EXPECT_TRUE(ShellCopyFile(path(u"src/history.dat"_s), path(u"dst/fresh.dat"_s), false));
    EXPECT_EQ(readBytes(path(u"dst/fresh.dat"_s)), "new");
}

TEST_F(FileCopyTest, NamesWithoutExtension)
{
    writeBytes(path(u"a.dir/README"_s), "x");
    // Source and target are the same file. With no extension the suffix goes at the end, and the
    // dot in the folder name is not taken for one.
    EXPECT_TRUE(ShellCopyFile(path(u"a.dir/README"_s), path(u"a.dir/README"_s), true));
    EXPECT_EQ(readBytes(path(u"a.dir/README (2)"_s)), "x");
}

TEST_F(FileCopyTest, FailuresReportFalseAndCreateNothing)
{
    EXPECT_FALSE(ShellCopyFile(path(u"missing.dat"_s), path(u"out.dat"_s), true));
    EXPECT_FALSE(QFileInfo::exists(path(u"out.dat"_s)));
    writeBytes(path(u"in.dat"_s), "x");
    EXPECT_FALSE(ShellCopyFile(path(u"in.dat"_s), path(u"no/such/folder/out.dat"_s), true));
    // The failed copy must not create the missing folders along the way.
    EXPECT_FALSE(QFileInfo::exists(path(u"no"_s)));
}

TEST_F(FileCopyTest, CopyIfAbsentNeverOverwrites)
{
    writeBytes(path(u"from.dat"_s), "from");
    writeBytes(path(u"to.dat"_s), "to");
    CopyIfAbsent(path(u"from.dat"_s), path(u"to.dat"_s));
    EXPECT_EQ(readBytes(path(u"to.dat"_s)), "to");
    EXPECT_FALSE(QFileInfo::exists(path(u"to (2).dat"_s)));

    CopyIfAbsent(path(u"from.dat"_s), path(u"new.dat"_s));
    EXPECT_EQ(readBytes(path(u"new.dat"_s)), "from");
    // A missing source raises nothing out of CopyIfAbsent and leaves no target.
    CopyIfAbsent(path(u"missing.dat"_s), path(u"other.dat"_s)); // swallowed
    EXPECT_FALSE(QFileInfo::exists(path(u"other.dat"_s)));
}

} // namespace
