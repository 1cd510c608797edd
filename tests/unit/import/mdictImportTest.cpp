// MDict through the whole import: every sample becomes a dictionary, redirects
// are lookups of their target, damaged files are refused naming the fault and
// leave nothing behind, and mivo-cli takes the registration.

#include "fixtureBuilder.h"
#include "importTestHelpers.h"
#include "mdictWriter.h"
#include "qStringPrinter.h"
#include "recordingDialogs.h"

#include "import/importDictionary.h"
#include "import/importError.h"
#include "store/catalogue.h"
#include "store/dictionaryResources.h"
#include "store/lookup.h"
#include "store/stores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// The folder of sample .mdx and .mdd files comes from the build definition MIVO_MDICT_DATA. It
// carries a trailing slash so file names can be appended.
const QString kData = QStringLiteral(MIVO_MDICT_DATA) + u'/';
// This code and kEmail are passed to imports of samples that need a registration. The same code
// with another e-mail provokes the wrong-registration refusal.
const QString kRegCode = u"a2497f258cfcb969959d5eca281ba265"_s;
const QString kEmail = u"test@example.com"_s;

// Unlike the plain import tests, the catalogue here holds only the personal dictionary at did 5
// before each import.
class MdictImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fx.addDictionary({.name = u"Cá nhân"_s, .did = 5});
        fx.writeMainStore();
        fx.writeUserFiles();
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    }
    void TearDown() override
    {
        stores.CloseStores();
        DictionaryList().clear();
    }

    // A copy of a sample or writer file the test may damage.
    QString copy(const QString& from, const QString& name)
    {
        // An earlier copy is removed first, because QFile::copy does not overwrite. The copy is
        // then made owner-writable so the damaging helpers can change it.
        const QString to = sources.filePath(name);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(from, to));
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }

    // Writes 40 entries, word000 to word039, with four keys per block and 256-byte record blocks,
    // so the file has several key and record blocks to damage. Each record ends in CRLF and a NUL.
    QString written(const QString& name, bool compress)
    {
        const QString path = sources.filePath(name);
        MdictWriter w(path, {.compress = compress, .keysPerBlock = 4, .recordBlockSize = 256});
        // arg(i, 3, 10, '0') pads to three digits: i = 7 gives word007, so string order matches
        // numeric order.
        for (int i = 0; i < 40; ++i)
            w.add(u"word%1"_s.arg(i, 3, 10, QChar(u'0')),
                  u"<p>nghĩa số %1 của từ</p>\r\n"_s.arg(i).toUtf8() + '\0');
        w.finish();
        return path;
    }

    // New dictionaries join the list when the stores open, as for the program.
    void reopen()
    {
        stores.CloseStores();
        DictionaryList().clear();
        ASSERT_TRUE(dialogs.noticed(stores.OpenStores()).ok);
    }

    // Imports source under the fixed name Hỏng and returns the ImportError message, or an empty
    // string on success.
    QString failureOf(const QString& source, const ImportOptions& options = {})
    {
        try {
            ImportDictionary(stores.nodes(), ImportFormat::Mdict, u"Hỏng"_s, source, {}, options);
        } catch (const ImportError& e) {
            return e.message();
        }
        return QString();
    }

    FixtureBuilder fx;
    RecordingDialogs dialogs;
    Stores stores;
    QTemporaryDir sources;
};

TEST_F(MdictImportTest, EverySampleImportsAndARedirectIsALookupOfItsTarget)
{
    const struct
    {
        QString file;
        qint64 entries;
    } cases[] = {
        {u"utf8-2.0.mdx"_s, 46},
        {u"utf16-2.0.mdx"_s, 46},
        {u"gbk-2.0.mdx"_s, 24},
        {u"utf8-3.0.mdx"_s, 46},
        {u"gen-v12-lzo-utf8.mdx"_s, 81},
        {u"gen-v12-zlib-utf8.mdx"_s, 81},
        {u"gen-v2-lzo-utf8.mdx"_s, 81},
        {u"gen-v2-none-utf8.mdx"_s, 81},
        {u"gen-v2-zlib-utf16.mdx"_s, 81},
        {u"gen-v2-zlib-utf8.mdx"_s, 81},
        {u"gen-v2-zlib-utf8-encindex.mdx"_s, 81},
        {u"gen-v2-zlib-utf8-regcode-email.mdx"_s, 81},
    };
    // Each sample imports under its own name M1, M2 and so on, so utf8-2.0 becomes M1, which is
    // used below. Every import receives the registration, including samples that need none.
    int n = 0;
    for (const auto& c : cases) {
        const QString name = u"M"_s + QString::number(++n);
        const ImportResult r = ImportDictionary(stores.nodes(), ImportFormat::Mdict, name,
                                                kData + c.file, {}, {kRegCode, kEmail});
        EXPECT_EQ(r.entries, c.entries) << c.file.toStdString();
    }
    reopen();
    // utf8-2.0 is M1: the redirect shows alpha's entry, not a copy.
    TNodeRec entry;
    // Looking up the redirect headword returns alpha's own title and body, so the redirect is
    // followed at lookup time.
    Lookup(stores.nodes(), u"redirect->alpha"_s, u"M1"_s, entry);
    EXPECT_EQ(entry.title, u"alpha"_s);
    EXPECT_EQ(entry.body, u"Lowercase."_s);
    // Case and composition count, as for every dictionary.
    Lookup(stores.nodes(), u"ALPHA"_s, u"M1"_s, entry);
    EXPECT_EQ(entry.body, u"Uppercase."_s);
}

TEST_F(MdictImportTest, ResourcesAreStoredWithTheDictionary)
{
    // The samples' .mdd beside their .mdx: 2.0 plain, 3.0 with encrypted blocks.
    int n = 0;
    // Each .mdx is imported without naming its .mdd, so the resource file beside it is found by
    // the import.
    const QStringList files = {u"utf8-2.0.mdx"_s, u"utf8-3.0.mdx"_s, u"gbk-2.0.mdx"_s};
    for (const QString& file : files)
        ImportDictionary(stores.nodes(), ImportFormat::Mdict, u"R"_s + QString::number(++n),
                         kData + file);
    reopen();
    for (n = 1; n <= 3; ++n) {
        const QString name = u"R"_s + QString::number(n);
        SCOPED_TRACE(name.toStdString());
        // Resources are fetched by dictionary name and normalised key. The sizes and the PNG
        // signature check that the bytes came through whole.
        const QByteArray png = DictionaryResource(stores.nodes(), name, u"dot.png"_s);
        EXPECT_EQ(png.size(), 70);
        EXPECT_TRUE(png.startsWith("\x89PNG"));
        EXPECT_EQ(DictionaryResource(stores.nodes(), name, u"beep.wav"_s).size(), 204);
        // Only what a page may load is kept.
        EXPECT_TRUE(DictionaryResource(stores.nodes(), name, u"file.txt"_s).isEmpty());
        EXPECT_TRUE(DictionaryResource(stores.nodes(), name, u"huge.bin"_s).isEmpty());
    }

    // NAME.mdd and NAME.1.mdd; the first resource of a name stays; style
    // sheets are bound to the resources; bodies point at them.
    const QString mdx = sources.filePath(u"Hình.mdx"_s);
    {
        MdictWriter w(mdx, {});
        w.add(u"zebra"_s, "<link rel=\"stylesheet\" href=\"Look.css\"><img src=\"pic\\z.png\">"
                          "<a href=\"sound://z.mp3\">♪</a><script>alert(1)</script>"_ba);
        w.finish();
    }
    {
        MdictWriter w(sources.filePath(u"Hình.mdd"_s), {.kind = MdictWriter::Kind::Mdd});
        w.add(u"\\Look.css"_s, "p { background: url(http://example.com/x.png) } b { "
                               "background: url(b.png) }"_ba);
        // pic\z.png is in both resource files; the check below expects the data of the first file,
        // "first".
        w.add(u"\\pic\\z.png"_s, "first"_ba);
        w.add(u"\\run.js"_s, "alert(1)"_ba);
        w.finish();
    }
    {
        MdictWriter w(sources.filePath(u"Hình.1.mdd"_s), {.kind = MdictWriter::Kind::Mdd});
        w.add(u"\\pic\\z.png"_s, "second"_ba);
        w.add(u"\\z.mp3"_s, "ID3 sound"_ba);
        w.finish();
    }
    // Progress must end with done equal to total. total is the summed size of the .mdx and both
    // .mdd files, so resources count toward progress.
    std::vector<std::pair<qint64, qint64>> progress;
    ImportDictionary(
        stores.nodes(), ImportFormat::Mdict, u"Hình"_s, mdx,
        [&](qint64 done, qint64 total, qint64) { progress.emplace_back(done, total); });
    reopen();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, progress.back().second);
    EXPECT_EQ(progress.back().second, QFileInfo(mdx).size() +
                                          QFileInfo(sources.filePath(u"Hình.mdd"_s)).size() +
                                          QFileInfo(sources.filePath(u"Hình.1.mdd"_s)).size());
    EXPECT_EQ(DictionaryResource(stores.nodes(), u"Hình"_s, u"pic/z.png"_s), "first"_ba);
    EXPECT_EQ(DictionaryResource(stores.nodes(), u"Hình"_s, u"z.mp3"_s), "ID3 sound"_ba);
    // Keys ignore case, so Look.css is found as look.css. In the style sheet the absolute URL is
    // emptied and the relative one is quoted.
    EXPECT_EQ(DictionaryResource(stores.nodes(), u"Hình"_s, u"look.css"_s),
              "p { background: url() } b { background: url(\"b.png\") }"_ba);
    // run.js is not kept, since a script is not a type a page may load.
    EXPECT_TRUE(DictionaryResource(stores.nodes(), u"Hình"_s, u"run.js"_s).isEmpty());
    TNodeRec entry;
    Lookup(stores.nodes(), u"zebra"_s, u"Hình"_s, entry);
    EXPECT_TRUE(entry.body.contains(u"<link rel=\"stylesheet\" href=\""_s +
                                    ResourceUrl(u"Hình"_s, u"look.css"_s) + u'"'))
        << entry.body.toStdString();
    EXPECT_TRUE(
        entry.body.contains(u"<img src=\""_s + ResourceUrl(u"Hình"_s, u"pic/z.png"_s) + u'"'));
    EXPECT_TRUE(entry.body.contains(u"mivo_play_resource|Hình/z.mp3"_s))
        << entry.body.toStdString();
    EXPECT_FALSE(entry.body.contains(u"<script"_s));
    EXPECT_FALSE(entry.body.contains(u"alert"_s));
}

TEST_F(MdictImportTest, ARedirectToNothingOrInALoopFindsNothing)
{
    // a and b redirect to each other and c to a missing headword. All three must find nothing
    // rather than loop, while d still resolves.
    const QString path = sources.filePath(u"loop.mdx"_s);
    MdictWriter w(path, {});
    w.add(u"a"_s, "@@@LINK=b\r\n"_ba);
    w.add(u"b"_s, "@@@LINK=a\r\n"_ba);
    w.add(u"c"_s, "@@@LINK=nowhere\r\n"_ba);
    w.add(u"d"_s, "<p>dê</p>"_ba);
    w.finish();
    ImportDictionary(stores.nodes(), ImportFormat::Mdict, u"Vòng"_s, path);
    reopen();
    for (const QString& word : {u"a"_s, u"b"_s, u"c"_s}) {
        TNodeRec entry;
        Lookup(stores.nodes(), word, u"Vòng"_s, entry);
        EXPECT_TRUE(entry.title.isEmpty()) << word.toStdString();
    }
    TNodeRec entry;
    Lookup(stores.nodes(), u"d"_s, u"Vòng"_s, entry);
    EXPECT_EQ(entry.title, u"d"_s);
}

TEST_F(MdictImportTest, DamagedFilesAreRefusedNamingTheFaultAndLeaveNothing)
{
    // The file is uncompressed so that offsets into the record data can be aimed at directly.
    // ReadMdictLayout reports where the header ends and where the record blocks start.
    const QString stored = written(u"stored.mdx"_s, false);
    const MdictLayout layout = ReadMdictLayout(stored);
    const qint64 size = QFileInfo(stored).size();
    // These snapshots let the end of the test prove that no refused import left a file or a
    // catalogue row.
    const QStringList before = QDir(fx.dicFolder()).entryList(QDir::Files);
    const QString rowsBefore = stores.nodes().QueryValue(u"SELECT count(*) FROM dicts"_s);

    // Each case damages its own copy and expects a message naming the fault. options default to
    // empty, so a registration is supplied only where a case sets one.
    const struct
    {
        QString label;
        std::function<QString()> damage;
        QString message;
        ImportOptions options{};
    } cases[] = {
        {u"header cut short"_s, [&] { return Truncate(copy(stored, u"1.mdx"_s), 30); },
         u"phần đầu bị cắt cụt"_s},
        {u"header checksum"_s, [&] { return FlipByte(copy(stored, u"2.mdx"_s), 20); },
         u"tổng kiểm tra của phần đầu sai"_s},
        {u"absurd header size"_s, [&] { return FlipByte(copy(stored, u"3.mdx"_s), 0, 0x40); },
         u"độ dài phần đầu 1073742"_s},
        {u"not MDict at all"_s,
         [&] {
             return WriteFile(sources.filePath(u"4.mdx"_s), "just some text, not a dictionary");
         },
         u"không hợp lý"_s},
        {u"key section checksum"_s,
         [&] { return FlipByte(copy(stored, u"5.mdx"_s), layout.headerEnd + 15); },
         u"tổng kiểm tra của phần từ khóa sai"_s},
        {u"record block cut short"_s, [&] { return Truncate(copy(stored, u"6.mdx"_s), size - 10); },
         u"phần dữ liệu bị cắt cụt: thiếu 10 byte"_s},
        {u"record block checksum"_s,
         [&] { return FlipByte(copy(stored, u"7.mdx"_s), layout.recordBlocksStart + 8 + 300); },
         u"tổng kiểm tra của khối dữ liệu số 2 sai"_s},
        {u"zlib data damaged"_s,
         [&] {
             // A compressed file is written here because the stored one has no zlib data. The
             // damaged byte lies 20 bytes into the first record block, past its 8-byte prefix, so
             // the message names block 1.
             const QString zipped = written(u"8.mdx"_s, true);
             return FlipByte(zipped, ReadMdictLayout(zipped).recordBlocksStart + 8 + 20, 0xff);
         },
         u"khối dữ liệu số 1"_s},
        {u"3.0 record block damaged"_s,
         [&] {
             // Its record data is the first section, its first block's data
             // from byte 397 on.
             return FlipByte(copy(kData + u"utf8-3.0.mdx"_s, u"9.mdx"_s), 420);
         },
         u"tổng kiểm tra của khối dữ liệu số"_s},
        {u"wrong e-mail"_s,
         [&] { return copy(kData + u"gen-v2-zlib-utf8-regcode-email.mdx"_s, u"10.mdx"_s); },
         u"Mã đăng ký hoặc e-mail không đúng"_s,
         {kRegCode, u"someone@example.com"_s}},
        {u"no registration"_s,
         [&] { return copy(kData + u"gen-v2-zlib-utf8-regcode-email.mdx"_s, u"11.mdx"_s); },
         u"cần mã đăng ký"_s},
    };
    // damage() runs inside the loop, so each case writes its file just before its import.
    for (const auto& c : cases) {
        const QString message = failureOf(c.damage(), c.options);
        EXPECT_TRUE(message.contains(c.message))
            << c.label.toStdString() << ": " << message.toStdString();
    }
    EXPECT_EQ(QDir(fx.dicFolder()).entryList(QDir::Files), before);
    EXPECT_EQ(stores.nodes().QueryValue(u"SELECT count(*) FROM dicts"_s), rowsBefore);
}

TEST(MdictResources, NamesAndAddresses)
{
    const struct
    {
        QString path;
        QString key;
    } keys[] = {
        {u"\\Dot.PNG"_s, u"dot.png"_s}, {u"/img/A b.JPG"_s, u"img/a b.jpg"_s},
        {u"./x.css"_s, u"x.css"_s},     {u"img\\..\\..\\etc"_s, QString()},
        {u"../x.png"_s, QString()},     {u""_s, QString()},
    };
    // ResourceKey drops a leading slash, backslash or ./, turns backslashes into slashes and
    // lowercases. A path that climbs above the root with .., or an empty path, gives an empty key.
    for (const auto& k : keys)
        EXPECT_EQ(ResourceKey(k.path), k.key) << k.path.toStdString();

    // Addresses round-trip; others are not resources.
    QString dictionary;
    QString key;
    // The dictionary name and key are percent-encoded as UTF-8 in the path of a mivo-res: address
    // with no host.
    EXPECT_EQ(ResourceUrl(u"Anh Việt"_s, u"img/a b.png"_s),
              u"mivo-res:/Anh%20Vi%E1%BB%87t/img/a%20b.png"_s);
    // Parsing decodes both parts and lowercases the key, so A%20b comes back as a b.
    ASSERT_TRUE(
        ParseResourceUrl(QUrl(u"mivo-res:/Anh%20Vi%E1%BB%87t/img/A%20b.png"_s), dictionary, key));
    EXPECT_EQ(dictionary, u"Anh Việt"_s);
    EXPECT_EQ(key, u"img/a b.png"_s);
    // Refused forms: other schemes, an address with a host, one without a key, and a key that
    // climbs with ..
    for (const QString& other :
         {u"file:///etc/passwd"_s, u"mivo-res://host/D/x.png"_s, u"mivo-res:/D"_s,
          u"mivo-res:/D/../x.png"_s, u"http://example.com/D/x.png"_s})
        EXPECT_FALSE(ParseResourceUrl(QUrl(other), dictionary, key)) << other.toStdString();

    // The MIME type comes from the extension, whatever its case. Scripts, HTML, SVG and names
    // without an extension get none.
    EXPECT_EQ(ResourceMimeType(u"a.PNG"_s), "image/png");
    EXPECT_EQ(ResourceMimeType(u"s.mp3"_s), "audio/mpeg");
    EXPECT_EQ(ResourceMimeType(u"x.css"_s), "text/css");
    for (const QString& never : {u"x.js"_s, u"x.html"_s, u"x.svg"_s, u"x"_s})
        EXPECT_TRUE(ResourceMimeType(never).isEmpty()) << never.toStdString();
}

// ---- mivo-cli ------------------------------------------------------------------

TEST(MdictCliTest, ImportTakesTheRegistrationAndSaysWhenItIsMissing)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + u"/prog"_s;
    // Runs mivo-cli with --program-dir prepended, waits up to 120 seconds and returns the exit
    // code. stderr is collected when err is given.
    auto run = [&](const QStringList& args, QString* err = nullptr) {
        QProcess p;
        p.start(QStringLiteral(MIVO_CLI_PATH), QStringList{u"--program-dir"_s, dir} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    ASSERT_EQ(run({u"init"_s, dir}), 0);
    const QString file = kData + u"gen-v2-zlib-utf8-regcode-email.mdx"_s;
    QString err;
    // The registered sample fails with exit 1, and a message asking for the registration code,
    // when none is given.
    EXPECT_EQ(run({u"import"_s, u"--format"_s, u"mdict"_s, u"--name"_s, u"Z"_s, file}, &err), 1);
    EXPECT_TRUE(err.contains(u"cần mã đăng ký"_s)) << err.toStdString();
    EXPECT_EQ(run({u"import"_s, u"--format"_s, u"mdict"_s, u"--name"_s, u"Z"_s, u"--regcode"_s,
                   kRegCode, u"--email"_s, kEmail, file},
                  &err),
              0)
        << err.toStdString();
    // A lookup through the CLI confirms that the imported entry is readable; its output starts
    // with the dictionary name, then the headword.
    QProcess lookup;
    lookup.start(QStringLiteral(MIVO_CLI_PATH),
                 {u"--program-dir"_s, dir, u"lookup"_s, u"zoo"_s, u"--dict"_s, u"Z"_s});
    ASSERT_TRUE(lookup.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(lookup.readAllStandardOutput()).startsWith(u"Z: zoo"_s));
    // A registration for a dictionary that needs none is an error of use.
    EXPECT_EQ(run({u"import"_s, u"--format"_s, u"tab"_s, u"--name"_s, u"T"_s, u"--regcode"_s,
                   kRegCode, file},
                  &err),
              2);
}

} // namespace
