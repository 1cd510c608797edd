/*
 * Tests IniFile, the reader and writer of Mivo.ini, along with the regular-file helpers it relies
 * on. Reads match section and key names without regard to case or surrounding blanks, and the
 * first match wins. Any miss gives the caller's default. IniFile::diskReads() counts real reads,
 * so the tests compare it to show when the file was read again. Because ini() builds a new IniFile
 * on every call, any caching seen here is shared across instances. Writes change only the lines
 * they must and keep every other byte.
 */
#include "configFixture.h"

#include "config/configError.h"
#include "config/iniFile.h"
#include "config/log.h"
#include "config/regularFile.h"
#include "config/settingsFileCheck.h"

#include <QThread>

#include <functional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

// read() passes "<default>" as the fallback, so a miss shows plainly in every comparison.
class IniFileTest : public test::ProgramFolderTest
{
protected:
    IniFile ini() const { return IniFile(SettingsFilePath()); }
    QString read(const QString& section, const QString& key) const
    {
        return ini().readString(section, key, u"<default>"_s);
    }
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGiveTheDefault)
{
    // No file exists yet, so the first read must fall back without error.
    EXPECT_EQ(read(u"Preferences"_s, u"AutoTotal"_s), u"<default>"_s);
    writeIni("[Other]\nAutoTotal=5\n[Preferences]\nFontSize=90\n");
    EXPECT_EQ(read(u"Missing"_s, u"AutoTotal"_s), u"<default>"_s);
    // AutoTotal exists only under [Other], so a lookup in [Preferences] misses it.
    EXPECT_EQ(read(u"Preferences"_s, u"AutoTotal"_s), u"<default>"_s);
    EXPECT_EQ(read(u"Preferences"_s, u"FontSize"_s), u"90"_s);
    EXPECT_FALSE(ini().hasKey(u"Preferences"_s, u"AutoTotal"_s));
    // hasKey ignores case in both the section and the key name.
    EXPECT_TRUE(ini().hasKey(u"preferences"_s, u"fontsize"_s));
}

TEST_F(IniFileTest, ReadsLikeThePrivateProfileFunctions)
{
    // Each line feeds one parsing rule checked below: a comment line, a key before any section,
    // text after the closing bracket, padded names, quoting, extra equals signs, an empty value, a
    // line without '=', a repeated key and a repeated section.
    writeIni("; AutoTotal=1 in a comment\n"
             "Orphan=before any section\n"
             "[ preferences ]  trailing text\n"
             "  autototal  =  7  \n"
             "Quoted = \"  spaced value  \"\n"
             "HalfQuote=\"open\n"
             "Equals=a=b=c\n"
             "Empty=\n"
             ";Commented=1\n"
             "NoEquals\n"
             "AutoTotal=8\n"
             "[Preferences]\n"
             "Later=second section of the same name\n"
             "[Next]\n"
             "Empty=x\n");
    const struct
    {
        QString key;
        QString expected;
    } cases[] = {
        {u"AutoTotal"_s, u"7"_s}, // names ignore case and blanks; the first key wins
        {u"AUTOTOTAL"_s, u"7"_s},        {u"Quoted"_s, u"  spaced value  "_s},
        {u"HalfQuote"_s, u"\"open"_s},   {u"Equals"_s, u"a=b=c"_s},
        {u"Empty"_s, QString()},         {u"Commented"_s, u"<default>"_s},
        {u"NoEquals"_s, u"<default>"_s}, {u"Orphan"_s, u"<default>"_s},
        {u"Later"_s, u"<default>"_s}, // only the first [Preferences] is searched
    };
    // Quotes are stripped only when they enclose the whole value, so a lone opening quote stays.
    // An empty value reads as empty text, not as the default.
    for (const auto& c : cases)
        EXPECT_EQ(read(u"Preferences"_s, c.key), c.expected) << c.key.toStdString();
}

TEST_F(IniFileTest, ReadingSeesEveryChangeAtOnce)
{
    writeIni("[S]\nk=1\n");
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"1"_s);
    // The new content has the same size as the old, yet the new value must be seen.
    writeIni("[S]\nk=2\n");
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"2"_s);
}

TEST_F(IniFileTest, AFreshFileIsReadAtEveryAccess)
{
    // Its times are too recent to tell a later write in the same clock tick apart.
    writeIni("[S]\nk=1\n");
    // diskReads is a process-wide counter, so only its change is checked.
    const quint64 before = IniFile::diskReads();
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"1"_s);
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"1"_s);
    // A just-written file is read from disk on both lookups.
    EXPECT_EQ(IniFile::diskReads(), before + 2);
}

TEST_F(IniFileTest, ASettledFileIsReadAgainOnlyWhenItChanged)
{
    writeIni("[S]\nk=1\nother=x\n");
    QThread::msleep(2100); // past the two seconds in which file times are not trusted
    const quint64 before = IniFile::diskReads();
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"1"_s);
    EXPECT_EQ(read(u"S"_s, u"other"_s), u"x"_s);
    EXPECT_TRUE(ini().hasKey(u"s"_s, u"K"_s));
    EXPECT_EQ(read(u"S"_s, u"missing"_s), u"<default>"_s);
    // Four lookups, including a miss and a hasKey call, are served by one disk read.
    EXPECT_EQ(IniFile::diskReads(), before + 1);

    // Another program rewrites it in place with the same size, then replaces it.
    writeIni("[S]\nk=2\nother=x\n");
    // The rewrite keeps the size, so seeing the change cannot depend on the size changing.
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"2"_s);
    ASSERT_TRUE(QFile::remove(SettingsFilePath()));
    writeIni("[S]\nk=3\n");
    // A removed and recreated file is read anew, and a key found only in the old file must not
    // survive.
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"3"_s);
    EXPECT_EQ(read(u"S"_s, u"other"_s), u"<default>"_s);
    // Gone: the defaults, and nothing held any more.
    ASSERT_TRUE(QFile::remove(SettingsFilePath()));
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"<default>"_s);
}

TEST_F(IniFileTest, SeveralKeysAreWrittenInOneReplacement)
{
    writeIni("[Win]\r\nTop=5\r\n[Other]\r\nLeft=9\r\n");
    const quint64 before = IniFile::diskReads();
    // "win" matches [Win] without regard to case. Existing keys are rewritten in place, and new
    // ones follow the section's last entry in the order given.
    ini().writeStrings(u"win"_s, {{u"Left"_s, u"1"_s}, {u"Top"_s, u"2"_s}, {u"Width"_s, u"3"_s}});
    // All three keys cost one read of the file before the single write.
    EXPECT_EQ(IniFile::diskReads(), before + 1);
    // The header keeps its case, and the added Left and Width lines use the file's CRLF endings.
    EXPECT_EQ(iniBytes(),
              QByteArray("[Win]\r\nTop=2\r\nLeft=1\r\nWidth=3\r\n[Other]\r\nLeft=9\r\n"));
    EXPECT_EQ(read(u"Win"_s, u"Left"_s), u"1"_s);
    EXPECT_EQ(read(u"Other"_s, u"Left"_s), u"9"_s);
}

TEST_F(IniFileTest, ReplacingAValueLeavesEveryOtherByteAlone)
{
    // The file mixes a comment, blank lines, an unknown key, a repeated key, bytes that are not
    // UTF-8 and a last line with no line break; none of these may change.
    const QByteArray before = "; Mivo settings\r\n"
                              "\r\n"
                              "[Settings]\r\n"
                              "url=https://example.org/\r\n"
                              "\r\n"
                              "[preferences]\r\n"
                              "Unknown = keep me \r\n"
                              "  FONTSIZE =  90 ; note\r\n"
                              "FontSize=70\r\n"
                              "\xff\xfe not utf-8\r\n"
                              "[MIVO Definition]\r\n"
                              "Left=10";
    writeIni(before);
    ini().writeString(u"Preferences"_s, u"FontSize"_s, u"120"_s);
    QByteArray expected = before;
    // Only the first matching line changes. Its key keeps the file's spelling, the padding goes,
    // and "; note" goes with the old value because it was part of it. The later FontSize=70 is
    // left alone.
    expected.replace("  FONTSIZE =  90 ; note\r\n", "FONTSIZE=120\r\n");
    EXPECT_EQ(iniBytes(), expected);
    EXPECT_EQ(read(u"Preferences"_s, u"FontSize"_s), u"120"_s);
}

TEST_F(IniFileTest, NewKeyGoesAfterTheLastEntryOfItsSection)
{
    // The new key follows B, the last entry, with the comment above B and the blank line after it
    // staying where they were.
    writeIni("[Preferences]\nA=1\n; comment\nB=2\n\n[Other]\nC=3\n");
    ini().writeString(u"PREFERENCES"_s, u"New"_s, u"x"_s);
    EXPECT_EQ(iniBytes(),
              QByteArray("[Preferences]\nA=1\n; comment\nB=2\nNew=x\n\n[Other]\nC=3\n"));

    // A section with no entries gets the key right after its header.
    writeIni("[Empty]\n[Other]\nC=3\n");
    ini().writeString(u"Empty"_s, u"K"_s, u"v"_s);
    EXPECT_EQ(iniBytes(), QByteArray("[Empty]\nK=v\n[Other]\nC=3\n"));
}

TEST_F(IniFileTest, MissingSectionIsAppendedWithTheFilesLineEnding)
{
    // The file lacks a final line break, so one is added first, in its own CRLF style, before the
    // new section.
    writeIni("[A]\r\nx=1");
    ini().writeString(u"B"_s, u"y"_s, u"2"_s);
    EXPECT_EQ(iniBytes(), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    // Keys in the last section of a file without a final line break.
    writeIni("[A]\nx=1");
    // z=3 follows x=1, again after a line break has been added.
    ini().writeString(u"A"_s, u"z"_s, u"3"_s);
    EXPECT_EQ(iniBytes(), QByteArray("[A]\nx=1\nz=3\n"));
}

TEST_F(IniFileTest, WriteCreatesTheFile)
{
    // With no file, a new one is created holding the section and LF line endings.
    ini().writeString(u"Preferences"_s, u"Theme"_s, u"classic"_s);
    EXPECT_EQ(iniBytes(), QByteArray("[Preferences]\nTheme=classic\n"));
}

TEST_F(IniFileTest, ByteOrderMarkIsToleratedAndKept)
{
    // The leading bytes are a UTF-8 byte order mark; they must not keep [Preferences] from being
    // found.
    writeIni("\xEF\xBB\xBF[Preferences]\nTheme=dark\n");
    EXPECT_EQ(read(u"Preferences"_s, u"Theme"_s), u"dark"_s);
    ini().writeString(u"Preferences"_s, u"Voice01"_s, u"Tiếng Việt"_s);
    // Values are written as UTF-8, and the mark stays at the start.
    EXPECT_EQ(iniBytes(), QByteArray("\xEF\xBB\xBF[Preferences]\nTheme=dark\nVoice01=") +
                              u"Tiếng Việt"_s.toUtf8() + "\n");
    EXPECT_EQ(read(u"Preferences"_s, u"Voice01"_s), u"Tiếng Việt"_s);
}

TEST_F(IniFileTest, ValueWithLineBreaksStaysOnOneLine)
{
    writeIni("[S]\nk=1\nother=2\n");
    // A value holding line breaks could otherwise add keys. Each break, with CR LF counted as one,
    // becomes a single space.
    ini().writeString(u"S"_s, u"k"_s, u"a\nother=3\r\nb"_s);
    // other keeps its old value, so no extra line was written.
    EXPECT_EQ(read(u"S"_s, u"other"_s), u"2"_s);
    EXPECT_EQ(read(u"S"_s, u"k"_s), u"a other=3 b"_s);
}

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesNothingBehind)
{
    writeBytes(path(u"plain.txt"_s), "not a folder");
    // The parent path is a regular file, so no write can create Mivo.ini.
    const IniFile blocked(path(u"plain.txt/Mivo.ini"_s));
    EXPECT_THROW(blocked.writeString(u"S"_s, u"k"_s, u"v"_s), SettingsWriteError);
    // After the failure, reads still fall back to the default.
    EXPECT_EQ(blocked.readString(u"S"_s, u"k"_s, u"d"_s), u"d"_s);
    // The file blocking the path is left untouched.
    EXPECT_EQ(readBytes(path(u"plain.txt"_s)), QByteArray("not a folder"));
}

// Mivo.ini is read only when it is a regular file no larger than
// IniFile::kMaxSize: a FIFO put in its place once froze the start in open(),
// a runaway file made every start slow and large. Reads then give the
// defaults at once, writes refuse, the user is told, and nothing is touched.
TEST_F(IniFileTest, OnlyARegularFileOfSaneSizeIsRead)
{
    const QByteArray settings = "[Preferences]\nAutoTotal=7\n";
    // settings plus kMaxSize semicolons is strictly over the limit, and the padding would parse as
    // comment lines if the file were read.
    const QByteArray large = settings + QByteArray(IniFile::kMaxSize, ';');
    const struct
    {
        const char* label;
        std::function<void()> make;
        QString problem; // the start of SettingsFileProblem()
    } cases[] = {
        {"a FIFO",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsFilePath()).constData(), 0600), 0); },
         u"\""_s + SettingsFilePath() + u"\" không phải là một tệp thông thường"_s},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(SettingsFilePath())); },
         u"\""_s + SettingsFilePath() + u"\" không phải là một tệp thông thường"_s},
        {"too large", [&] { writeIni(large); },
         u"Tệp thiết lập \""_s + SettingsFilePath() + u"\" lớn hơn 1 MB"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with nothing at the settings path, whether a file or a folder stood
        // there before.
        QFile::remove(SettingsFilePath());
        QDir(SettingsFilePath()).removeRecursively();
        c.make();
        // Whatever stands there, reads give the default without blocking.
        EXPECT_EQ(read(u"Preferences"_s, u"AutoTotal"_s), u"<default>"_s);
        EXPECT_THROW(ini().writeString(u"Preferences"_s, u"AutoTotal"_s, u"9"_s),
                     SettingsWriteError);
        // The refusal is recorded for the user, with a problem text that names the path.
        EXPECT_TRUE(SettingsFileCorrupt());
        EXPECT_TRUE(SettingsFileProblem().startsWith(c.problem))
            << SettingsFileProblem().toStdString();
        const QFileInfo after(SettingsFilePath());
        EXPECT_TRUE(after.exists());
        // Only the oversized case is a regular file, and its bytes must stay as written.
        if (after.isFile()) {
            EXPECT_EQ(iniBytes(), large);
        }
    }
    // The largest file allowed is read as any other.
    QFile::remove(SettingsFilePath());
    QDir(SettingsFilePath()).removeRecursively();
    // Exactly kMaxSize bytes, so the limit is inclusive.
    writeIni(settings + QByteArray(IniFile::kMaxSize - settings.size(), ';'));
    EXPECT_EQ(read(u"Preferences"_s, u"AutoTotal"_s), u"7"_s);
    // After this good read, no problem is reported any more.
    EXPECT_EQ(SettingsFileProblem(), QString());
    EXPECT_FALSE(SettingsFileCorrupt());
}

// The log and other exchange files are opened without waiting for a reader.
TEST_F(IniFileTest, AFifoInPlaceOfAnExchangeFileNeverBlocks)
{
    const QString log = path(u"Mivo.log"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    // WriteLog must return even though no process has the FIFO open for reading.
    WriteLog(u"nothing waits for this"_s);
    QFile fifo(log);
    // OpenRegularFile refuses a FIFO for reading and for appending.
    EXPECT_FALSE(OpenRegularFile(fifo, QIODevice::ReadOnly));
    EXPECT_FALSE(OpenRegularFile(fifo, QIODevice::WriteOnly | QIODevice::Append));
    QByteArray data;
    EXPECT_EQ(ReadRegularFile(log, 100, data), RegularFileStatus::NotRegular);
    // A missing path is reported apart from one that is not a regular file.
    EXPECT_EQ(ReadRegularFile(path(u"none"_s), 100, data), RegularFileStatus::Missing);

    writeBytes(path(u"small.txt"_s), "0123456789");
    // With a limit of 4, a 10-byte file reports TooLarge yet still hands back its first 4 bytes.
    EXPECT_EQ(ReadRegularFile(path(u"small.txt"_s), 4, data), RegularFileStatus::TooLarge);
    EXPECT_EQ(data, "0123");
    // A limit equal to the size is accepted.
    EXPECT_EQ(ReadRegularFile(path(u"small.txt"_s), 10, data), RegularFileStatus::Ok);
    EXPECT_EQ(data, "0123456789");
    QFile created(path(u"new.log"_s));
    // Appending to an absent regular path creates the file.
    ASSERT_TRUE(OpenRegularFile(created, QIODevice::WriteOnly | QIODevice::Append));
    created.write("x");
    created.close();
    EXPECT_EQ(readBytes(path(u"new.log"_s)), "x");
}

} // namespace
