// Damaged or hostile sources: invalid UTF-8 in the text formats, compressed
// files that expand far beyond their size, StarDict headers with impossible
// numbers.

#include "importTestHelpers.h"

#include "import/importError.h"
#include "import/sourceFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// ImportError's message for reading the whole source; empty when it read fine.
QString failureOf(ImportFormat format, const QString& source)
{
    try {
        ReadAllEntries(format, source);
    } catch (const ImportError& e) {
        return e.message();
    }
    return QString();
}

// ---- invalid UTF-8 in text sources ------------------------------------------

// One text format: three valid lines, and how to write them as its source.
struct TextFormat
{
    const char* name;
    ImportFormat format;
    QByteArrayList lines;
    // Writes the source file(s) for text in dir; returns the path to import.
    QString (*write)(const QString& dir, const QByteArray& text);
};

const TextFormat kTextFormats[] = {
    {"tab",
     ImportFormat::Tab,
     {"apple\tqu\xE1\xBA\xA3 t\xC3\xA1o",
      "book\tquy\xE1\xBB\x83n s\xC3\xA1"
      "ch",
      "cat\tcon m\xC3\xA8o"},
     [](const QString& dir, const QByteArray& text) { return WriteFile(dir + u"/t.txt"_s, text); }},
    {"fvdp",
     ImportFormat::Fvdp,
     {"@apple", "- qu\xE1\xBA\xA3 t\xC3\xA1o", "- tr\xC3\xA1i c\xC3\xA2y"},
     [](const QString& dir, const QByteArray& text) { return WriteFile(dir + u"/v.txt"_s, text); }},
    {"dsl",
     ImportFormat::Dsl,
     {"apple", "\tqu\xE1\xBA\xA3 t\xC3\xA1o", "\ttr\xC3\xA1i c\xC3\xA2y"},
     [](const QString& dir, const QByteArray& text) { return WriteFile(dir + u"/d.dsl"_s, text); }},
    // The fourth field (dictfmt's original headword) is ignored by the reader,
    // so bytes at a line's end reach nothing but the UTF-8 check.
    {"dictd index",
     ImportFormat::Dictd,
     {"apple\tA\tK\tapple", "book\tK\tK\tbook", "cat\tU\tK\tcat"},
     [](const QString& dir, const QByteArray& text) {
         WriteFile(dir + u"/dd.dict"_s, "apple ...\nbook ....\ncat .....\n");
         return WriteFile(dir + u"/dd.index"_s, text);
     }},
};

TEST(InvalidUtf8Test, EveryTextFormatRefusesNamingTheLine)
{
    // A lead byte of a three-byte character with one of its two followers.
    const QByteArray cut = "\xE1\xBB";
    const struct
    {
        const char* what;
        int line;          // 1-based; the line that gets the bad bytes
        bool middle;       // inserted after the line's first two bytes, else at its end
        bool finalNewline; // the file ends with a line feed
        QByteArray bad;
    } cases[] = {
        {"cut character at the end of the last line", 3, false, true, cut},
        {"cut character at the end of a middle line", 2, false, true, cut},
        {"invalid byte in the middle of a line", 2, true, true, "\xFF"},
        {"cut character at the end of the file", 3, false, false, cut},
        {"overlong form at the end of the first line", 1, false, true, "\xC0\xAF"},
    };
    for (const TextFormat& f : kTextFormats) {
        for (const auto& c : cases) {
            QByteArrayList lines = f.lines;
            QByteArray& target = lines[c.line - 1];
            if (c.middle)
                target.insert(2, c.bad);
            else
                target.append(c.bad);
            QTemporaryDir dir;
            const QString source =
                f.write(dir.path(), lines.join('\n') + (c.finalNewline ? "\n" : ""));
            const QString message = failureOf(f.format, source);
            EXPECT_TRUE(message.contains(u"không phải văn bản UTF-8 hợp lệ (dòng "_s +
                                         QString::number(c.line) + u")"_s))
                << f.name << ", " << c.what << ": " << message.toStdString();
        }
        // The same lines without the bad bytes are read.
        QTemporaryDir dir;
        EXPECT_EQ(failureOf(f.format, f.write(dir.path(), f.lines.join('\n') + "\n")), QString())
            << f.name;
    }
}

TEST(InvalidUtf8Test, BlankLinesCountInTheLineNumber)
{
    QTemporaryDir dir;
    const QString tab = WriteFile(dir.path() + u"/t.txt"_s, "a\tb\n\n\r\nc\td\xE1\n");
    EXPECT_TRUE(failureOf(ImportFormat::Tab, tab).contains(u"(dòng 4)"_s));
}

// ---- compressed sources expanding too far ---------------------------------

TEST(GunzipLimitTest, ExpansionPastTheLimitIsRefusedWhileExpanding)
{
    QTemporaryDir dir;
    // About 250 KB on disk, 256 MiB expanded; the lowered limit stops it at 4 MiB.
    const QString bomb = WriteGzipOfZeros(dir.path() + u"/bomb.dict.dz"_s, qint64(256) << 20);
    ASSERT_LT(QFile(bomb).size(), 1 << 20);
    try {
        GunzipFile(bomb, qint64(4) << 20);
        ADD_FAILURE() << "the expansion was not refused";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(u"giải nén ra hơn 4 MiB"_s)) << e.message().toStdString();
    }
}

TEST(GunzipLimitTest, TheLimitItselfIsAllowed)
{
    QTemporaryDir dir;
    const qint64 size = (qint64(1) << 20) + 123;
    const QString gz = WriteGzipOfZeros(dir.path() + u"/exact.gz"_s, size);
    EXPECT_EQ(GunzipFile(gz, size).size(), size);
    EXPECT_THROW(GunzipFile(gz, size - 1), ImportError);
}

TEST(GunzipLimitTest, UncompressedSourcesHaveTheSameLimit)
{
    QTemporaryDir dir;
    const qint64 limit = qint64(1) << 20;
    QFile big(dir.path() + u"/big.dict"_s);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(limit + 1)); // sparse: nothing is written
    big.close();
    try {
        ReadMaybeCompressed(big.fileName(), limit);
        ADD_FAILURE() << "the file was not refused";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(u"lớn hơn 1 MiB"_s)) << e.message().toStdString();
    }
    ASSERT_TRUE(big.resize(limit));
    EXPECT_EQ(ReadMaybeCompressed(big.fileName(), limit).size(), limit);
}

TEST(GunzipLimitTest, StarDictIndexMayNotExpandPastItsDeclaredSize)
{
    QTemporaryDir dir;
    const QString ifo = WriteStarDict(dir.path(), u"sd"_s, {{"a", "x"}, {"b", "y"}});
    QFile::remove(dir.path() + u"/sd.idx"_s);
    WriteGzipOfZeros(dir.path() + u"/sd.idx.gz"_s, qint64(64) << 20);
    EXPECT_TRUE(failureOf(ImportFormat::StarDict, ifo).contains(u"giải nén ra hơn 20 byte"_s))
        << failureOf(ImportFormat::StarDict, ifo).toStdString();
}

// ---- impossible numbers in a StarDict header --------------------------------

TEST(StarDictHeaderTest, ImpossibleCountsAreRefused)
{
    const struct
    {
        const char* line; // replaces the line of the same key
        const char* expected;
    } cases[] = {
        {"wordcount=-1", "wordcount \"-1\" không phải số hợp lệ"},
        {"wordcount=abc", "wordcount \"abc\" không phải số hợp lệ"},
        {"wordcount=2x", "wordcount \"2x\" không phải số hợp lệ"},
        {"wordcount=99999999999", "wordcount 99999999999 lớn hơn số mục file .idx có thể chứa"},
        {"wordcount=3", "wordcount 3 lớn hơn số mục file .idx có thể chứa"},
        {"idxfilesize=-20", "idxfilesize \"-20\" không phải số hợp lệ"},
        {"idxfilesize=twenty", "idxfilesize \"twenty\" không phải số hợp lệ"},
        {"idxfilesize=99999999999999", "idxfilesize 99999999999999 vượt giới hạn 512 MiB"},
        {"idxfilesize=21", "độ dài khác với idxfilesize"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        // Two words of one letter: 2 × (1 + 1 + 8) = 20 index bytes.
        const QString ifo = WriteStarDict(dir.path(), u"sd"_s, {{"a", "x"}, {"b", "y"}});
        QFile f(ifo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArrayList lines = f.readAll().split('\n');
        f.close();
        const QByteArray key = QByteArray(c.line).split('=').first() + '=';
        for (QByteArray& l : lines) {
            if (l.startsWith(key))
                l = c.line;
        }
        WriteFile(ifo, lines.join('\n'));
        const QString message = failureOf(ImportFormat::StarDict, ifo);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.line << ": " << message.toStdString();
    }
}

} // namespace
