/*
 * Builds one store that every LookupTest shares. A FixtureBuilder collects seven catalogue rows:
 * six dictionaries with files and one row without a file. It writes the keyed main store, and a
 * TNodesDatabase opens that store and attaches the six files under their own names. SetUpTestSuite
 * fills the two static pointers only once, so later suites reuse them, and a global gtest
 * environment frees them at the end of the run. Each test's SetUp calls activate on the fixture
 * and reloads DictionaryList from the catalogue, so a test that replaces the list does not affect
 * the next one.
 */
#include "lookupFixture.h"

#include "store/catalogue.h"
#include "store/dictPaths.h"

using namespace Qt::StringLiterals;

namespace mivo::test {

// Stays null until the first SetUpTestSuite runs, and becomes null again after ReleaseShared.
std::unique_ptr<FixtureBuilder> LookupTest::s_fx;
// Once this is set, setup has already run, so SetUpTestSuite returns early.
std::unique_ptr<TNodesDatabase> LookupTest::s_nodes;

namespace {

// Sets the link id to the lower-cased title, so "Giăng 3" would become "giăng 3". The callers pass
// titles that are already lower case, so here the link id equals the title.
NodeEntry chapter(const QString& title, const QString& body)
{
    return {.title = title, .body = body, .link_id = title.toLower()};
}

DictionaryFixture ava()
{
    // AVA comes fourth in the catalogue (ord 4) and has the kodau table, which holds the
    // unaccented keys.
    DictionaryFixture d{.name = u"AVA"_s, .tables = KodauTable, .ord = 4};
    // The "house" row sets every column that a lookup reads, including nid 100 and link id 7.
    // "tiếng việt" carries the unaccented key that the unaccented try matches.
    d.entries = {
        {.title = u"house"_s,
         .body = u"ngôi nhà"_s,
         .phonetic = u"haus"_s,
         .dict = u"danh từ"_s,
         .synonyms = u"home"_s,
         .antonyms = u"street"_s,
         .related = u"household"_s,
         .link_id = 7,
         .has_sound = 1,
         .nid = 100,
         .created = u"2011-05-06"_s,
         .changed = 1300000000},
        {.title = u"hello"_s, .body = u"xin chào"_s},
        {.title = u"tiếng việt"_s,
         .body = u"Vietnamese"_s,
         .dict = u"cụm từ"_s,
         .title_kodau = u"tieng viet"_s},
    };
    // Adds one entry per base-form headword, for example "cat" with body "nghĩa của cat", so the
    // base form rules can confirm these words.
    for (const QString& w : BaseFormHeadwords())
        d.entries.append({.title = w, .body = u"nghĩa của "_s + w});
    // "break the ice" is both an entry and an idiom here. The other idioms that also exist as
    // entries are held only by "Anh Anh".
    d.entries.append({.title = u"break the ice"_s, .body = u"phá băng"_s});
    // Several idioms share words: "break" starts three of them and "title" starts "title deed".
    // The meaning of "break the ice" contains markup and double quotes.
    d.idioms = {
        {u"break"_s, u"nghỉ"_s},
        {u"break the ice"_s, u"<i>phá \"băng\"</i>"_s},
        {u"it's a break"_s, u"may"_s},
        {u"ice cream"_s, u"kem"_s},
        {u"break a leg"_s, u"chúc may mắn"_s},
        {u"title"_s, u"tước"_s},
        {u"title deed"_s, u"chứng thư"_s},
    };
    // Link id 7 matches the "house" entry. The other two rows fill only some of the forms.
    d.wordFamilies = {
        {.link_id = 7,
         .n = u"growth"_s,
         .adj = u"growing"_s,
         .v = u"grow"_s,
         .adv = u"growingly"_s},
        {.link_id = 8, .v = u"act"_s, .adv = u"actively"_s},
        {.link_id = 9, .n = u"kindness"_s},
    };
    return d;
}

DictionaryFixture bible()
{
    // Bible has no kodau table, so it gets no unaccented key table.
    DictionaryFixture d{.name = u"Bible"_s, .ord = 5};
    // Titles and link ids are stored in lower case, as in the shipped file.
    d.books = {
        {.title_vi = u"sáng thế ký"_s,
         .abbr_vi = u"St"_s,
         .abbr_en = u"Gen"_s,
         .tag = u"sangtheky sángthếký"_s},
        {.title_vi = u"giăng"_s,
         .abbr_vi = u"Gg"_s,
         .abbr1 = u"Gi"_s,
         .abbr_en = u"John"_s,
         .tag = u"giang giăng"_s},
        {.title_vi = u"khải huyền"_s,
         .abbr_vi = u"Kh"_s,
         .abbr_en = u"Rev"_s,
         .tag = u"khaihuyen khảihuyền"_s},
    };
    // Each chapter is stored as "<book> <number>". John (giăng) has chapters 1–5, 9 and 10, so
    // there are gaps. Chapter 3 holds verses 1 and 16–20, enough to resolve a reference such as
    // "Giăng 3:16".
    d.entries = {
        chapter(u"sáng thế ký 1"_s, u"<p><sup>1</sup>Ban đầu. <sup>2</sup>Vả, đất.</p>"_s),
        chapter(u"sáng thế ký 2"_s, u"<p><sup>1</sup>Ấy vậy. <sup>2</sup>Ngày thứ bảy.</p>"_s),
        chapter(u"giăng 1"_s, u"<p><sup>1</sup>Ban đầu có Ngôi Lời.</p>"_s),
        chapter(u"giăng 2"_s, u"<p><sup>1</sup>Cách ba ngày.</p>"_s),
        chapter(u"giăng 3"_s, u"<p><sup>1</sup>Có một người. <sup>16</sup>Vì Đức Chúa Trời "
                              u"yêu thương. <sup>17</sup>Vả, Đức Chúa Trời. <sup>18</sup>Ai tin "
                              u"Con. <sup>19</sup>Sự sáng. <sup>20</sup>Kẻ làm ác.</p>"_s),
        chapter(u"giăng 4"_s, u"<p><sup>1</sup>Khi Chúa hay.</p>"_s),
        chapter(u"giăng 5"_s, u"<p><sup>1</sup>Kế đó.</p>"_s),
        chapter(u"giăng 9"_s, u"<p><sup>1</sup>Đức Chúa Jêsus vừa đi qua.</p>"_s),
        chapter(u"giăng 10"_s, u"<p><sup>1</sup>Quả thật.</p>"_s),
        chapter(u"khải huyền 1"_s, u"<p><sup>1</sup>Sự mặc thị.</p>"_s),
        chapter(u"khải huyền 2"_s, u"<p><sup>1</sup>Hãy viết.</p>"_s),
    };
    d.sources = {u"Bản Truyền Thống 1926"_s};
    return d;
}

} // namespace

// Both AVA's entries and the base form tests use this list, so they always cover the same 24
// words.
QStringList BaseFormHeadwords()
{
    return {u"cat"_s,  u"make"_s, u"potato"_s, u"box"_s,    u"bus"_s,    u"church"_s,
            u"dish"_s, u"city"_s, u"knife"_s,  u"use"_s,    u"large"_s,  u"play"_s,
            u"tall"_s, u"stop"_s, u"carry"_s,  u"happy"_s,  u"late"_s,   u"big"_s,
            u"add"_s,  u"call"_s, u"run"_s,    u"gentle"_s, u"simple"_s, u"fill"_s};
}

void LookupTest::SetUpTestSuite()
{
    // A previous LookupTest suite already built and opened everything.
    if (s_nodes)
        return;
    s_fx = std::make_unique<FixtureBuilder>();
    FixtureBuilder& fx = *s_fx;
    // The ord values 1 to 7 fix the DictionaryList order that the tests assert. Vocabulary also
    // holds "house", so the auto lookup test can show that this dictionary is skipped.
    fx.addDictionary({.name = u"Vocabulary"_s,
                      .entries = {{.title = u"house"_s, .body = u"từ vựng"_s}},
                      .ord = 1});
    // This row has no file, so it is never attached.
    fx.addCatalogueRow({.name = u"Missing"_s, .ord = 2});
    fx.addDictionary({.name = u"Anh Anh"_s,
                      .entries = {{.title = u"house"_s, .body = u"a building"_s},
                                  {.title = u"nhà"_s, .body = u"house"_s},
                                  // Idioms of AVA that only this dictionary holds.
                                  {.title = u"break a leg"_s, .body = u"good luck"_s},
                                  {.title = u"title deed"_s, .body = u"a deed"_s},
                                  {.title = u"ice cream"_s, .body = u"a frozen dessert"_s}},
                      .ord = 3});
    fx.addDictionary(ava());
    fx.addDictionary(bible());
    // Only lesson 2 gets a picture, so lesson 1 shows the case with no picture.
    fx.addDictionary(
        {.name = u"grammar"_s,
         .entries = {{.title = u"Bài 1"_s}, {.title = u"Bài 2"_s}, {.title = u"Bài 3"_s}},
         .pictures = {{2, QByteArray("GIF89a\0\x01\x02", 9)}},
         .ord = 6});
    // The lower-case name matters: this karaoke has a kodau key but gets no unaccented try.
    // "related" is set to show that a karaoke lookup reads the composer instead.
    fx.addDictionary({.name = u"karaoke"_s,
                      .entries = {{.title = u"Bèo dạt mây trôi"_s,
                                   .body = u"lời"_s,
                                   .related = u"không dùng"_s,
                                   .title_kodau = u"beo dat may troi"_s,
                                   .composer = u"Dân ca"_s}},
                      .layout = NodesLayout::Karaoke,
                      .tables = KodauTable,
                      .ord = 7});

    s_nodes = std::make_unique<TNodesDatabase>();
    // The store is opened only after every dictionary has been added. The file name and key are
    // set before Open, the same order the tests that open their own store use.
    s_nodes->setFileName(fx.writeMainStore());
    s_nodes->setKey(fx.key());
    s_nodes->Open();
    // "Missing" is left out because it has no file. Each dictionary's name becomes its schema
    // name, and lookups address it by that name.
    for (const QString& name :
         {u"Vocabulary"_s, u"Anh Anh"_s, u"AVA"_s, u"Bible"_s, u"grammar"_s, u"karaoke"_s})
        s_nodes->Attach(DictFileName(name), name);
}

// Because the pointers stay set, the next suite's SetUpTestSuite returns early instead of building
// a second folder.
void LookupTest::TearDownTestSuite()
{
    // Kept for the next suite; released before exit by the environment below,
    // while the SQLite and Qt globals are still alive.
}

void LookupTest::ReleaseShared()
{
    // The store is freed before the fixture, so the store is closed before the folder holding its
    // files is removed.
    s_nodes.reset();
    s_fx.reset();
    // Empties the global list so its entries do not outlive the store they were loaded from.
    DictionaryList().clear();
}

namespace {

// gtest runs this TearDown after every suite has finished.
class SharedFixtureRelease : public ::testing::Environment
{
public:
    void TearDown() override { LookupTest::ReleaseShared(); }
};

// Registration happens during static initialisation; gtest takes ownership of the environment and
// deletes it. The pointer is kept only so that the call is made.
[[maybe_unused]] ::testing::Environment* const kRelease =
    ::testing::AddGlobalTestEnvironment(new SharedFixtureRelease);

} // namespace

void LookupTest::SetUp()
{
    // A test may have used its own FixtureBuilder, so each test first activates the shared one
    // again.
    s_fx->activate();
    // Some tests replace DictionaryList, so it is reloaded from the catalogue before each test.
    DictionaryList() = s_nodes->LoadCatalogue();
}

} // namespace mivo::test
