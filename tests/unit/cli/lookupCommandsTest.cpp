/*
 * Exercises the command-line program's read commands, plus history and export, by running it as a
 * separate process. Most tests share one fixture folder built once for the suite, with five
 * dictionaries in a fixed order. The tests pin the output formats, the order in which dictionaries
 * are searched, and the exit-code rule: 0 for help or found, 1 for nothing found, 2 for a usage
 * error, 3 for no usable store. They also check how folder options, a FIFO settings file, damaged
 * dictionaries and an unreadable main store are reported. The history and export tests write rows
 * in-process through Stores and close them before the program reads the same files.
 */
#include "cliRunner.h"
#include "fixtureBuilder.h"
#include "recordingDialogs.h"

#include "store/catalogue.h"
#include "store/historiesDatabase.h"
#include "store/storeError.h"
#include "store/stores.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// This body builds the AVA entry and is also compared with the --html and --json output, which
// must return it unchanged.
const QString kHouseBody =
    u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
    u"onClick=\"svover('pos_00');\">danh từ</a></div><div class=\"info\"><div class=\"sml\">"
    u"<p>ngôi nhà</p><div class=\"ex\"><b>a big house</b> <span>một ngôi nhà lớn</span></div>"
    u"</div></div></div>"_s;

// One program folder for the suite: AVA first, then a Vietnamese dictionary and
// the personal one; a hidden dictionary that no search may touch.
class CliTest : public ::testing::Test
{
protected:
    // ord fixes the search order: AVA, Việt Anh, Cá nhân, Secret, Bible. Secret is hidden, and
    // Bible carries a books table and a link_id so that a reference like "Giăng 3:16" resolves to
    // the chapter entry.
    static void SetUpTestSuite()
    {
        fx = std::make_unique<FixtureBuilder>();
        fx->writeUserFiles();
        fx->addDictionary(
            {.name = u"AVA"_s,
             .entries = {{.title = u"house"_s, .body = kHouseBody, .phonetic = u"haʊs"_s},
                         {.title = u"household"_s, .body = u"<p>hộ gia đình</p>"_s},
                         {.title = u"mouse"_s, .body = u"<p>con chuột</p>"_s},
                         {.title = u"run"_s, .body = u"<p>chạy</p>"_s}},
             .tables = KodauTable,
             .built_in = 1,
             .ord = 1});
        fx->addDictionary({.name = u"Việt Anh"_s,
                           .entries = {{.title = u"nhà"_s, .body = u"<p>house; home</p>"_s}},
                           .ord = 2});
        fx->addDictionary({.name = u"Cá nhân"_s,
                           .entries = {{.title = u"mivo"_s, .body = u"<p>từ điển</p>"_s}},
                           .built_in = 1,
                           .ord = 3});
        fx->addDictionary({.name = u"Secret"_s,
                           .entries = {{.title = u"hidden"_s, .body = u"<p>ẩn</p>"_s}},
                           .visible = 0,
                           .ord = 4});
        fx->addDictionary(
            {.name = u"Bible"_s,
             .entries = {{.title = u"Giăng 3"_s,
                          .body =
                              u"<sup>16</sup>Vì Đức Chúa Trời yêu thương thế gian<sup>17</sup>Vả"_s,
                          .link_id = u"giăng 3"_s}},
             .tables = BooksTable | SourceTable,
             .books = {{.title_vi = u"giăng"_s,
                        .abbr_vi = u"gi"_s,
                        .abbr1 = u"jn"_s,
                        .abbr2 = u"jhn"_s,
                        .abbr3 = u"joh"_s,
                        .abbr_en = u"john"_s,
                        .tag = u"giăng Giăng john"_s}},
             .sources = {u"Kinh Thánh"_s},
             .ord = 5});
        fx->writeMainStore();
    }
    static void TearDownTestSuite() { fx.reset(); }

    static CliResult run(const QStringList& args) { return RunCli(fx->programFolder(), args); }

    // Shared by every test in the suite; built once and released in TearDownTestSuite.
    static inline std::unique_ptr<FixtureBuilder> fx;
};

TEST_F(CliTest, LookupPrintsDictionaryHeadwordPhoneticAndPlainBody)
{
    // toLower gives "  house! ", so the program itself must strip the spaces and the exclamation
    // mark. The body comes out as plain text, one line per block: the part-of-speech link, the
    // meaning, then the example with its bold and translated halves joined by a space.
    const CliResult r = run({u"lookup"_s, u"  House! "_s.toLower()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"AVA: house\n/haʊs/\ndanh từ\nngôi nhà\na big house một ngôi nhà lớn\n"_s);
}

TEST_F(CliTest, LookupFindsLaterDictionariesInOrderAndBaseForms)
{
    struct Case
    {
        QStringList args;
        QString firstLine; // empty: not found
    };
    // A row with an empty first line expects exit 1 and no stdout; otherwise only the first output
    // line, "dictionary: headword", is compared. "run" with --dict "Việt Anh" fails because only
    // AVA holds it, which shows that --dict restricts the search.
    const Case cases[] = {
        {{u"lookup"_s, u"nhà"_s}, u"Việt Anh: nhà"_s},
        {{u"lookup"_s, u"Nhà."_s}, u"Việt Anh: nhà"_s}, // normalised to lower case
        {{u"lookup"_s, u"houses"_s}, u"AVA: house"_s},  // base form
        {{u"lookup"_s, u"mivo"_s}, u"Cá nhân: mivo"_s},
        {{u"lookup"_s, u"hidden"_s}, QString()}, // hidden dictionary
        {{u"lookup"_s, u"run"_s, u"--dict"_s, u"Việt Anh"_s}, QString()},
        {{u"lookup"_s, u"nothing"_s}, QString()},
        // Verse digits survive: the reference parser, not normalisation, reads them.
        {{u"lookup"_s, u"Giăng 3:16"_s, u"--dict"_s, u"Bible"_s}, u"Bible: Giăng 3"_s},
        {{u"lookup"_s, u"Giăng 3:16"_s}, u"Bible: Giăng 3"_s},
        {{u"lookup"_s, u"Giăng 3"_s, u"--dict"_s, u"Bible"_s}, u"Bible: Giăng 3"_s},
    };
    for (const Case& c : cases) {
        const CliResult r = run(c.args);
        if (c.firstLine.isEmpty()) {
            EXPECT_EQ(r.exitCode, 1) << c.args.join(u' ').toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        } else {
            EXPECT_EQ(r.exitCode, 0) << c.args.join(u' ').toStdString();
            EXPECT_EQ(r.out.section(u'\n', 0, 0), c.firstLine);
        }
    }
}

TEST_F(CliTest, ScripturePagesShowTheChapter)
{
    // The chapter, not the list of every chapter of the book.
    const CliResult r = run({u"page"_s, u"Giăng 3"_s, u"--dict"_s, u"Bible"_s});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(u"Vì Đức Chúa Trời yêu thương thế gian"_s));
    // The closing tag right after "Giăng 3" shows that the page output is HTML carrying the
    // chapter title.
    EXPECT_TRUE(r.out.contains(u"Giăng 3</"_s)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(u"VÉT CẠN"_s));
}

TEST_F(CliTest, LookupRawAndJsonForms)
{
    const CliResult raw = run({u"lookup"_s, u"house"_s, u"--html"_s});
    // --html prints the stored body unchanged after the headword and phonetic lines.
    EXPECT_EQ(raw.out, u"AVA: house\n/haʊs/\n"_s + kHouseBody + u"\n"_s);

    const CliResult json = run({u"lookup"_s, u"house"_s, u"--json"_s});
    ASSERT_EQ(json.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(o.value(u"dic_name"_s).toString(), u"AVA"_s);
    EXPECT_EQ(o.value(u"title"_s).toString(), u"house"_s);
    EXPECT_EQ(o.value(u"body"_s).toString(), kHouseBody);
    // The expected nid is 1, matching house, the first entry added to AVA.
    EXPECT_EQ(o.value(u"nid"_s).toInt(), 1);
}

TEST_F(CliTest, SearchesListTitlesWithTheirDictionary)
{
    // suggest prints titles only, while the other searches append "|dictionary". "?ouse" matches
    // house and mouse but not household, so "?" stands for exactly one character. fulltext
    // searches bodies, so "chuột" finds mouse, and "house" limited to Việt Anh finds nhà.
    EXPECT_EQ(run({u"suggest"_s, u"hou"_s}).out, u"house\nhousehold\n"_s);
    EXPECT_EQ(run({u"wildcard"_s, u"?ouse"_s}).out, u"house|AVA\nmouse|AVA\n"_s);
    EXPECT_EQ(run({u"fulltext"_s, u"chuột"_s}).out, u"mouse|AVA\n"_s);
    EXPECT_EQ(run({u"fulltext"_s, u"house"_s, u"--dict"_s, u"Việt Anh"_s}).out,
              u"nhà|Việt Anh\n"_s);
    // The possessive is removed and the irregular plural is kept as it is.
    EXPECT_EQ(run({u"baseform"_s, u"mice's"_s}).out, u"mice\n"_s);
    EXPECT_EQ(run({u"wildcard"_s, u"zzz"_s}).exitCode, 1);
}

TEST_F(CliTest, BadInvocationsExplainThemselves)
{
    // An unknown dictionary name is a usage error, and the message names it.
    const CliResult unknownDict = run({u"lookup"_s, u"house"_s, u"--dict"_s, u"Nope"_s});
    EXPECT_EQ(unknownDict.exitCode, 2);
    EXPECT_TRUE(unknownDict.err.contains(u"Nope"_s));

    const CliResult missingWord = run({u"lookup"_s});
    EXPECT_EQ(missingWord.exitCode, 2);
    EXPECT_TRUE(missingWord.err.contains(u"WORD"_s));

    // A folder with no main store gives exit 3, and the message names the missing file.
    const CliResult noData = RunCli(fx->root() + u"nowhere"_s, {u"lookup"_s, u"house"_s});
    EXPECT_EQ(noData.exitCode, 3);
    EXPECT_TRUE(noData.err.contains(u"mivo.dic"_s));
}

// One rule for the terminal: help goes to stdout with exit code 0; a wrong
// invocation is one line on stderr with a hint and exit code 2; nothing found
// is one line on stderr and exit code 1.
TEST_F(CliTest, HelpUsageErrorsAndNothingFoundFollowOneRule)
{
    const QString hint = u" (xem: mivo-cli --help)\n"_s;
    struct Case
    {
        QStringList args;
        int exitCode;
        QString outStart; // empty: nothing on stdout
        QString err;      // exit code 2: what the line starts with; else the whole stderr
    };
    // Edge cases: --limit 99999999999 is beyond any 32-bit int yet still lists all rows, while 0,
    // -5 and 1e3 are refused. "--" ends the options, so "--html" becomes the prefix searched for.
    // A 120000-character word is echoed as its first 60 characters, an ellipsis and its length.
    const Case cases[] = {
        {{u"help"_s}, 0, u"Cách dùng: mivo-cli [--program-dir"_s, {}},
        {{u"help"_s, u"suggest"_s}, 0, u"Cách dùng: mivo-cli suggest PREFIX"_s, {}},
        {{u"lookup"_s, u"house"_s, u"--help"_s}, 0, u"Cách dùng: mivo-cli lookup WORD"_s, {}},
        {{u"wildcard"_s, u"-h"_s}, 0, u"Cách dùng: mivo-cli wildcard TEXT"_s, {}},
        {{u"import"_s, u"--help"_s}, 0, u"Cách dùng: mivo-cli import --format"_s, {}},
        {{u"lookup"_s, u"house"_s, u"--dict"_s, u"Nope"_s}, 2, {}, u"Không có từ điển \"Nope\""_s},
        {{u"help"_s, u"nope"_s}, 2, {}, u"Không có lệnh nope"_s},
        {{u"nope"_s}, 2, {}, u"Không có lệnh nope"_s},
        {{u"lookup"_s}, 2, {}, u"Thiếu WORD"_s},
        {{u"lookup"_s, u""_s}, 2, {}, u"Từ cần tra trống."_s},
        {{u"lookup"_s, u"   "_s}, 2, {}, u"Từ cần tra trống."_s},
        {{u"page"_s, u""_s}, 2, {}, u"Từ cần tra trống."_s},
        {{u"suggest"_s, u""_s}, 2, {}, u"Phần đầu từ cần tìm trống."_s},
        {{u"wildcard"_s, u""_s}, 2, {}, u"Chuỗi cần tìm trống."_s},
        {{u"fulltext"_s, u""_s}, 2, {}, u"Chuỗi cần tìm trống."_s},
        {{u"lookup"_s, u"nothing"_s}, 1, {}, u"Không tìm thấy: nothing\n"_s},
        {{u"suggest"_s, u"zzz"_s}, 1, {}, u"Không tìm thấy: zzz\n"_s},
        {{u"wildcard"_s, u"zzz"_s}, 1, {}, u"Không tìm thấy: zzz\n"_s},
        {{u"fulltext"_s, u"zzzz"_s}, 1, {}, u"Không tìm thấy: zzzz\n"_s},
        {{u"fulltext"_s, u"zzzz"_s, u"--html"_s}, 1, {}, u"Không tìm thấy: zzzz\n"_s},
        // An unknown option is no word; "--" ends the options.
        {{u"wildcard"_s, u"-x"_s}, 2, {}, u"Không có tùy chọn -x"_s},
        {{u"fulltext"_s, u"-x"_s}, 2, {}, u"Không có tùy chọn -x"_s},
        {{u"lookup"_s, u"--htm"_s, u"house"_s}, 2, {}, u"Không có tùy chọn --htm"_s},
        {{u"suggest"_s, u"--"_s}, 2, {}, u"Thiếu PREFIX"_s},
        {{u"suggest"_s, u"--"_s, u"--html"_s}, 1, {}, u"Không tìm thấy: --html\n"_s},
        // Counts past the rows there are list them all; nothing else is a count.
        {{u"history"_s, u"--limit"_s, u"99999999999"_s}, 0, {}, {}},
        {{u"history"_s, u"--limit"_s, u"0"_s}, 2, {}, u"--limit cần một số nguyên lớn hơn 0"_s},
        {{u"history"_s, u"--limit"_s, u"-5"_s}, 2, {}, u"--limit cần một số nguyên lớn hơn 0"_s},
        {{u"history"_s, u"--limit"_s, u"1e3"_s}, 2, {}, u"--limit cần một số nguyên lớn hơn 0"_s},
        // Empty values and names.
        {{u"export"_s, u"--history"_s, u""_s}, 2, {}, u"Tên tệp trống."_s},
        {{u"lookup"_s, u"house"_s, u"--dict"_s, u""_s}, 2, {}, u"Giá trị của --dict trống"_s},
        // A huge argument is not echoed whole.
        {{u"lookup"_s, QString(120000, u'q')},
         1,
         {},
         u"Không tìm thấy: "_s + QString(60, u'q') + u"… (120000 ký tự)\n"_s},
        {{QString(5000, u'c')},
         2,
         {},
         u"Không có lệnh "_s + QString(60, u'c') + u"… (5000 ký tự)"_s},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(u' ').toStdString();
        const CliResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.err.toStdString();
        if (c.outStart.isEmpty())
            EXPECT_EQ(r.out, QString()) << what;
        else
            EXPECT_TRUE(r.out.startsWith(c.outStart)) << what << "\n" << r.out.toStdString();
        // Usage errors are checked by prefix, by the trailing hint and by a single newline. For
        // exit codes 0 and 1 the whole stderr must match, which for help means it is empty.
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.err.startsWith(c.err)) << what << "\n" << r.err.toStdString();
            EXPECT_TRUE(r.err.endsWith(hint)) << what << "\n" << r.err.toStdString();
            EXPECT_EQ(r.err.count(u'\n'), 1) << what << "\n" << r.err.toStdString();
        } else {
            EXPECT_EQ(r.err, c.err) << what;
        }
    }
}

// The program folder option needs a folder; an empty one used to fall back
// to the executable's folder without a word.
TEST(CliFolderTest, AnEmptyProgramFolderIsRefused)
{
    QProcess p;
    // An empty value is passed as the folder. It must be rejected as a usage error, with nothing
    // on stdout.
    p.start(QStringLiteral(MIVO_CLI_PATH), {u"--program-dir"_s, QString(), u"info"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                    .startsWith(u"Giá trị của --program-dir trống"_s));
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

// A FIFO in place of Mivo.ini: every command runs on the defaults at once and
// says why, instead of waiting in open() for a writer that never comes.
TEST(CliFolderTest, ASettingsFifoNeitherBlocksNorGoesUnmentioned)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary({.name = u"Cá nhân"_s,
                      .entries = {{.title = u"xin chào"_s, .body = u"<p>lời chào</p>"_s}},
                      .built_in = 1});
    fx.writeMainStore();
    const QString ini = fx.programFolder() + u"Mivo.ini"_s;
    // The settings file is removed first because mkfifo fails on an existing path; mode 0600 lets
    // only the owner open the FIFO.
    QFile::remove(ini);
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    const CliResult r = RunCli(fx.programFolder(), {u"lookup"_s, u"xin chào"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"Cá nhân: xin chào\n"_s)) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(u"không phải là một tệp thông thường"_s)) << r.err.toStdString();
    // Afterwards the FIFO is still there: the program did not replace it with a regular file.
    EXPECT_FALSE(QFileInfo(ini).isFile());
}

TEST(CliFolderTest, TheEnvironmentSelectsTheProgramFolderToo)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary({.name = u"Cá nhân"_s,
                      .entries = {{.title = u"xin chào"_s, .body = u"<p>lời chào</p>"_s}},
                      .built_in = 1});
    fx.writeMainStore();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No --program-dir is given, so the folder can come only from MIVO_PROGRAM_DIR.
    env.insert(u"MIVO_PROGRAM_DIR"_s, fx.programFolder());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MIVO_CLI_PATH), {u"lookup"_s, u"xin chào"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).startsWith(u"Cá nhân: xin chào\n"_s));
}

} // namespace

namespace {

TEST(CliHistoryTest, ListsTheNewestLookupsFirst)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1});
    fx.writeMainStore();
    {
        RecordingDialogs dialogs;
        Stores stores;
        // The open result must be ok before any history row is written.
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
        for (const QString& word : {u"apple"_s, u"house"_s, u"nhà"_s}) {
            THistoryRec rec;
            rec.title = word;
            rec.dic_name = u"AVA"_s;
            rec.result = u"có"_s;
            rec.learned = u"chưa"_s;
            stores.histories().AddHistory(rec).id;
        }
        // Inside this block the stores are closed and the list from DictionaryList() is emptied,
        // before the program runs on the same files.
        stores.CloseStores();
        DictionaryList().clear();
    }
    const CliResult r = RunCli(fx.programFolder(), {u"history"_s, u"--limit"_s, u"2"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // With --limit 2 the newest rows come first: row 3 (nhà), then house, while apple is cut off.
    // Each line is tab-separated, with the id first and the dictionary, title and learned state
    // last.
    EXPECT_TRUE(lines.at(0).startsWith(u"3\t"_s));
    EXPECT_TRUE(lines.at(0).endsWith(u"\tAVA\tnhà\tchưa"_s));
    EXPECT_TRUE(lines.at(1).endsWith(u"\tAVA\thouse\tchưa"_s));

    // A limit that is not a number is a usage error.
    EXPECT_EQ(RunCli(fx.programFolder(), {u"history"_s, u"--limit"_s, u"x"_s}).exitCode, 2);
}

// The history as a flash-card file, the way the history browser writes it.
TEST(CliExportTest, WritesTheHistoryAsCardsAndRefusesBadCalls)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary({.name = u"AVA"_s,
                      .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s}},
                      .built_in = 1,
                      .ord = 1});
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 2});
    fx.writeMainStore();
    {
        RecordingDialogs dialogs;
        Stores stores;
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
        THistoryRec rec;
        rec.title = u"house"_s;
        rec.dic_name = u"AVA"_s;
        rec.result = u"có"_s;
        rec.learned = u"chưa"_s;
        stores.histories().AddHistory(rec).id;
        stores.CloseStores();
        DictionaryList().clear();
    }
    const QString file = fx.root() + u"cards.csv"_s;
    const CliResult r = RunCli(fx.programFolder(), {u"export"_s, u"--history"_s, file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Two lines for the one history row written, with the card as the second line.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    // The card takes its meaning from the dictionary body as plain text: "<p>ngôi nhà</p>" becomes
    // "ngôi nhà".
    EXPECT_TRUE(lines.at(1).startsWith(u"house,ngôi nhà,AVA"_s)) << lines.at(1).toStdString();

    // A call without --history, or one with --learned and --filter together, is a usage error.
    EXPECT_EQ(RunCli(fx.programFolder(), {u"export"_s, file}).exitCode, 2);
    EXPECT_EQ(RunCli(fx.programFolder(), {u"export"_s, u"--learned"_s, u"--filter"_s, u"x"_s, file})
                  .exitCode,
              2);
    // A target under folders that do not exist must fail with a message on stderr.
    const CliResult unwritable = RunCli(
        fx.programFolder(), {u"export"_s, u"--history"_s, fx.root() + u"none/x/cards.csv"_s});
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_FALSE(unwritable.err.isEmpty());
}

// One dictionary missing or damaged: each command names it once and the
// others answer as before.
TEST(CliDamagedDictionaryTest, TheOtherDictionariesKeepWorking)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    // First in the list, so that even a one-word lookup opens it.
    QList<NodeEntry> entries;
    // 300 entries of 80 characters make the file large enough that cutting it in half removes
    // stored data.
    for (int i = 0; i < 300; ++i)
        entries.append({.title = u"từ%1"_s.arg(i), .body = QString(80, u'x')});
    const QString broken = fx.addDictionary({.name = u"Hỏng"_s, .entries = entries, .ord = 1});
    fx.addDictionary({.name = u"AVA"_s,
                      .entries = {{.title = u"house"_s, .body = u"<p>ngôi nhà</p>"_s}},
                      .tables = KodauTable | IdiomsTable | WordFamiliesTable,
                      .built_in = 1,
                      .ord = 2});
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1, .ord = 3});
    fx.writeMainStore();
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();

    // "missing" removes the file; "truncated" writes back its first half.
    const std::pair<const char*, std::optional<QByteArray>> damages[] = {
        {"missing", std::nullopt},
        {"truncated", whole.left(whole.size() / 2)},
    };
    const QStringList commands[] = {
        {u"suggest"_s, u"hou"_s},  {u"fulltext"_s, u"nhà"_s}, {u"wildcard"_s, u"h*e"_s},
        {u"lookup"_s, u"house"_s}, {u"page"_s, u"house"_s},
    };
    for (const auto& [label, content] : damages) {
        QFile::remove(broken);
        // writeRawFile takes a path relative to the fixture root, hence the root prefix is cut
        // off.
        if (content)
            fx.writeRawFile(broken.mid(fx.root().size()), *content);
        for (const QStringList& command : commands) {
            SCOPED_TRACE(std::string(label) + " " + command.join(u' ').toStdString());
            const CliResult r = RunCli(fx.programFolder(), command);
            // Each command must still succeed from the other dictionaries, with exactly one stderr
            // line naming Hỏng and none of SQLite's raw wording.
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains(u"house"_s)) << r.out.toStdString();
            const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
            EXPECT_TRUE(lines.first().contains(u"Hỏng"_s)) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(u"no such"_s)) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(u"Error"_s)) << r.err.toStdString();
        }
    }
}

// SQLite's own text goes to Mivo.log; the terminal gets the Vietnamese sentence.
TEST(CliErrorTest, StoreErrorsReachTheTerminalInVietnamese)
{
    FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1});
    fx.writeMainStore();
    // 4096 filler bytes replace the main store, so it cannot be opened with the key.
    fx.writeRawFile(u"program/dic/mivo.dic"_s, QByteArray(4096, 'x'));

    const CliResult r = RunCli(fx.programFolder(), {u"info"_s});
    EXPECT_EQ(r.exitCode, 3);
    // SQLCipher reports the undecryptable page as "out of memory" (7), not 26.
    const QString err = r.err.trimmed();
    // Either user message is accepted, depending on which code the library reports.
    EXPECT_TRUE(err == StoreError(QString(), 26).userMessage() ||
                err == StoreError(QString()).userMessage())
        << r.err.toStdString();
    QFile log(fx.programFolder() + u"Mivo.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The raw text is expected in the log, marked by "(Error ".
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(u"(Error "_s));
}

} // namespace
