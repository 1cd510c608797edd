/*
 * Tests the importers for StarDict, dictd, DSL, tab files and FVDP. Each test builds a small
 * source in a temporary directory, either written by hand or made with external tools (tabfile,
 * gzip, dictzip, dictfmt). It reads the source with ReadAllEntries and checks headwords, fields
 * and BodyHtml. Damaged copies are checked by a fragment of the ImportError message they raise.
 * The ReadersTest fixture provides the directory and failureOf, DictdTest adds a dictfmt/dictzip
 * build step, and tests whose tools are not installed are skipped.
 */
#include "importTestHelpers.h"

#include "import/bodyHtml.h"
#include "import/fvdpHead.h"
#include "import/importError.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

class ReadersTest : public ::testing::Test
{
protected:
    // Resolves a name inside the fixture's own QTemporaryDir, which gtest creates anew for each
    // test, so files written by one test never reach another.
    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    // ImportError's message for reading the whole source; empty when it read fine.
    static QString failureOf(ImportFormat format, const QString& source)
    {
        // Only ImportError is caught; any other exception escapes and fails the test as an error
        // instead of producing a message.
        try {
            ReadAllEntries(format, source);
        } catch (const ImportError& e) {
            return e.message();
        }
        // Tests check the result with contains(expected), so a read that unexpectedly succeeds
        // returns an empty string and fails that check.
        return QString();
    }

    QTemporaryDir dir;
};

// Keeps the readers' output order, so a comparison with a QStringList checks order as well as
// content.
QStringList headwords(const QList<ImportEntry>& entries)
{
    QStringList words;
    for (const ImportEntry& e : entries)
        words << e.headword;
    return words;
}

// ---- StarDict --------------------------------------------------------------

TEST_F(ReadersTest, StarDictHandMadeWithSynonyms)
{
    // The synonym "táo" points at word index 0, and the expected list shows it read directly after
    // "apple" with the same text, before "book".
    const QString ifo = WriteStarDict(
        dir.path(), u"sd"_s, {{"apple", "quả táo\nmột loại trái cây"}, {"book", "quyển <sách>"}},
        "m", {{"táo", 0}});
    const QList<ImportEntry> entries = ReadAllEntries(ImportFormat::StarDict, ifo);
    ASSERT_EQ(headwords(entries), (QStringList{u"apple"_s, u"táo"_s, u"book"_s}));
    EXPECT_EQ(entries[0].plainText, u"quả táo\nmột loại trái cây"_s);
    EXPECT_EQ(entries[1].plainText, entries[0].plainText);
    // Plain 'm' text is HTML-escaped into one paragraph per line, so "<sách>" comes out as
    // "&lt;sách&gt;".
    EXPECT_EQ(BodyHtml(entries[2]), u"<div class=\"sml\"><p>quyển &lt;sách&gt;</p></div>"_s);
}

TEST_F(ReadersTest, StarDictTypedItemsWithoutSameTypeSequence)
{
    // 't' phonetic, 'm' text, 'W' a sized binary item that is skipped.
    QByteArray data = "t" + QByteArray("haʊs") + '\0' + "m" + QByteArray("ngôi nhà") + '\0' + "W" +
                      QByteArray::fromHex("00000003") + "abc";
    // The second word uses type 'h', so its text lands in html rather than plainText.
    const QString ifo = WriteStarDict(dir.path(), u"typed"_s,
                                      {{"house", data}, {"web", "h<b>mạng</b>"}}, QByteArray());
    const QList<ImportEntry> entries = ReadAllEntries(ImportFormat::StarDict, ifo);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].phonetic, u"haʊs"_s);
    EXPECT_EQ(entries[0].plainText, u"ngôi nhà"_s);
    EXPECT_EQ(entries[1].html, u"<b>mạng</b>"_s);
}

TEST_F(ReadersTest, StarDictBuiltByTabfileWithDictzip)
{
    // The "\\n" inside the tab text is tabfile's escape for a line break, which the read text must
    // show as a real newline.
    const QString ifo = BuildStarDictWithTabfile(
        dir.path(), u"tool"_s, "apple\tquả táo\\nmột loại trái cây\nbook\tquyển sách\n");
    if (ifo.isEmpty())
        GTEST_SKIP() << "stardict-tools (tabfile) is not installed";
    // Confirms that the tool compressed the dictionary, so this test covers reading a .dict.dz
    // rather than a plain .dict.
    ASSERT_TRUE(QFile::exists(path(u"tool.dict.dz"_s)));
    const QList<ImportEntry> entries = ReadAllEntries(ImportFormat::StarDict, ifo);
    ASSERT_EQ(headwords(entries), (QStringList{u"apple"_s, u"book"_s}));
    EXPECT_EQ(entries[0].plainText, u"quả táo\nmột loại trái cây"_s);
}

TEST_F(ReadersTest, StarDictGzippedIndex)
{
    const QString gzip = FindTool(u"gzip"_s);
    if (gzip.isEmpty())
        GTEST_SKIP() << "gzip is not installed";
    const QString ifo = WriteStarDict(dir.path(), u"gz"_s, {{"a", "x"}, {"b", "y"}});
    // gzip replaces gz.idx with gz.idx.gz, leaving only the compressed index for the reader to
    // find.
    ASSERT_TRUE(RunTool(gzip, {u"gz.idx"_s}, dir.path()));
    ASSERT_TRUE(QFile::exists(path(u"gz.idx.gz"_s)));
    EXPECT_EQ(headwords(ReadAllEntries(ImportFormat::StarDict, ifo)),
              (QStringList{u"a"_s, u"b"_s}));
}

// Each case damages one part of a freshly written two-word dictionary and expects a fragment of
// the message that names the failure, in some cases the damaged file.
TEST_F(ReadersTest, BrokenStarDictFilesAreReported)
{
    const QList<StarDictWord> words{{"apple", "quả táo"}, {"book", "quyển sách"}};
    const QString dictzip = FindTool(u"dictzip"_s);
    const struct
    {
        const char* what;
        std::function<void(const QString& base)> damage;
        const char* expected;
    } cases[] = {
        {"truncated idx", [](const QString& b) { Truncate(b + u".idx"_s, 20); }, "sd.idx"},
        {"truncated dict", [](const QString& b) { Truncate(b + u".dict"_s, 12); }, "sd.dict"},
        {"missing dict", [](const QString& b) { QFile::remove(b + u".dict"_s); }, "Thiếu file"},
        {"not an ifo", [](const QString& b) { WriteFile(b + u".ifo"_s, "hello\n"); },
         "không phải file .ifo"},
        {"wrong wordcount",
         [](const QString& b) {
             QFile f(b + u".ifo"_s);
             f.open(QIODevice::ReadOnly);
             QByteArray ifo = f.readAll();
             f.close();
             WriteFile(b + u".ifo"_s, ifo.replace("wordcount=2", "wordcount=3"));
         },
         "file .ifo ghi 3"},
        {"truncated dict.dz",
         [&](const QString& b) {
             ASSERT_TRUE(RunTool(dictzip, {b + u".dict"_s}, QString()));
             // dictzip turns sd.dict into sd.dict.dz, and cutting its last 6 bytes removes part of
             // the gzip trailer, so the data ends before the stream does.
             Truncate(b + u".dict.dz"_s, QFileInfo(b + u".dict.dz"_s).size() - 6);
         },
         "bị hỏng hoặc không đầy đủ"},
    };
    for (const auto& c : cases) {
        // Without dictzip only this case is dropped; all the others still run.
        if (QByteArray(c.what) == "truncated dict.dz" && dictzip.isEmpty())
            continue;
        // A new directory per case keeps each damage from affecting the cases after it.
        QTemporaryDir d;
        const QString ifo = WriteStarDict(d.path(), u"sd"_s, words);
        c.damage(d.path() + u"/sd"_s);
        const QString message = failureOf(ImportFormat::StarDict, ifo);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.what << ": " << message.toStdString();
    }
}

// ---- dictd -------------------------------------------------------------------

class DictdTest : public ReadersTest
{
protected:
    // Builds dd.index and dd.dict.dz with dictfmt and dictzip; false when missing.
    bool build()
    {
        // Both tools are needed: dictfmt writes dd.index and dd.dict, and dictzip then compresses
        // the dictionary.
        const QString dictfmt = FindTool(u"dictfmt"_s);
        const QString dictzip = FindTool(u"dictzip"_s);
        if (dictfmt.isEmpty() || dictzip.isEmpty())
            return false;
        // Input in dictfmt's -c5 layout, where a line of underscores and a blank line come before
        // each headword line, followed by its definition lines.
        WriteFile(path(u"in.txt"_s), "_____\n\napple\nquả táo\nmột loại trái cây\n_____\n\n"
                                     "book\nquyển sách <b>\n");
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setStandardInputFile(path(u"in.txt"_s));
        p.start(dictfmt, {u"-c5"_s, u"--utf8"_s, u"-s"_s, u"Thử"_s, u"-u"_s, u"x"_s, u"dd"_s});
        // This uses EXPECT rather than ASSERT, so a failed dictfmt run still returns true and the
        // test goes on to report what the reader made of the output.
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
        EXPECT_TRUE(RunTool(dictzip, {u"dd.dict"_s}, dir.path()));
        return true;
    }
};

TEST_F(DictdTest, DictfmtAndDictzipOutputIsRead)
{
    if (!build())
        GTEST_SKIP() << "dictfmt or dictzip is not installed";
    const QList<ImportEntry> entries = ReadAllEntries(ImportFormat::Dictd, path(u"dd.index"_s));
    ASSERT_EQ(headwords(entries), (QStringList{u"apple"_s, u"book"_s}));
    // The expected text begins with the headword line, because the definition as stored in dd.dict
    // starts with it.
    EXPECT_EQ(entries[0].plainText, u"apple\nquả táo\nmột loại trái cây\n"_s);
    EXPECT_EQ(BodyHtml(entries[1]),
              u"<div class=\"sml\"><p>book</p>\n<p>quyển sách &lt;b&gt;</p></div>"_s);
}

TEST_F(DictdTest, BrokenDictdFilesAreReported)
{
    if (!build())
        GTEST_SKIP() << "dictfmt or dictzip is not installed";
    const QString dz = path(u"dd.dict.dz"_s);
    // A copy of the good archive is kept so the index checks below run against intact data.
    QFile::copy(dz, path(u"keep.dz"_s));
    // Cutting the archive in half leaves entries whose data cannot be decompressed.
    Truncate(dz, QFileInfo(dz).size() / 2);
    EXPECT_TRUE(failureOf(ImportFormat::Dictd, path(u"dd.index"_s))
                    .contains(u"bị hỏng hoặc không đầy đủ"_s));

    QFile::remove(dz);
    // The intact archive is restored so the next failures can only come from the index.
    QFile::copy(path(u"keep.dz"_s), dz);
    QFile index(path(u"dd.index"_s));
    index.open(QIODevice::ReadOnly);
    const QByteArray text = index.readAll();
    index.close();
    WriteFile(path(u"dd.index"_s), text + "cat\tZZZZ\tB\n"); // points past the end
    EXPECT_TRUE(failureOf(ImportFormat::Dictd, path(u"dd.index"_s)).contains(u"nằm ngoài"_s));
    // The write starts again from the original index text, so the unfinished last line is the only
    // fault.
    WriteFile(path(u"dd.index"_s), text + "cat\tA"); // cut inside a line
    EXPECT_TRUE(failureOf(ImportFormat::Dictd, path(u"dd.index"_s)).contains(u"cắt cụt"_s));
}

// ---- DSL -----------------------------------------------------------------------

const QString kDsl =
    u"#NAME \"Thử\"\n#INDEX_LANGUAGE \"English\"\n#CONTENTS_LANGUAGE \"Vietnamese\"\n\n"
    u"house\nhome {{gần nghĩa}}\n"
    u"\t[t]haʊs[/t]\n"
    u"\t[p]n[/p]\n"
    u"\t[m1]1. [trn]ngôi nhà[/trn][/m]\n"
    u"\t[m2][ex][lang id=1033]a big ~[/lang] — một ngôi nhà lớn[/ex][/m]\n"
    u"\t[m1]2. [trn]gia đình \\[cũ\\][/trn] [s]house.wav[/s][/m]\n"
    u"\t[p]v[/p]\n"
    u"\t[m1][trn]cho ở <<lodge>>[/trn][/m]\n"
    u"\n"
    u"cat\n"
    u"\t[m1]con mèo[/m]\n"_s;

TEST_F(ReadersTest, DslInUtf16WithBomAndInUtf8GiveTheSameEntries)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // A FF FE byte-order mark followed by UTF-16LE text; the reader must detect the encoding from
    // the mark and produce the same bodies as the UTF-8 copy.
    const QByteArray le = QByteArray("\xFF\xFE", 2) + QByteArray(utf16.encode(kDsl));
    const QList<ImportEntry> fromUtf16 =
        ReadAllEntries(ImportFormat::Dsl, WriteFile(path(u"a.dsl"_s), le));
    const QList<ImportEntry> fromUtf8 =
        ReadAllEntries(ImportFormat::Dsl, WriteFile(path(u"b.dsl"_s), kDsl.toUtf8()));
    // "home" on the line after "house" is a second headword for the same card, which gives three
    // entries from two cards.
    ASSERT_EQ(headwords(fromUtf16), (QStringList{u"house"_s, u"home"_s, u"cat"_s}));
    ASSERT_EQ(fromUtf8.size(), fromUtf16.size());
    for (qsizetype i = 0; i < fromUtf8.size(); ++i)
        EXPECT_EQ(BodyHtml(fromUtf8[i]), BodyHtml(fromUtf16[i]));

    const ImportEntry& house = fromUtf16[0];
    EXPECT_EQ(house.phonetic, u"haʊs"_s);
    ASSERT_EQ(house.groups.size(), 2);
    EXPECT_EQ(house.groups[0].partOfSpeech, u"n"_s);
    ASSERT_EQ(house.groups[0].meanings.size(), 2);
    EXPECT_EQ(house.groups[0].meanings[0].text, u"1. ngôi nhà"_s);
    ASSERT_EQ(house.groups[0].meanings[0].examples.size(), 1);
    // The "~" in the example is replaced by the card's headword, "house".
    EXPECT_EQ(house.groups[0].meanings[0].examples[0].sentence, u"a big house"_s);
    EXPECT_EQ(house.groups[0].meanings[0].examples[0].translation, u"một ngôi nhà lớn"_s);
    // The escaped brackets \[ \] are kept as literal brackets rather than read as tags.
    EXPECT_EQ(house.groups[0].meanings[1].text, u"2. gia đình [cũ]"_s);
    // The << >> reference marks are dropped, leaving only the word "lodge".
    EXPECT_EQ(house.groups[1].meanings[0].text, u"cho ở lodge"_s);
    EXPECT_EQ(BodyHtml(fromUtf16[1]), BodyHtml(house)); // "home" shares the article
    EXPECT_FALSE(BodyHtml(house).contains(u"gần nghĩa"_s));
}

TEST_F(ReadersTest, BrokenDslIsReported)
{
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    // The extra byte makes the UTF-16 data an odd number of bytes long, which is reported as cut
    // off.
    const QByteArray odd = QByteArray("\xFF\xFE", 2) + QByteArray(utf16.encode(kDsl)) + 'x';
    EXPECT_TRUE(
        failureOf(ImportFormat::Dsl, WriteFile(path(u"odd.dsl"_s), odd)).contains(u"cắt cụt"_s));
    // The byte E9 on its own is not valid UTF-8, and with no byte-order mark the file is rejected
    // as not being text.
    EXPECT_TRUE(failureOf(ImportFormat::Dsl, WriteFile(path(u"latin.dsl"_s), "h\xE9llo\n\tx\n"))
                    .contains(u"không phải văn bản"_s));
    // No line is indented, so no line can be a definition and the file has no entries.
    EXPECT_TRUE(failureOf(ImportFormat::Dsl, WriteFile(path(u"flat.dsl"_s), "a\nb\n"))
                    .contains(u"không có mục"_s));
    const QString gzip = FindTool(u"gzip"_s);
    if (!gzip.isEmpty()) {
        WriteFile(path(u"z.dsl"_s), kDsl.toUtf8());
        // "-S .dz" makes gzip write z.dsl.dz, the name the DSL reader accepts for compressed
        // files.
        ASSERT_TRUE(RunTool(gzip, {u"-S"_s, u".dz"_s, u"z.dsl"_s}, dir.path()));
        EXPECT_EQ(ReadAllEntries(ImportFormat::Dsl, path(u"z.dsl.dz"_s)).size(), 3);
        Truncate(path(u"z.dsl.dz"_s), 30);
        EXPECT_TRUE(failureOf(ImportFormat::Dsl, path(u"z.dsl.dz"_s)).contains(u"bị hỏng"_s));
    }
}

// ---- Tab file -----------------------------------------------------------------

TEST_F(ReadersTest, TabFileUnescapesLineBreaksAndRejectsLinesWithoutTab)
{
    // The input starts with a UTF-8 byte-order mark, ends a line with CRLF and has a blank line.
    // "\\n" becomes a line break, while "\\\\n" yields a literal backslash followed by n.
    const QString tab = WriteFile(path(u"t.txt"_s),
                                  "\xEF\xBB\xBFhello\tl\xE1\xBB\x9Di ch\xC3\xA0o\\nxin ch\xC3\xA0o"
                                  "\\\\n\r\n\nworld\tth\xE1\xBA\xBF gi\xE1\xBB\x9Bi\n");
    const QList<ImportEntry> entries = ReadAllEntries(ImportFormat::Tab, tab);
    ASSERT_EQ(headwords(entries), (QStringList{u"hello"_s, u"world"_s}));
    EXPECT_EQ(entries[0].plainText, u"lời chào\nxin chào\\n"_s);

    // The message names the 1-based line without a tab, here the second.
    EXPECT_TRUE(failureOf(ImportFormat::Tab, WriteFile(path(u"bad.txt"_s), "a\tb\nno tab here\n"))
                    .contains(u"dòng 2"_s));
    // The bytes FF FE are not valid UTF-8 inside the definition, so the file is rejected.
    EXPECT_TRUE(failureOf(ImportFormat::Tab, WriteFile(path(u"bin.txt"_s), "a\t\xFF\xFE\n"))
                    .contains(u"UTF-8"_s));
}

// ---- FVDP ----------------------------------------------------------------------

// Lines from the FVDP Vietnamese-English file, with its malformed entries.
const QByteArray kFvdp = "@00-database-short\n"
                         "- FVDP Vietnamese-English dictionary\n"
                         "\n"
                         "@a dua\n"
                         "* verb\n"
                         "- To ape, to chime in, to join in\n"
                         "=a dua theo lối ăn mặc lố lăng+to ape other's eccentric style of dress\n"
                         "=người hay a dua bắt chước+a copy-cat\n"
                         "\n"
                         "@\n"
                         "- ái nữ\n"
                         "* noun\n"
                         "- Daughter\n"
                         "\n"
                         "@buồm\n"
                         "* noun\n"
                         "- Sail\n"
                         "=thuyền buồm+a sailling boat\n"
                         "!thuận buồm xuôi gió\n"
                         "-xem thuận\n"
                         "\n"
                         "@ lui\n"
                         "* noun\n"
                         "* verb\n"
                         "- to move back; to fall back\n"
                         "\n"
                         "\xEF\xBB\xBF@house /haus/\n"
                         "- ngôi nhà\n"
                         "\n"
                         "@do\n"
                         "* trạng ngữ by; because of\n"
                         "\n"
                         "@bửu bối\n"
                         "@\n"
                         "* noun\n"
                         "- lost headword\n";

TEST_F(ReadersTest, FvdpEntriesIncludingTheMalformedOnes)
{
    const QList<ImportEntry> entries =
        ReadAllEntries(ImportFormat::Fvdp, WriteFile(path(u"v.txt"_s), kFvdp));
    // The "@00-database-short" header block gives no entry. A bare "@" takes its headword from the
    // following "- " line, and the space in "@ lui" is trimmed. The byte-order mark before
    // "@house" is ignored. Neither "@bửu bối" nor the bare "@" after it yields an entry.
    ASSERT_EQ(headwords(entries),
              (QStringList{u"a dua"_s, u"ái nữ"_s, u"buồm"_s, u"lui"_s, u"house"_s, u"do"_s}));
    // "* verb" becomes the Vietnamese part-of-speech heading with id pos_00. Each
    // "=sentence+translation" line becomes a bold sentence followed by a span, with the apostrophe
    // escaped as &#39;.
    EXPECT_EQ(BodyHtml(entries[0]),
              u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
              u"onClick=\"svover('pos_00');\">động từ</a></div><div class=\"info\">"
              u"<div class=\"sml\"><p>To ape, to chime in, to join in</p>"
              u"<div class=\"ex\"><b>a dua theo lối ăn mặc lố lăng</b> <span>to ape other&#39;s "
              u"eccentric style of dress</span></div>"
              u"<div class=\"ex\"><b>người hay a dua bắt chước</b> <span>a copy-cat</span></div>"
              u"</div></div></div>"_s);
    EXPECT_EQ(entries[1].groups.size(), 1);
    // English part-of-speech names read in Vietnamese, like every other page.
    EXPECT_EQ(entries[1].groups[0].partOfSpeech, u"danh từ"_s);
    EXPECT_EQ(entries[1].groups[0].meanings[0].text, u"Daughter"_s);
    // The "!" idiom line and the "-xem thuận" line follow "- Sail" as two further meanings, giving
    // three.
    const QList<ImportMeaning>& sail = entries[2].groups[0].meanings;
    ASSERT_EQ(sail.size(), 3);
    EXPECT_EQ(sail[1].text, u"thuận buồm xuôi gió"_s);
    EXPECT_EQ(sail[2].text, u"xem thuận"_s);
    // For "lui" the verb group becomes the first group shown, so it takes id pos_00.
    EXPECT_TRUE(BodyHtml(entries[3]).contains(u"id=\"pos_00\""_s));
    // the empty noun group vanishes
    EXPECT_TRUE(BodyHtml(entries[3]).contains(u">động từ</a>"_s));
    EXPECT_EQ(entries[4].phonetic, u"haus"_s);
    // The definition sits on the part-of-speech line; an entry with no line at
    // all ("bửu bối") has nothing to keep.
    EXPECT_TRUE(BodyHtml(entries[5]).contains(u">trạng ngữ by; because of</a>"_s));

    // Text whose first line is not an "@" head line is rejected, and the message names FVDP.
    EXPECT_TRUE(failureOf(ImportFormat::Fvdp, WriteFile(path(u"x.txt"_s), "hello\n@a\n- b\n"))
                    .contains(u"FVDP"_s));
}

// Head lines as the FVDP English-Vietnamese database writes them.
TEST(FvdpHead, HeadwordBeforeTheFirstSlashPair)
{
    struct Case
    {
        QString head;
        QString headword;
        QString phonetic;
    };
    // The headword is the text before the first /…/ pair, and that pair gives the phonetic. With
    // "abdicant" the phonetic is the second pair, because the parenthesized form that follows the
    // first pair equals the headword. A single slash with no closing pair, or an empty headword
    // before the pair ("@ /haus/"), leaves the whole text as the headword with no phonetic.
    const Case cases[] = {
        {u"@house /haus/"_s, u"house"_s, u"haus"_s},
        {u"@house arrest"_s, u"house arrest"_s, QString()},
        {u"@business /'biznis/ (biz) /biz/ (busyness) /'bizinis/"_s, u"business"_s, u"'biznis"_s},
        {u"@abdicant /'æbdikeitə/ (abdicant) /'æbdikənt/"_s, u"abdicant"_s, u"'æbdikənt"_s},
        {u"@access /space trade - off model"_s, u"access /space trade - off model"_s, QString()},
        {u"@garnishing /'gɑ:niʃiɳ//"_s, u"garnishing"_s, u"'gɑ:niʃiɳ"_s},
        {u"@ /haus/"_s, u"/haus/"_s, QString()},
    };
    for (const Case& c : cases) {
        QString headword, phonetic;
        EXPECT_TRUE(SplitFvdpHead(c.head, headword, phonetic)) << c.head.toStdString();
        EXPECT_EQ(headword, c.headword);
        EXPECT_EQ(phonetic, c.phonetic);
    }
    QString headword, phonetic;
    // A head line with nothing after "@" has no headword at all, and the call reports false.
    EXPECT_FALSE(SplitFvdpHead(u"@"_s, headword, phonetic));
}

} // namespace
