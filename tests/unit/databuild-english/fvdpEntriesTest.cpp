/*
 * Unit tests for parsing FVDP entries and for building extra AVA entries from them. ParseFvdpEntry
 * turns the lines of one @ entry into a headword, transcription, section and groups of meanings,
 * examples and idioms. FvdpBody merges one headword's entries, plus an optional Wiktionary entry
 * and idiom, into body markup that ReadBody parses back for checking. CollectFvdpIdioms gathers
 * idioms across entries. MakeFormEntries, MakePhraseEntries and MakeNumberEntries build new
 * entries from existing AVA rows, and SortAndNumber orders and renumbers them.
 */
#include "fvdpEntries.h"
#include "avaEntries.h"

#include "qStringPrinter.h"

#include "render/bodyMarkup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::english;

namespace {

// A failed parse is recorded, but the possibly partial entry is still returned so the test can
// continue.
FvdpEntry parse(const QString& text)
{
    FvdpEntry e;
    EXPECT_TRUE(ParseFvdpEntry(text.split(u'\n'), e)) << text.toStdString();
    return e;
}

// Lines of the FVDP English-Vietnamese database (the house entry, shortened).
TEST(FvdpEntry, KeepsGroupsExamplesAndIdiomsApart)
{
    // The doubled space in the group label is collapsed, and an idiom's meanings and examples stay
    // with it until the next * line.
    const FvdpEntry house = parse(u"@house /haus/\n"
                                  "* danh từ,  số nhiều houses\n"
                                  "- nhà ở, căn nhà, toà nhà\n"
                                  "=the house of God+ nhà thờ\n"
                                  "- quán trọ\n"
                                  "!to keep house\n"
                                  "- quản lý việc nhà, tề gia nội trợ\n"
                                  "!like a house on fire\n"
                                  "- rất nhanh\n"
                                  "=he ran like a house on fire+ nó chạy rất nhanh\n"
                                  "* ngoại động từ\n"
                                  "- cho ở, cho trọ\n"_s);
    EXPECT_EQ(house.headword, u"house"_s);
    EXPECT_EQ(house.phonetic, u"haus"_s);
    EXPECT_EQ(house.section, FvdpSection::General);
    ASSERT_EQ(house.groups.size(), 2);
    const FvdpGroup& noun = house.groups.at(0);
    EXPECT_EQ(noun.label, u"danh từ, số nhiều houses"_s);
    ASSERT_EQ(noun.meanings.size(), 2);
    EXPECT_EQ(noun.meanings.at(0).examples,
              QList<BodyExample>{BodyExample({u"the house of God"_s, u"nhà thờ"_s})});
    ASSERT_EQ(noun.idioms.size(), 2);
    EXPECT_EQ(noun.idioms.at(0).phrase, u"to keep house"_s);
    EXPECT_EQ(noun.idioms.at(1).meanings.at(0).text, u"rất nhanh"_s);
    EXPECT_EQ(noun.idioms.at(1).meanings.at(0).examples.size(), 1);
    // A new group ends the idioms.
    EXPECT_EQ(house.groups.at(1).meanings.at(0).text, u"cho ở, cho trọ"_s);
    EXPECT_TRUE(house.groups.at(1).idioms.isEmpty());
}

TEST(FvdpEntry, SectionsAndMalformedHeads)
{
    struct Case
    {
        QString text;
        QString headword;
        FvdpSection section;
    };
    // Markers pick the section: (Econ) gives Economics, (Tech) Technical, while an entry with *
    // groups is General.
    const Case cases[] = {
        {u"@bank\n- (Econ) Ngân hàng\n  + Một trung gian tài chính"_s, u"bank"_s,
         FvdpSection::Economics},
        {u"@bank memory\n- (Tech) dãy bộ nhớ"_s, u"bank memory"_s, FvdpSection::Technical},
        {u"@access\n- sự cho vào\n- random a. thứ tự chọn ngẫu nhiên"_s, u"access"_s,
         FvdpSection::Specialist},
        {u"@house arrest\n* danh từ\n- sự quản thúc tại gia"_s, u"house arrest"_s,
         FvdpSection::General},
        // A bare "@" takes its headword from the next "-" line.
        {u"@\n- abacus\n* danh từ\n- bàn tính"_s, u"abacus"_s, FvdpSection::General},
    };
    for (const Case& c : cases) {
        const FvdpEntry e = parse(c.text);
        EXPECT_EQ(e.headword, c.headword);
        EXPECT_EQ(e.section, c.section) << c.text.toStdString();
    }
    // Rejected: the database-info header, a bare @ whose next line is no - line to take the
    // headword from, and an entry with no lines after its head.
    FvdpEntry skipped;
    EXPECT_FALSE(ParseFvdpEntry({u"@00-database-short"_s, u"- FVDP"_s}, skipped));
    EXPECT_FALSE(ParseFvdpEntry({u"@"_s, u"* danh từ"_s}, skipped));
    EXPECT_FALSE(ParseFvdpEntry({u"@empty"_s}, skipped));
    // The marker is removed only when it matches the section passed in.
    EXPECT_EQ(WithoutSectionMarker(u"(Econ) Ngân hàng"_s, FvdpSection::Economics), u"Ngân hàng"_s);
    EXPECT_EQ(WithoutSectionMarker(u"(Econ) Ngân hàng"_s, FvdpSection::General),
              u"(Econ) Ngân hàng"_s);
}

// The general entry comes first whatever the file order, the economics entry
// follows under its label, idioms gather in their own group, and a Wiktionary
// gloss is added only when it says something new.
TEST(FvdpBody, MergesTheEntriesOfOneHeadword)
{
    const FvdpEntry econ = parse(u"@bank\n- (Econ) Ngân hàng\n+ Một trung gian tài chính."_s);
    const FvdpEntry general = parse(u"@bank /bæɳk/\n"
                                    "* danh từ\n"
                                    "- đê, gờ, ụ (đất, đá)\n"
                                    "- nhà ngân hàng\n"
                                    "* động từ\n"
                                    "- gửi (tiền) vào ngân hàng\n"
                                    "!to bank on (upon) somebody\n"
                                    "- trông nom vào ai, tin cậy vào ai\n"_s);
    WiktionaryEntry wiktionary{u"bank"_s,
                               {{u"bank"_s, u"n"_s, u"institution"_s, u"ngân hàng"_s},
                                {u"bank"_s, u"n"_s, u"edge of river"_s, u"bờ sông"_s}}};
    // Expected order: the general entry's danh từ and động từ, its idiom group, the economics
    // entry under Kinh tế, and a Wiktionary group holding only the new gloss.
    const QString body = FvdpBody({&econ, &general}, &wiktionary);
    const std::optional<QList<BodyGroup>> groups = ReadBody(body);
    ASSERT_TRUE(groups.has_value());
    QStringList labels;
    for (const BodyGroup& g : *groups)
        labels.append(g.label);
    EXPECT_EQ(labels, (QStringList{u"danh từ"_s, u"động từ"_s, u"Thành ngữ"_s, u"Kinh tế"_s,
                                   u"Wiktionary"_s}));
    EXPECT_EQ(
        groups->at(2).meanings.at(0).examples.at(0),
        BodyExample({u"to bank on (upon) somebody"_s, u"trông nom vào ai, tin cậy vào ai"_s}));
    EXPECT_EQ(groups->at(3).meanings.at(0).text, u"Ngân hàng"_s);
    // The + line of the economics entry becomes its second meaning.
    EXPECT_EQ(groups->at(3).meanings.at(1).text, u"Một trung gian tài chính."_s);
    // "ngân hàng" is FVDP's already; "bờ sông" is not.
    ASSERT_EQ(groups->at(4).meanings.size(), 1);
    EXPECT_EQ(groups->at(4).meanings.at(0).text, u"bờ sông"_s);
    EXPECT_EQ(groups->at(4).meanings.at(0).hint, u"edge of river"_s);

    // One entry alone keeps its own marker and gets no section label.
    const std::optional<QList<BodyGroup>> alone = ReadBody(FvdpBody({&econ}, nullptr));
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(alone->at(0).label, QString());
    EXPECT_EQ(alone->at(0).meanings.at(0).text, u"(Econ) Ngân hàng"_s);
}

// "take off" is an entry of its own whose meanings FVDP keeps under the
// idiom "to take off" of "take": the entry gets them under the phrase.
TEST(FvdpBody, APhraseEntryGetsItsIdiomsMeanings)
{
    const FvdpEntry takeOff =
        parse(u"@take off\n* nội động từ, virr+bỏ(mũ), cởi(quần áo); giật ra, lấy đi\n"_s);
    // The idiom "to take off" of take gets the title "take off", which links it to the take off
    // entry.
    const QList<FvdpIdiomEntry> idioms = CollectFvdpIdioms(
        {parse(u"@take /teik/\n* ngoại động từ\n- cầm, nắm\n!to take off\n"
               "- bỏ (mũ), cởi (quần áo)\n=to take off one's hat to somebody+ thán phục ai\n"
               "- (hàng không) cất cánh\n"_s)});
    ASSERT_EQ(idioms.size(), 1);
    ASSERT_EQ(idioms.at(0).title, u"take off"_s);
    const std::optional<QList<BodyGroup>> groups =
        ReadBody(FvdpBody({&takeOff}, nullptr, &idioms.at(0)));
    ASSERT_TRUE(groups.has_value());
    ASSERT_EQ(groups->size(), 2);
    // The idiom becomes a second group labelled with its phrase, keeping both its meanings and the
    // example.
    EXPECT_EQ(groups->at(1).label, u"to take off"_s);
    EXPECT_EQ(groups->at(1).meanings.at(1).text, u"(hàng không) cất cánh"_s);
    EXPECT_EQ(groups->at(1).meanings.at(0).examples.at(0).translation, u"thán phục ai"_s);
}

// Both entries have "to bring down the house", yet only one idiom results, taking the real meaning
// over the "(xem) bring" pointer.
TEST(FvdpIdioms, OnePerPhraseWithTheirOwnMeanings)
{
    const QList<FvdpEntry> entries = {
        parse(u"@house /haus/\n* danh từ\n- nhà\n!to bring down the house\n- (xem) bring\n"_s),
        parse(u"@bring /briɳ/\n* động từ\n- mang lại\n!to bring down the house\n"
              "- làm cho cả rạp vỗ tay nhiệt liệt\n!to bring about\n- (xem) about\n"_s),
    };
    const QList<FvdpIdiomEntry> idioms = CollectFvdpIdioms(entries);
    ASSERT_EQ(idioms.size(), 2);
    EXPECT_EQ(idioms.at(0).phrase, u"to bring down the house"_s);
    EXPECT_EQ(idioms.at(0).title, u"bring down the house"_s);
    ASSERT_EQ(idioms.at(0).meanings.size(), 1);
    EXPECT_EQ(idioms.at(0).meanings.at(0).text, u"làm cho cả rạp vỗ tay nhiệt liệt"_s);
    // A pointer alone is all there is to show.
    EXPECT_EQ(idioms.at(1).meanings.at(0).text, u"(xem) about"_s);
}

// "shoes" is a WordNet lemma AVA lacks: without its own AVA entry an Auto
// lookup would answer with the English-only one.
TEST(FormEntries, FormsOnlyEnglishHoldsGetTheirBasesEntry)
{
    const auto entry = [](qint32 nid, const QString& title, const QString& body,
                          const QString& phonetic) {
        TNodeRec e;
        e.nid = nid;
        e.title = title;
        e.body = body;
        e.phonetic = phonetic;
        return e;
    };
    QList<TNodeRec> ava = {entry(1, u"shoe"_s, u"<p>giày</p>"_s, u"ʃuː"_s),
                           entry(2, u"house"_s, u"<p>nhà</p>"_s, QString()),
                           entry(3, u"went"_s, u"<p>xem go</p>"_s, QString())};
    // Only shoes gains an entry: it passes the predicate and its base shoe is in AVA. houses fails
    // the predicate, went is already a title, and the second shoes pair adds no entry.
    const QList<IrregularFormRow> forms = {{u"shoes"_s, u"shoe"_s},
                                           {u"houses"_s, u"house"_s},
                                           {u"went"_s, u"go"_s},
                                           {u"shoes"_s, u"house"_s}};
    const QList<TNodeRec> added = MakeFormEntries(
        forms, ava, [](const QString& form) { return form == u"shoes"_s || form == u"went"_s; });
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).title, u"shoes"_s);
    EXPECT_EQ(added.at(0).body, u"<p>giày</p>"_s);
    // The base's body is copied but its transcription is not.
    EXPECT_EQ(added.at(0).phonetic, QString());

    ava.append(added);
    SortAndNumber(ava);
    QStringList order;
    for (const TNodeRec& e : ava)
        order.append(QString::number(e.nid) + u':' + e.title);
    // Renumbered from 1 in alphabetical order, so the added shoes fits between shoe and went.
    EXPECT_EQ(order, (QStringList{u"1:house"_s, u"2:shoe"_s, u"3:shoes"_s, u"4:went"_s}));
}

// Phrases a learner looks up that FVDP only uses in its examples.
TEST(PhraseEntries, ExamplesThatUseAPhraseBecomeItsEntry)
{
    const QList<FvdpEntry> fvdp = {
        parse(u"@general /'dʤenərəl/\n* tính từ\n- chung\n"
              "=in general+ thông thường; đại khái\n=in general use+ thường dùng\n"_s),
        parse(u"@depend /di'pend/\n* nội động từ\n- phụ thuộc\n"
              "=to depend on somebody+ dựa vào ai\n=to depend on it.+ chắc chắn là thế\n"
              "!to depend on (upon)\n- tin vào\n"_s),
    };
    QList<TNodeRec> ava(1);
    ava[0].title = u"General"_s;
    // "in general" exactly matches an example, whose translation becomes the meaning, and "in
    // general use" becomes an example. "general" already has an entry in AVA, despite the case
    // difference, and no example uses "by and large".
    const QList<TNodeRec> added = MakePhraseEntries(
        fvdp, {u"in general"_s, u"depend on it"_s, u"general"_s, u"by and large"_s}, ava);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(0).title, u"in general"_s);
    const std::optional<QList<BodyGroup>> inGeneral = ReadBody(added.at(0).body);
    ASSERT_TRUE(inGeneral.has_value());
    EXPECT_EQ(inGeneral->at(0).label, u"Cách dùng"_s);
    EXPECT_EQ(inGeneral->at(0).meanings.at(0).text, u"thông thường; đại khái"_s);
    QStringList sentences;
    for (const BodyMeaning& m : inGeneral->at(0).meanings) {
        for (const BodyExample& e : m.examples)
            sentences.append(e.sentence);
    }
    EXPECT_EQ(sentences, QStringList{u"in general use"_s});
    // "to depend on it." is the phrase itself.
    EXPECT_EQ(added.at(1).title, u"depend on it"_s);
    EXPECT_TRUE(added.at(1).body.contains(u"<p>chắc chắn là thế</p>"_s));

    // The idiom's own title drops "to" and the alternative in parentheses.
    const QList<FvdpIdiomEntry> idioms = CollectFvdpIdioms(fvdp);
    ASSERT_EQ(idioms.size(), 1);
    EXPECT_EQ(idioms.at(0).title, u"depend on"_s);
}

TEST(NumberEntries, DigitsShowTheirWordsEntry)
{
    // Only 0 to 99, 100 and 1000 have words, with a hyphen in compounds like twenty-one; 250,
    // leading zeros, a sign or letters give an empty string.
    const struct
    {
        QString digits;
        QString words;
    } cases[] = {{u"0"_s, u"zero"_s},      {u"7"_s, u"seven"_s},       {u"19"_s, u"nineteen"_s},
                 {u"20"_s, u"twenty"_s},   {u"21"_s, u"twenty-one"_s}, {u"99"_s, u"ninety-nine"_s},
                 {u"100"_s, u"hundred"_s}, {u"1000"_s, u"thousand"_s}, {u"250"_s, QString()},
                 {u"007"_s, QString()},    {u"-1"_s, QString()},       {u"one"_s, QString()}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberWords(c.digits), c.words) << c.digits.toStdString();

    QList<TNodeRec> ava(2);
    ava[0].title = u"fifty"_s;
    ava[0].body = u"<p>năm mươi</p>"_s;
    ava[1].title = u"3"_s;
    // 50 copies the fifty entry's body, 3 is already a title, and 4 finds no four entry, so one
    // entry is added.
    const QList<TNodeRec> added = MakeNumberEntries({u"50"_s, u"3"_s, u"4"_s}, ava);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).title, u"50"_s);
    EXPECT_EQ(added.at(0).body, u"<p>năm mươi</p>"_s);
}

} // namespace
