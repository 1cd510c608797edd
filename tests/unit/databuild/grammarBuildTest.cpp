/*
 * Tests read a course folder of numbered unit HTML pages and GIF pictures into GrammarUnit records
 * with ReadGrammarUnits. They expect DataBuildError for a folder broken in any of six ways, check
 * the course shipped under MIVO_DATA_DIR, and build a grammar dictionary from the units with
 * BuildGrammarDictionary. The helpers writeCourse and gif make small synthetic courses inside a
 * QTemporaryDir, so each test starts from a folder of its own. The build tests then read the
 * output back to check rows, pictures and navigation.
 */
#include "dataBuildError.h"
#include "databuildTestHelpers.h"
#include "grammarBuilder.h"

#include "config/settings.h"
#include "store/lookup.h"
#include "store/statement.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::databuild;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Makes a fake picture that starts with the GIF89a signature and carries eight copies of tag, so
// each unit's bytes differ and a test can tell which unit a blob came from; gif('2') is "GIF89a"
// followed by "22222222".
QByteArray gif(char tag)
{
    return QByteArray("GIF89a") + QByteArray(8, tag);
}

// A course folder with units 1..count (titles "Unit N. TOPIC N").
void writeCourse(const QString& dir, int count)
{
    for (int n = 1; n <= count; ++n) {
        const QString base = dir + u"/unit"_s + QString::number(n);
        writeAll(base + u".html"_s,
                 (u"<!-- title: Unit "_s + QString::number(n) + u". TOPIC "_s + QString::number(n) +
                  u" -->\n<div class=\"sml\"><p>bài "_s + QString::number(n) + u"</p></div>\n"_s)
                     .toUtf8());
        // char('0' + n) gives '1' to '9' for units 1 to 9 and the next character codes, ':' and
        // ';', for 10 and 11, so all eleven pictures in ReadsUnitsInNumberOrder stay distinct.
        writeAll(base + u".gif"_s, gif(char('0' + n)));
    }
}

TEST(GrammarBuild, ReadsUnitsInNumberOrder)
{
    QTemporaryDir dir;
    writeCourse(dir.path(), 11); // unit10 and unit11 sort before unit2 by name
    const QList<GrammarUnit> units = ReadGrammarUnits(dir.path());
    ASSERT_EQ(units.size(), 11);
    for (int i = 0; i < units.size(); ++i) {
        // Checking nid against i + 1 at every index proves numeric order: a sort by name would put
        // unit10 at index 1.
        EXPECT_EQ(units[i].nid, i + 1);
        EXPECT_EQ(units[i].title,
                  u"Unit "_s + QString::number(i + 1) + u". TOPIC "_s + QString::number(i + 1));
        EXPECT_EQ(units[i].picture, gif(char('0' + i + 1)));
    }
    // The body is the file without its title comment line and without the trailing newline.
    EXPECT_EQ(units[0].body, u"<div class=\"sml\"><p>bài 1</p></div>"_s);
}

TEST(GrammarBuild, RejectsBrokenCourses)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString&)> spoil;
    };
    // Each spoil breaks an otherwise valid three-unit course in one way; in the last case the GIF
    // files remain but no HTML page is left.
    const QList<Case> cases = {
        {"gap in the numbers", [](const QString& d) { QFile::remove(d + u"/unit2.html"_s); }},
        {"missing picture", [](const QString& d) { QFile::remove(d + u"/unit3.gif"_s); }},
        {"picture not a GIF",
         [](const QString& d) { writeAll(d + u"/unit1.gif"_s, QByteArray("\x89PNG\r\n")); }},
        {"no title line",
         [](const QString& d) { writeAll(d + u"/unit1.html"_s, QByteArray("<p>x</p>\n")); }},
        {"empty body",
         [](const QString& d) {
             writeAll(d + u"/unit1.html"_s, QByteArray("<!-- title: T -->\n \n"));
         }},
        {"no units at all",
         [](const QString& d) {
             for (int n = 1; n <= 3; ++n)
                 QFile::remove(d + u"/unit"_s + QString::number(n) + u".html"_s);
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        writeCourse(dir.path(), 3);
        c.spoil(dir.path());
        EXPECT_THROW(ReadGrammarUnits(dir.path()), DataBuildError) << c.what;
    }
}

TEST(GrammarBuild, ShippedCourse)
{
    const QList<GrammarUnit> units = ReadGrammarUnits(QStringLiteral(MIVO_DATA_DIR "/grammar"));
    ASSERT_GE(units.size(), 8);
    EXPECT_EQ(units[0].title, u"Unit 1. PRESENT CONTINUOUS"_s);
    QStringList titles;
    for (const GrammarUnit& u : units) {
        EXPECT_TRUE(u.title.startsWith(u"Unit "_s + QString::number(u.nid) + u". "_s))
            << u.title.toStdString();
        // The first group of every lesson is numbered 0, as the pages expect.
        EXPECT_TRUE(u.body.contains(u"<a href=\"#pos_00\" onClick=\"svover('pos_00');\">"_s))
            << u.title.toStdString();
        titles.append(u.title);
    }
    // removeDuplicates returns how many entries it dropped, so 0 means no two shipped units share
    // a title.
    EXPECT_EQ(titles.removeDuplicates(), 0);
}

TEST(GrammarBuild, BuiltDictionaryPagesThroughUnitsWithPictures)
{
    QTemporaryDir course;
    writeCourse(course.path(), 3);
    BuiltDictionaryFolder folder;
    BuildGrammarDictionary(folder.path(u"grammar"_s), folder.fx.key(),
                           ReadGrammarUnits(course.path()));
    // The built file is attached under the schema name grammar, which the queries below put before
    // nodes and pix.
    TNodesDatabase& db = folder.open({u"grammar"_s});

    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(nid, ',') FROM grammar.nodes"_s), u"1,2,3"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(nid, ',') FROM grammar.pix"_s), u"1,2,3"_s);
    Statement pix = db.Prepare(u"SELECT img FROM grammar.pix WHERE nid = 2"_s);
    ASSERT_EQ(pix.step(), StepResult::Row);
    EXPECT_EQ(pix.columnBlob(0), gif('2'));

    TNodeRec entry;
    Lookup(db, u"Unit 2. TOPIC 2"_s, u"grammar"_s, entry);
    EXPECT_EQ(entry.nid, 2);
    EXPECT_EQ(entry.body, u"<div class=\"sml\"><p>bài 2</p></div>"_s);
    EXPECT_EQ(NextTitle(db, u"grammar"_s, 2), u"Unit 3. TOPIC 3"_s);
    // Unit 1 has no predecessor, so PreviousTitle gives an empty string.
    EXPECT_EQ(PreviousTitle(db, u"grammar"_s, 1), QString());
}

TEST(GrammarBuild, RebuildReplacesTheOutput)
{
    QTemporaryDir course;
    QTemporaryDir out;
    const QString file = out.filePath(u"sub/grammar.dic"_s); // folder made on the way
    writeCourse(course.path(), 3);
    BuildGrammarDictionary(file, QString(), ReadGrammarUnits(course.path()));
    QFile::remove(course.filePath(u"unit3.html"_s));
    // Rebuilding after unit3.html is removed must leave two nodes: not the three of the first
    // build, and not the five that appending to it would give.
    BuildGrammarDictionary(file, QString(), ReadGrammarUnits(course.path()));
    TMivoDatabase db;
    db.setFileName(file);
    db.setKey(settings::StoreKey());
    db.Open();
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM nodes"_s), u"2"_s);
}

} // namespace
