// A StarDict dictionary made by stardict-tools reads the same through Mivo as
// through sdcv, the reference reader: word for word, for every headword.

#include "fixtureBuilder.h"
#include "importTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Headword TAB definition, "\n" escapes for line breaks; markup-like text and
// Vietnamese on purpose.
const QByteArray kTabText = "apple\tquả táo\\ntrái táo (miền Nam)\n"
                            "bank\tngân hàng\\nbờ sông\\n  dốc, đê\n"
                            "cat\tcon mèo\n"
                            "dog\tcon chó\\nngười đê tiện\n"
                            "fish & chips\tcá và khoai tây chiên <món ăn Anh>\n"
                            "hello\txin chào\n"
                            "run\tchạy\\nđiều hành (công ty)\\nvận hành máy\n"
                            "tea\ttrà; chè\n"
                            "zebra\tngựa vằn\n";

// Splits on every run of whitespace and drops empty parts, so two definitions compare equal when
// only their spacing or line breaks differ: "ngân hàng\n  bờ sông" gives the four words "ngân",
// "hàng", "bờ", "sông".
QStringList words(const QString& text)
{
    return text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

// Runs sdcv on the built dictionary for one word and waits up to 30 seconds. Its standard output
// is read as a JSON array, and the "definition" of the first result is returned. No results, or
// output that is not a JSON array, gives an empty string, which the caller treats as sdcv not
// knowing the word.
QString sdcvDefinition(const QString& sdcv, const QString& dataDir, const QString& word)
{
    QProcess p;
    p.start(sdcv, {u"-n"_s, u"-j"_s, u"-e"_s, u"-x"_s, u"-2"_s, dataDir, word});
    p.waitForFinished(30000);
    const QJsonArray results = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    return results.isEmpty() ? QString()
                             : results.first().toObject().value(u"definition"_s).toString();
}

TEST(SdcvComparison, EveryHeadwordReadsTheSameAsInSdcv)
{
    const QString sdcv = FindTool(u"sdcv"_s);
    QTemporaryDir sources;
    // The StarDict build goes into the same temporary folder that sdcv later reads. An empty path
    // means the tools could not build it.
    const QString ifo = BuildStarDictWithTabfile(sources.path(), u"sdtest"_s, kTabText);
    if (sdcv.isEmpty() || ifo.isEmpty())
        GTEST_SKIP() << "sdcv or stardict-tools is not installed";

    FixtureBuilder fx;
    fx.writeUserFiles();
    fx.addDictionary({.name = u"Cá nhân"_s, .built_in = 1});
    fx.writeMainStore();

    // Imports the .ifo through the command-line program under the name "Thử", which every lookup
    // below selects with --dict.
    QProcess import;
    import.start(QStringLiteral(MIVO_CLI_PATH),
                 {u"--program-dir"_s, fx.programFolder(), u"import"_s, u"--format"_s, u"stardict"_s,
                  u"--name"_s, u"Thử"_s, ifo});
    ASSERT_TRUE(import.waitForFinished(60000));
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();

    int compared = 0;
    // The text ends with "\n", so the last split part is empty and is skipped.
    for (const QByteArray& line : kTabText.split('\n')) {
        if (line.isEmpty())
            continue;
        // The headword is everything before the tab, so "fish & chips" keeps its spaces.
        const QString word = QString::fromUtf8(line.left(line.indexOf('\t')));
        const QString reference = sdcvDefinition(sdcv, sources.path(), word);
        ASSERT_FALSE(reference.isEmpty()) << "sdcv does not know " << word.toStdString();

        QProcess lookup;
        lookup.start(QStringLiteral(MIVO_CLI_PATH), {u"--program-dir"_s, fx.programFolder(),
                                                     u"lookup"_s, word, u"--dict"_s, u"Thử"_s});
        ASSERT_TRUE(lookup.waitForFinished(60000));
        ASSERT_EQ(lookup.exitCode(), 0) << word.toStdString();
        const QString out = QString::fromUtf8(lookup.readAllStandardOutput());
        // First line: dictionary and headword; the definition follows.
        EXPECT_EQ(out.section(u'\n', 0, 0), u"Thử: "_s + word);
        EXPECT_EQ(words(out.section(u'\n', 1)), words(reference)) << word.toStdString();
        ++compared;
    }
    // kTabText has nine entries, so any skipped headword shows up here.
    EXPECT_EQ(compared, 9);
}

} // namespace
