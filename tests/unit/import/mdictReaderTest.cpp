// The MDict reader: its ciphers against published vectors and an independent
// implementation, every sample file entry by entry against Debian's
// pyglossary reader (or, where that reader cannot read the file, against the
// text the file was compiled from or the same content in another variant),
// and what it makes of duplicates, redirects and style sheets.

#include "importTestHelpers.h"
#include "mdictWriter.h"
#include "qStringPrinter.h"

#include "import/bodyHtml.h"
#include "import/importError.h"
#include "import/mdictCrypto.h"
#include "import/mdictFile.h"
#include "store/dictionaryResources.h"
#include "store/entryRedirect.h"
#include "text/htmlText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

const QString kData = QStringLiteral(MIVO_MDICT_DATA) + u'/';
const QString kRegCode = u"a2497f258cfcb969959d5eca281ba265"_s;
const QString kEmail = u"test@example.com"_s;

QStringList words(const QString& html)
{
    return HtmlToPlainText(html).split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

// One entry reduced for comparison: the headword and either "→ target" or
// the words of its text.
struct Reduced
{
    QString headword;
    QStringList text;
    bool operator==(const Reduced&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Reduced& r)
{
    return os << r.headword.toStdString() << ": " << r.text.join(u' ').toStdString();
}

QList<Reduced> ours(const QString& file, const ImportOptions& options = {})
{
    std::unique_ptr<DictionaryReader> reader = OpenMdictReader(file, options);
    QList<Reduced> out;
    ImportEntry entry;
    while (reader->next(entry)) {
        // What is stored: the body the import writes.
        const QString body = BodyHtml(entry);
        const QString target = RedirectTarget(body);
        out.append({entry.headword, target.isEmpty() ? words(body) : QStringList{u"→"_s, target}});
    }
    return out;
}

// pyglossary's entries: keys that follow each other merged, "@@@LINK=" as a
// redirect, the rest reduced to words like ours.
QList<Reduced> reference(const QString& file)
{
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {QStringLiteral(MIVO_MDICT_REFERENCE), file});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonArray entries = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    QList<Reduced> out;
    for (const QJsonValue& v : entries) {
        const QString key = v.toArray().at(0).toString().trimmed();
        const QString record = v.toArray().at(1).toString();
        if (record.startsWith(u"@@@LINK="_s)) {
            out.append({key, {u"→"_s, record.mid(8).section(u'\n', 0, 0).trimmed()}});
        } else if (!out.isEmpty() && out.last().headword == key &&
                   out.last().text.value(0) != u"→"_s) {
            out.last().text += words(record);
        } else {
            out.append({key, words(record)});
        }
    }
    return out;
}

// The MdxBuilder source: "key", body lines, "</>"; per key the sorted words
// of all its bodies (the file's order of duplicates is the builder's).
QMap<QString, QStringList> sourceText(const QString& path, bool redirects)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList blocks = QString::fromUtf8(f.readAll()).split(u"</>"_s);
    QMap<QString, QStringList> out;
    for (const QString& block : blocks) {
        const QString trimmed = block.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QString key = trimmed.section(u'\n', 0, 0).trimmed();
        const QString body = trimmed.section(u'\n', 1);
        if (redirects && body.startsWith(u"@@@LINK="_s))
            out[key] = QStringList{u"→"_s, body.mid(8).trimmed()};
        else
            out[key] += words(body);
    }
    for (QStringList& list : out) {
        if (list.value(0) != u"→"_s)
            list.sort();
    }
    return out;
}

TEST(MdictCrypto, Ripemd128MatchesThePublishedVectors)
{
    const struct
    {
        QByteArray message;
        QByteArray digest;
    } cases[] = {
        {"", "cdf26213a150dc3ecb610f18f6b38b46"},
        {"a", "86be7afa339d0fc7cfc785e72f578d33"},
        {"abc", "c14a12199c66e4ba84636b0f69144c77"},
        {"message digest", "9e327b3d6e523062afc1132d7df9d1b8"},
        // Two blocks once padded (pyglossary's ripemd128 gives the same).
        {QByteArray(100, 'a'), "90628fd6f7a6cdce45cf4f104df6abdc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ripemd128(c.message).toHex(), c.digest) << c.message.constData();
}

TEST(MdictCrypto, Salsa20AndFastDecryptMatchAnIndependentImplementation)
{
    // Key 00 01 .. 0f, 80 zero bytes: two key-stream blocks, so the counter
    // counts (values from pyglossary's pureSalsa20 with rounds=8).
    QByteArray key;
    for (int i = 0; i < 16; ++i)
        key.append(char(i));
    EXPECT_EQ(Salsa20x8(QByteArray(80, '\0'), key).toHex(),
              "b944f975fa4f57828cd395ec502244c7ec8cc5c03b0855362712093a0f3e4d7fad253a30ae26c6a4"
              "d5533581684e4c9299f95b4a04d0e0fb045eecad98b9bed9f97609f4e5fe4c02d4a864a50ae7bb58");
    // The same cipher undoes itself.
    EXPECT_EQ(Salsa20x8(Salsa20x8("Mivo đọc MDict", key), key), QByteArray("Mivo đọc MDict"));
    // pyglossary's _fast_decrypt of the same bytes and key.
    EXPECT_EQ(MdictFastDecrypt("Mivo MDict", "0123456789abcdef").toHex(), "d2eb3eb05dc439e26f14");
}

// Every sample against pyglossary: the file itself where that reader reads
// it, else the same entries in a variant it reads (it refuses a key index
// that is not zlib-compressed, which 2.0 files may have).
TEST(MdictComparison, EverySampleReadsLikePyglossary)
{
    const struct
    {
        QString file;
        QString referenceFile;
    } cases[] = {
        {u"utf8-2.0.mdx"_s, u"utf8-2.0.mdx"_s},
        {u"utf16-2.0.mdx"_s, u"utf16-2.0.mdx"_s},
        {u"gbk-2.0.mdx"_s, u"gbk-2.0.mdx"_s},
        {u"gen-v12-lzo-utf8.mdx"_s, u"gen-v12-lzo-utf8.mdx"_s},
        {u"gen-v12-zlib-utf8.mdx"_s, u"gen-v12-zlib-utf8.mdx"_s},
        {u"gen-v2-zlib-utf8.mdx"_s, u"gen-v2-zlib-utf8.mdx"_s},
        {u"gen-v2-zlib-utf16.mdx"_s, u"gen-v2-zlib-utf16.mdx"_s},
        {u"gen-v2-zlib-utf8-encindex.mdx"_s, u"gen-v2-zlib-utf8-encindex.mdx"_s},
        // pyglossary reads this one without the code, by skipping the
        // encrypted numbers; ours needs the registration.
        {u"gen-v2-zlib-utf8-regcode-email.mdx"_s, u"gen-v2-zlib-utf8-regcode-email.mdx"_s},
        {u"gen-v2-lzo-utf8.mdx"_s, u"gen-v2-zlib-utf8.mdx"_s},
        {u"gen-v2-none-utf8.mdx"_s, u"gen-v2-zlib-utf8.mdx"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QList<Reduced> expected = reference(kData + c.referenceFile);
        ASSERT_GT(expected.size(), 20);
        EXPECT_EQ(ours(kData + c.file, {kRegCode, kEmail}), expected);
    }
}

TEST(MdictComparison, TestWriterFilesReadLikePyglossary)
{
    // The writer the damage tests and the benchmark use makes what the
    // independent reader reads too, keys in several blocks. (That reader cuts
    // a record that spans two record blocks, so these fit in one.)
    QTemporaryDir dir;
    const QString path = dir.filePath(u"writer.mdx"_s);
    MdictWriter writer(path, {.keysPerBlock = 3, .styleSheet = u"1\n<b>\n</b>\n"_s});
    writer.add(u"an"_s, "<p>một `1`mạo từ</p>\r\n\0"_ba);
    writer.add(u"an"_s, "<p>trước nguyên âm</p>\r\n\0"_ba);
    writer.add(u"apple"_s, "<p>quả táo &amp; cây táo</p>\r\n\0"_ba);
    writer.add(u"apples"_s, "@@@LINK=apple\r\n\0"_ba);
    writer.add(u"zebra"_s, "<div>ngựa vằn</div>\r\n\0"_ba);
    writer.finish();
    const QList<Reduced> expected = reference(path);
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(ours(path), expected);
}

// MDict 3.0 is beyond the packaged pyglossary: compare with the text the
// MDict tools compiled the file from (its header has no style sheet).
TEST(MdictComparison, Version3ReadsLikeTheTextItWasCompiledFrom)
{
    QMap<QString, QStringList> got;
    for (const Reduced& r : ours(kData + u"utf8-3.0.mdx"_s)) {
        QStringList sorted = r.text;
        if (sorted.value(0) != u"→"_s)
            sorted.sort();
        got[r.headword] = sorted;
    }
    const QMap<QString, QStringList> expected =
        sourceText(kData + u"fixtures_src/utf8_keys_varied.txt"_s, true);
    ASSERT_EQ(expected.size(), 46);
    EXPECT_EQ(got.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(got.value(it.key()), it.value()) << it.key().toStdString();
}

TEST(MdictReader, DuplicatesRedirectsAndStyleSheets)
{
    std::unique_ptr<DictionaryReader> reader = OpenMdictReader(kData + u"utf8-2.0.mdx"_s, {});
    QMap<QString, ImportEntry> entries;
    ImportEntry entry;
    int count = 0;
    while (reader->next(entry)) {
        EXPECT_FALSE(entries.contains(entry.headword)) << entry.headword.toStdString();
        entries.insert(entry.headword, entry);
        ++count;
    }
    // 47 keys, "duplicate" twice.
    EXPECT_EQ(count, 46);
    const QString both = entries.value(u"duplicate"_s).html;
    EXPECT_TRUE(both.contains(u"First duplicate definition."_s)) << both.toStdString();
    EXPECT_TRUE(both.contains(u"Second duplicate definition."_s)) << both.toStdString();
    EXPECT_EQ(entries.value(u"redirect->alpha"_s).redirect, u"alpha"_s);
    EXPECT_TRUE(entries.value(u"redirect->alpha"_s).html.isEmpty());
    EXPECT_EQ(entries.value(u"style-demo"_s).html,
              u"<b>bold span</b><i><em>inline</em></i>((demo))"_s);
    EXPECT_EQ(entries.value(u"café"_s).html, u"Accented key."_s);
    // The two spellings of Árbol are different keys.
    EXPECT_TRUE(entries.contains(u"Árbol"_s));
    EXPECT_TRUE(entries.contains(u"A\u0301rbol"_s));
}

TEST(MdictReader, ResourcesReadAsTheirSourceFiles)
{
    for (const QString& file :
         {u"utf8-2.0.mdd"_s, u"utf16-2.0.mdd"_s, u"gbk-2.0.mdd"_s, u"utf8-3.0.mdd"_s}) {
        SCOPED_TRACE(file.toStdString());
        MdictFile mdd(kData + file, MdictFile::Kind::Mdd);
        QByteArray key;
        QByteArray data;
        QMap<QString, qsizetype> sizes;
        while (mdd.nextRecord(key, data)) {
            bool ok = false;
            // 2.0 names start with a backslash, 3.0 ones with a slash.
            sizes.insert(ResourceKey(MdictFile::Decode(key, mdd.encoding(), &ok)), data.size());
            EXPECT_TRUE(ok);
            if (key.contains(QByteArrayView("D\0o\0t\0", 6)) || key.contains("Dot")) {
                EXPECT_TRUE(data.startsWith("\x89PNG"));
            }
        }
        // The sizes of fixtures_src/resources (huge.bin spans several blocks).
        const QMap<QString, qsizetype> expected = {{u"beep.wav"_s, 204},
                                                   {u"dot.png"_s, 70},
                                                   {u"file.txt"_s, 19},
                                                   {u"huge.bin"_s, 136000},
                                                   {u"large.bin"_s, 34816}};
        EXPECT_EQ(sizes.keys(), expected.keys());
        EXPECT_EQ(sizes.values(), expected.values());
    }
}

TEST(MdictReader, RegistrationIsAskedForAndChecked)
{
    const QString file = kData + u"gen-v2-zlib-utf8-regcode-email.mdx"_s;
    EXPECT_TRUE(MdictFile::NeedsRegistration(file));
    EXPECT_FALSE(MdictFile::NeedsRegistration(kData + u"gen-v2-zlib-utf8-encindex.mdx"_s));
    const struct
    {
        ImportOptions options;
        QString message;
    } cases[] = {
        {{}, u"cần mã đăng ký"_s},
        {{kRegCode, QString()}, u"cần mã đăng ký"_s},
        {{u"a2497f"_s, kEmail}, u"không hợp lệ: cần đúng 32 chữ số hệ 16"_s},
        {{kRegCode, u"other@example.com"_s}, u"Mã đăng ký hoặc e-mail không đúng"_s},
        {{u"b2497f258cfcb969959d5eca281ba265"_s, kEmail}, u"Mã đăng ký hoặc e-mail không đúng"_s},
    };
    for (const auto& c : cases) {
        try {
            ours(file, c.options);
            ADD_FAILURE() << "read with " << c.options.regCode.toStdString();
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
    }
    // Upper-case digits and spaces around are the same code.
    EXPECT_EQ(ours(file, {u" "_s + kRegCode.toUpper(), kEmail + u" "_s}).size(), 81);
}

} // namespace
