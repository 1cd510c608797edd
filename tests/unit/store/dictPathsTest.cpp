/*
 * Checks how dictionary names map to files in the dic folder of the current data directory, which
 * names are refused, how a name is recovered from a file path, and how the folder scan fills a
 * shared list. Each test makes its own FixtureBuilder, which supplies the program folder.
 * useSeparateDataDirectory moves the dic folder under a different root.
 */
#include "fixtureBuilder.h"

#include "store/dictPaths.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

TEST(DictPaths, FileNamesFollowTheDataDirectory)
{
    FixtureBuilder fx;
    // Surrounding double quotes are stripped from a name and apostrophes are kept, so "Cá nhân" in
    // quotes becomes "Cá nhân.dic".
    const QString dic = fx.programFolder() + u"dic/"_s;
    EXPECT_EQ(DictFileName(u"AVA"_s), dic + u"AVA.dic"_s);
    EXPECT_EQ(DictFileName(u"\"Cá nhân\""_s), dic + u"Cá nhân.dic"_s);
    EXPECT_EQ(DictFileName(u"Anh's"_s), dic + u"Anh's.dic"_s);
    EXPECT_EQ(MainStoreFileName(), dic + u"mivo.dic"_s);
    EXPECT_EQ(HistoryFileName(), dic + u"history.dat"_s);
    EXPECT_EQ(VocabularyFileName(), dic + u"Vocabulary.dat"_s);
    EXPECT_EQ(LearnedFileName(), dic + u"Learned.dat"_s);

    // After the switch, the same calls return paths under the new directory, so each result
    // follows the directory in force at call time.
    const QString data = fx.useSeparateDataDirectory();
    EXPECT_EQ(DictFileName(u"AVA"_s), data + u"dic/AVA.dic"_s);
    EXPECT_EQ(MainStoreFileName(), data + u"dic/mivo.dic"_s);
}

TEST(DictPaths, NamesThatWouldLeaveTheDicFolderHaveNoFile)
{
    FixtureBuilder fx;
    // A real file that an escaping name would reach.
    fx.writeRawFile(u"program/evil.dic"_s, "x");
    fx.writeRawFile(u"program/dic/sub/inner.dic"_s, "x");
    // The quoted cases show that stripping quotes cannot be used to reach outside dic. A pair of
    // bare quotes strips to an empty name, which is also refused.
    for (const QString& name : {u"../evil"_s, u"sub/inner"_s, u"/etc/passwd"_s, u".."_s, u"."_s,
                                u""_s, u"\"\""_s, u"..\"/evil"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(DictFileName(name), QString());
        EXPECT_FALSE(DictionaryAvailable(name));
    }
}

TEST(DictPaths, DictNameFromFileStripsQuotesFolderAndExtension)
{
    struct Case
    {
        QString file;
        QString name;
    };
    // Only one exact, lowercase "dic/" prefix and the lowercase ".dic" suffix are removed.
    // "Dic/Old.dic" keeps its folder, and ".DIC" stays in the name.
    const Case cases[] = {
        {u"dic/AVA.dic"_s, u"AVA"_s},
        {u"\"dic/Cá nhân.dic\""_s, u"Cá nhân"_s},
        {u"Pháp Việt.dic"_s, u"Pháp Việt"_s},
        {u"dic/Medical.DIC"_s, u"Medical.DIC"_s}, // case-sensitive
        {u"dic/a.dic.dic"_s, u"a"_s},             // every occurrence goes
        {u"Dic/Old.dic"_s, u"Dic/Old"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DictNameFromFile(c.file), c.name) << c.file.toStdString();
}

TEST(DictPaths, ScanListsDicFilesSortedIgnoringCaseWithoutTheMainStore)
{
    FixtureBuilder fx;
    // Only mivo.dic, the exact lowercase main store name, is left out; Mivo.dic is listed.
    // notes.txt, history.dat and Upper.DIC are skipped because the extension check is
    // case-sensitive.
    for (const QString& f :
         {u"program/dic/mivo.dic"_s, u"program/dic/zeta.dic"_s, u"program/dic/AVA.dic"_s,
          u"program/dic/anh việt.dic"_s, u"program/dic/Mivo.dic"_s, u"program/dic/notes.txt"_s,
          u"program/dic/Upper.DIC"_s, u"program/dic/history.dat"_s, u"program/dic/beta.dic"_s})
        fx.writeRawFile(f, "x");
    // A directory named like a dictionary must not be listed.
    QDir().mkpath(fx.programFolder() + u"dic/folder.dic"_s);

    // Entries carry the "dic/" prefix and sort without regard to case, so "anh việt" comes before
    // "AVA" and "beta" before "Mivo".
    const QStringList expected{u"dic/anh việt.dic"_s, u"dic/AVA.dic"_s, u"dic/beta.dic"_s,
                               u"dic/Mivo.dic"_s, u"dic/zeta.dic"_s};
    EXPECT_EQ(ScanDicFolder(), expected);
    // ScanDicFolder both returns the list and stores it for ScannedDicFiles.
    EXPECT_EQ(ScannedDicFiles(), expected);

    // A later scan replaces the shared list.
    QFile::remove(fx.programFolder() + u"dic/zeta.dic"_s);
    ScanDicFolder();
    EXPECT_EQ(ScannedDicFiles().size(), 4);
    EXPECT_FALSE(ScannedDicFiles().contains(u"dic/zeta.dic"_s));
}

TEST(DictPaths, DictionaryAvailableNeedsAFileExceptForAuto)
{
    FixtureBuilder fx;
    fx.writeRawFile(u"program/dic/AVA.dic"_s, "x");
    QDir().mkpath(fx.programFolder() + u"dic/Folder.dic"_s);
    // "Auto" needs no file. Every other name needs a regular file under the exact name, after
    // quotes are stripped.
    EXPECT_TRUE(DictionaryAvailable(u"Auto"_s));
    EXPECT_TRUE(DictionaryAvailable(u"AVA"_s));
    EXPECT_TRUE(DictionaryAvailable(u"\"AVA\""_s));
    EXPECT_FALSE(DictionaryAvailable(u"ava"_s));
    EXPECT_FALSE(DictionaryAvailable(u"Folder"_s));
    EXPECT_FALSE(DictionaryAvailable(u"Missing"_s));
}

} // namespace
