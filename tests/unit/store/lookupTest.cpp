/*
 * Checks the dictionary lookups against the shared LookupTest store. It covers exact lookups in a
 * named dictionary, the unaccented fallback, lookups in catalogue order, headword checks,
 * neighbouring titles by nid, and writing a grammar picture. Most tests start from markedRecord,
 * so an "old" value that survives shows a column the lookup does not write, while a cleared title
 * shows a miss. Two tests open stores of their own, a capitalised karaoke dictionary and a main
 * store with nothing attached, to reach cases the shared store cannot hold.
 */
#include "lookupFixture.h"
#include "storeTestHelpers.h"

#include "config/programFolder.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/lookup.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// A record with every field set, so a test sees which fields a lookup wrote.
TNodeRec markedRecord()
{
    TNodeRec r;
    // The numbers are negative, so they cannot be mistaken for a real nid, link id or time.
    r.nid = -5;
    r.dict = u"old dict"_s;
    r.dic_name = u"old name"_s;
    r.title = u"old title"_s;
    r.body = u"old body"_s;
    r.original = u"old original"_s;
    r.created = -1;
    r.changed = -2;
    r.phonetic = u"old phonetic"_s;
    r.synonyms = u"old synonyms"_s;
    r.antonyms = u"old antonyms"_s;
    r.picture = u"old picture"_s;
    r.has_sound = 9;
    r.link_id = -3;
    r.highlight = u"old highlight"_s;
    r.composer = u"old composer"_s;
    r.related = u"old related"_s;
    return r;
}

// Gives these tests their own suite name while they share the LookupTest store.
class LookupWordTest : public LookupTest
{
};

// Uses AVA's "house", the only entry that sets every column a lookup reads.
TEST_F(LookupWordTest, ExactMatchFillsEveryColumnItReads)
{
    TNodeRec e = markedRecord();
    Lookup(db(), u"house"_s, u"AVA"_s, e);
    EXPECT_EQ(e.nid, 100);
    EXPECT_EQ(e.dict, u"danh từ"_s);
    EXPECT_EQ(e.title, u"house"_s);
    EXPECT_EQ(e.body, u"ngôi nhà"_s);
    EXPECT_EQ(e.created, 2011); // integer conversion of "2011-05-06"
    EXPECT_EQ(e.changed, 1300000000);
    EXPECT_EQ(e.phonetic, u"haus"_s);
    EXPECT_EQ(e.synonyms, u"home"_s);
    EXPECT_EQ(e.antonyms, u"street"_s);
    EXPECT_EQ(e.link_id, 7);
    EXPECT_EQ(e.has_sound, 1);
    EXPECT_EQ(e.related, u"household"_s);
    EXPECT_EQ(e.dic_name, u"AVA"_s);
    // Not read by a lookup: the caller's values stay.
    EXPECT_EQ(e.original, u"old original"_s);
    EXPECT_EQ(e.picture, u"old picture"_s);
    EXPECT_EQ(e.highlight, u"old highlight"_s);
    EXPECT_EQ(e.composer, u"old composer"_s);
}

// Karaoke uses the Karaoke layout: the lookup fills composer and leaves the marked related value
// alone.
TEST_F(LookupWordTest, KaraokeReadsTheComposerInsteadOfRelated)
{
    TNodeRec e = markedRecord();
    Lookup(db(), u"Bèo dạt mây trôi"_s, u"karaoke"_s, e);
    EXPECT_EQ(e.title, u"Bèo dạt mây trôi"_s);
    EXPECT_EQ(e.composer, u"Dân ca"_s);
    EXPECT_EQ(e.related, u"old related"_s);
    EXPECT_EQ(e.dic_name, u"karaoke"_s);
}

// A miss should clear the title, while a hit fills it. So "" in a case means no match was
// expected.
TEST_F(LookupWordTest, ExactMatchIsCaseAndDiacriticSensitive)
{
    struct Case
    {
        QString word;
        QString dictionary;
        QString title; // "" = not found
    };
    // "Anh Anh" has no kodau table, so only the exact spelling "nhà" matches: "nha", "Nhà" and
    // "House" all miss.
    const Case cases[] = {
        {u"nhà"_s, u"Anh Anh"_s, u"nhà"_s},
        {u"nha"_s, u"Anh Anh"_s, u""_s},
        {u"Nhà"_s, u"Anh Anh"_s, u""_s},
        {u"House"_s, u"Anh Anh"_s, u""_s},
        // AVA's unaccented try compares the folded word with the stored key
        // exactly: "Hello" stays "Hello" and does not meet "hello".
        {u"Hello"_s, u"AVA"_s, u""_s},
        {u"hello"_s, u"AVA"_s, u"hello"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString() + " in " + c.dictionary.toStdString());
        TNodeRec e = markedRecord();
        Lookup(db(), c.word, c.dictionary, e);
        EXPECT_EQ(e.title, c.title); // cleared when not found
    }
}

// "tiêng viêt" differs from the stored title only in its marks. Folded, it matches the stored key
// "tieng viet". This path writes title, body, dict, nid and dic_name, but not phonetic or link id.
TEST_F(LookupWordTest, UnaccentedTryFindsTheEntryButWritesOnlyItsCoreFields)
{
    TNodeRec e = markedRecord();
    Lookup(db(), u"tiêng viêt"_s, u"AVA"_s, e);
    EXPECT_EQ(e.title, u"tiếng việt"_s);
    EXPECT_EQ(e.body, u"Vietnamese"_s);
    EXPECT_EQ(e.dict, u"cụm từ"_s);
    // The third AVA entry sets no nid of its own, and the test expects 102.
    EXPECT_EQ(e.nid, 102);
    EXPECT_EQ(e.dic_name, u"AVA"_s);
    EXPECT_EQ(e.phonetic, u"old phonetic"_s);
    EXPECT_EQ(e.link_id, -3);

    // Apostrophes and double quotes are dropped from the key, not an error.
    TNodeRec quoted;
    // After the ' and " are dropped, "tieng' \"viet" becomes "tieng viet", which is the stored
    // key.
    Lookup(db(), u"tieng' \"viet"_s, u"AVA"_s, quoted);
    EXPECT_EQ(quoted.title, u"tiếng việt"_s);
}

// The shared karaoke has a kodau key, yet the lower-case name gets no unaccented try, so this word
// misses.
TEST_F(LookupWordTest, LowerCaseKaraokeHasNoUnaccentedTry)
{
    TNodeRec e;
    Lookup(db(), u"beo dat may troi"_s, u"karaoke"_s, e);
    EXPECT_TRUE(e.title.isEmpty());
}

TEST_F(LookupWordTest, CapitalisedKaraokeHasTheUnaccentedTry)
{
    // SQLite schema names ignore case, so "Karaoke" gets its own store.
    FixtureBuilder fx;
    // A separate fixture and store hold the capitalised name. The next test's SetUp activates the
    // shared fixture again.
    fx.addDictionary(
        {.name = u"Karaoke"_s,
         .entries = {{.title = u"Bèo dạt mây trôi"_s, .title_kodau = u"beo dat may troi"_s}},
         .tables = KodauTable});
    TNodesDatabase nodes;
    nodes.setFileName(fx.writeMainStore());
    nodes.setKey(fx.key());
    nodes.Open();
    nodes.Attach(DictFileName(u"Karaoke"_s), u"Karaoke"_s);

    TNodeRec e;
    Lookup(nodes, u"beo dat may troi"_s, u"Karaoke"_s, e);
    EXPECT_EQ(e.title, u"Bèo dạt mây trôi"_s);
    EXPECT_EQ(e.dic_name, u"Karaoke"_s);
}

TEST_F(LookupWordTest, ADictionaryWithoutFileWritesNothing)
{
    // "Missing" has a row but no file, "Nowhere" has neither, "Auto" is not a dictionary, and
    // "../dic/AVA" is a path. Unlike a miss in a real dictionary, none of them clears the record.
    for (const QString& name : {u"Missing"_s, u"Nowhere"_s, u"Auto"_s, u"../dic/AVA"_s}) {
        SCOPED_TRACE(name.toStdString());
        TNodeRec e = markedRecord();
        Lookup(db(), u"house"_s, name, e);
        EXPECT_EQ(e.title, u"old title"_s);
        EXPECT_EQ(e.body, u"old body"_s);
        EXPECT_EQ(e.dic_name, u"old name"_s);
        EXPECT_EQ(e.nid, -5);
    }
}

TEST_F(LookupWordTest, AFileThatIsNotAttachedIsAStoreError)
{
    // This store opens the shared main store file but attaches nothing, so naming AVA throws
    // StoreError instead of giving a silent miss.
    TNodesDatabase bare;
    bare.setFileName(MainStoreFileName());
    bare.setKey(fixture().key());
    bare.Open();
    TNodeRec e;
    EXPECT_THROW(Lookup(bare, u"house"_s, u"AVA"_s, e), StoreError);
}

TEST_F(LookupWordTest, AutoTakesTheFirstDictionaryInCatalogueOrder)
{
    // The cases below depend on this order, so the test stops if it differs.
    ASSERT_EQ(namesOf(DictionaryList()),
              (QStringList{u"Vocabulary"_s, u"Missing"_s, u"Anh Anh"_s, u"AVA"_s, u"Bible"_s,
                           u"grammar"_s, u"karaoke"_s}));
    struct Case
    {
        QString word;
        QString dicName; // "" = no entry
        QString body;
    };
    const Case cases[] = {
        // Vocabulary holds it first but is skipped; Missing has no file.
        {u"house"_s, u"Anh Anh"_s, u"a building"_s},
        {u"cat"_s, u"AVA"_s, u"nghĩa của cat"_s},
        {u"tiêng viêt"_s, u"AVA"_s, u"Vietnamese"_s},
        {u"Bèo dạt mây trôi"_s, u"karaoke"_s, u"lời"_s},
        {u"nothing here"_s, u""_s, u""_s},
    };
    // A miss leaves dic_name, body and title all empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        TNodeRec e;
        LookupAuto(db(), c.word, e);
        EXPECT_EQ(e.dic_name, c.dicName);
        EXPECT_EQ(e.body, c.body);
        EXPECT_EQ(e.title.isEmpty(), c.dicName.isEmpty());
    }

    TNodeRec scripture;
    // A "book chapter:verse" reference resolves to its chapter in Bible. The title comes back as
    // typed, "Giăng 3", not as the stored lower-case "giăng 3".
    LookupAuto(db(), u"Giăng 3:16"_s, scripture);
    EXPECT_EQ(scripture.title, u"Giăng 3"_s);
    EXPECT_EQ(scripture.dic_name, u"Bible"_s);
}

TEST_F(LookupWordTest, AutoSkipsVocabularyAndAutoRows)
{
    // Only skipped rows in the list: nothing is found, a stale title goes.
    DictionaryList() = {TDictRec{.name = u"Vocabulary"_s}, TDictRec{.name = u"Auto"_s}};
    TNodeRec e;
    e.title = u"stale"_s;
    LookupAuto(db(), u"house"_s, e);
    EXPECT_TRUE(e.title.isEmpty());
}

TEST_F(LookupWordTest, HasHeadwordIsExact)
{
    // No case folding, no unaccented key and no error on an apostrophe: "Cat", "tieng viet" and
    // "it's" are simply absent.
    EXPECT_TRUE(HasHeadword(db(), u"cat"_s, u"AVA"_s));
    EXPECT_FALSE(HasHeadword(db(), u"Cat"_s, u"AVA"_s));
    EXPECT_FALSE(HasHeadword(db(), u"tieng viet"_s, u"AVA"_s));
    EXPECT_TRUE(HasHeadword(db(), u"nhà"_s, u"Anh Anh"_s));
    EXPECT_FALSE(HasHeadword(db(), u"it's"_s, u"AVA"_s));
}

TEST_F(LookupWordTest, NextAndPreviousTitlesFollowTheNid)
{
    // grammar's lessons have nids 1 to 3 in entry order. The title after the last lesson and the
    // one before the first are both "", and in "Anh Anh" the title before nid 2 is its first
    // entry, "house".
    EXPECT_EQ(NextTitle(db(), u"grammar"_s, 1), u"Bài 2"_s);
    EXPECT_EQ(NextTitle(db(), u"grammar"_s, 2), u"Bài 3"_s);
    EXPECT_EQ(NextTitle(db(), u"grammar"_s, 3), u""_s);
    EXPECT_EQ(PreviousTitle(db(), u"grammar"_s, 3), u"Bài 2"_s);
    EXPECT_EQ(PreviousTitle(db(), u"grammar"_s, 1), u""_s);
    EXPECT_EQ(PreviousTitle(db(), u"Anh Anh"_s, 2), u"house"_s);
}

TEST_F(LookupWordTest, GrammarPictureWritesTheThemeFile)
{
    fixture().writeSetting(u"Preferences"_s, u"Theme"_s, u"plain"_s);
    const QString folder = ProgramFolder() + u"themes/plain/"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString gif = folder + u"grammar.gif"_s;
    {
        QFile old(gif);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // This file is longer than the picture, so a 9-byte result proves the file was truncated
        // rather than partly overwritten.
        old.write("a much longer previous picture");
    }

    EXPECT_TRUE(GrammarPicture(db(), 2));
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("GIF89a\0\x01\x02", 9));
    file.close();

    // A lesson without picture leaves the file as it is.
    EXPECT_FALSE(GrammarPicture(db(), 1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().size(), 9);
    file.close();

    // No theme folder: nothing can be written.
    fixture().writeSetting(u"Preferences"_s, u"Theme"_s, u"absent"_s);
    // No folder exists for "absent", so the call fails.
    EXPECT_FALSE(GrammarPicture(db(), 2));
    // The setting is left at "classic" rather than at the theme without a folder, because later
    // tests share this fixture.
    fixture().writeSetting(u"Preferences"_s, u"Theme"_s, u"classic"_s);
}

} // namespace
