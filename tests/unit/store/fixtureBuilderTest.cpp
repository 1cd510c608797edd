/*
 * Checks FixtureBuilder's output by reopening the written files with TMivoDatabase and the fixture
 * key, then querying each table it should have filled. The second test checks where files go when
 * a separate data directory is used, and that only the most recently made or activated builder may
 * write.
 */
#include "fixtureBuilder.h"

#include "store/mivoDatabase.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// The builder writes what later lookup tests read: every table, keyed.
TEST(FixtureBuilder, WritesEveryTableOfADictionaryKeyed)
{
    FixtureBuilder fx;
    // The second entry gets nid 10 explicitly. The third has no nid or link_id and comes out as
    // nid 11 with link_id 0, so numbering continues from the highest nid.
    const QString bible = fx.addDictionary(
        {.name = u"Bible"_s,
         .entries = {{.title = u"giăng 3"_s,
                      .body = u"<sup>16</sup> Vì Đức Chúa Trời yêu thương"_s,
                      .dict = u"Giăng"_s,
                      .link_id = u"giăng 3"_s},
                     {.title = u"giăng 4"_s, .link_id = u"giăng 4"_s, .nid = 10},
                     {.title = u"giăng 5"_s}},
         .tables = KodauTable,
         .idioms = {{.title = u"in the beginning"_s, .body = u"ban đầu"_s}},
         .wordFamilies = {{.link_id = 7, .n = u"beauty"_s, .adj = u"beautiful"_s}},
         .books = {{.title_vi = u"giăng"_s, .abbr_vi = u"gi"_s, .abbr_en = u"john"_s}},
         .sources = {u"Bản dịch 1925"_s},
         .pictures = {{.nid = 3, .img = QByteArray("GIF89a\0\1", 8)}}});
    const QString karaoke = fx.addDictionary({.name = u"karaoke"_s,
                                              .entries = {{.title = u"Diễm xưa"_s,
                                                           .body = u"Mưa vẫn mưa bay"_s,
                                                           .title_kodau = u"Diem xua"_s,
                                                           .composer = u"Trịnh Công Sơn"_s,
                                                           .favourite = u"y"_s}},
                                              .layout = NodesLayout::Karaoke,
                                              .visible = 0});
    // A catalogue row with no dictionary file; it takes did 3, after the two added dictionaries.
    fx.addCatalogueRow({.name = u"Old"_s, .built_in = 1, .ord = 9, .num = 5});
    // The argument becomes the config 'dic' value. num counts the entries (Bible 3, karaoke 1),
    // and ord follows the order of addition unless given, as Old's 9 shows.
    const QString main = fx.writeMainStore(u"Bible"_s);
    // Vocabulary gets the listed titles marked "chưa". history.dat and Learned.dat are created
    // with empty tables.
    fx.writeUserFiles(QString(), {u"apple"_s, u"house"_s});

    TMivoDatabase db;
    db.setFileName(main);
    // Every file shares the fixture key, so attaching to this connection can read them.
    db.setKey(fx.key());
    db.Open();
    EXPECT_EQ(db.QueryValue(u"SELECT value FROM config WHERE name='dic'"_s), u"Bible"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(did || ':' || name || ':' || built_in || ':' "
                            u"|| num || ':' || visible || ':' || ord, ' ') FROM dicts"_s),
              u"1:Bible:0:3:1:1 2:karaoke:0:1:0:2 3:Old:1:5:1:9"_s);

    db.Attach(bible, u"Bible"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(nid || '=' || link_id, ',') FROM Bible.nodes"_s),
              u"1=giăng 3,10=giăng 4,11=0"_s);
    // A field not given is stored as NULL, not as an empty string.
    EXPECT_EQ(db.QueryValue(u"SELECT typeof(phonetic) FROM Bible.nodes WHERE nid = 1"_s),
              u"null"_s);
    // KodauTable adds nodes_kodau, keyed by title and pointing back to the nid.
    EXPECT_EQ(db.QueryValue(u"SELECT nid FROM Bible.nodes_kodau WHERE title_kodau = 'giăng 4'"_s),
              u"10"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT body FROM Bible.idioms WHERE idioms MATCH 'beginning'"_s),
              u"ban đầu"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT adj FROM Bible.word_families WHERE link_id = 7"_s),
              u"beautiful"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT abbr_en FROM Bible.books WHERE title_vi = 'giăng'"_s),
              u"john"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT title FROM Bible.source"_s), u"Bản dịch 1925"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT length(img) FROM Bible.pix WHERE nid = 3"_s), u"8"_s);

    db.Attach(karaoke, u"karaoke"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT composer || '|' || favourite || '|' || title_kodau "
                            u"FROM karaoke.nodes"_s),
              u"Trịnh Công Sơn|y|Diem xua"_s);

    // With no separate data directory, the user files sit in the program folder's dic.
    db.Attach(fx.programFolder() + u"dic/Vocabulary.dat"_s, u"Vocabulary"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT group_concat(title || ':' || learned) FROM "
                            u"Vocabulary.commons"_s),
              u"apple:chưa,house:chưa"_s);
    db.Attach(fx.programFolder() + u"dic/history.dat"_s, u"h"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM h.histories"_s), u"0"_s);
    db.Attach(fx.programFolder() + u"dic/Learned.dat"_s, u"Learned"_s);
    EXPECT_EQ(db.QueryValue(u"SELECT count(*) FROM Learned.words"_s), u"0"_s);
}

TEST(FixtureBuilder, SeparateDataDirectoryAndSettings)
{
    FixtureBuilder fx;
    // By default data and program share a folder. After the switch, data moves to root/data/Mivo/
    // and its dic below it, while Mivo.ini stays in the program folder.
    EXPECT_EQ(fx.dataDirectory(), fx.programFolder());
    const QString data = fx.useSeparateDataDirectory();
    EXPECT_EQ(data, fx.root() + u"data/Mivo/"_s);
    EXPECT_EQ(fx.dicFolder(), data + u"dic/"_s);
    EXPECT_TRUE(QFileInfo(fx.programFolder() + u"Mivo.ini"_s).isFile());
    EXPECT_TRUE(fx.writeMainStore().startsWith(data));

    // A second builder takes over; the first refuses to write until reactivated.
    FixtureBuilder other;
    // Making `other` makes fx inactive, so its writes throw FixtureError until activate is called.
    EXPECT_THROW(fx.writeMainStore(), FixtureError);
    fx.activate();
    EXPECT_NO_THROW(fx.key());
}

} // namespace
