/*
 * Runs BuildEnglishData end to end on tiny WordNet and Wiktionary inputs written into a temporary
 * folder, then opens the keyed databases it writes and checks their rows with SQL. The fixture
 * writes the inputs and fills BuildOptions, open attaches a TMivoDatabase to one output file with
 * its key, and readNode pulls one entry's columns by title. Phonetics are checked only when
 * espeak-ng is installed and sound clips only when lame is too, so those checks are conditional or
 * skipped.
 */
#include "englishBuild.h"
#include "speech.h"

#include "config/settings.h"
#include "render/bodyMarkup.h"
#include "store/mivoDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace mivo;
using namespace mivo::english;

// Declared inside Qt's namespace so googletest finds this overload for QString by
// argument-dependent lookup.
QT_BEGIN_NAMESPACE
// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// A failed ASSERT here returns from this helper only, so the calling test goes on; Truncate lets a
// rerun overwrite an earlier file.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// A WordNet in the wndb format with a few synsets: happy/glad (adjective)
// with its antonym unhappy, the noun happiness and the adverb happily derived
// from it, the collocation water_under_the_bridge, and a few exception pairs.
void writeWordNet(const QString& dir)
{
    // A data line holds the synset offset, lexicographer file, part of speech, word count and
    // words, then pointers (! antonym, + derivation, a backslash for the adverb's pertainym) and
    // the gloss after |; offsets must match the index lines and pointer targets.
    writeFile(dir + u"data.noun"_s,
              "  1 This software and database is being provided to you, the LICENSEE\n"
              "00000100 26 n 02 happiness 0 felicity 0 002 + 00000300 a 0101 ! 00000200 n 0101 "
              "| state of well-being; \"happiness is a warm puppy\"  \n"
              "00000200 26 n 01 unhappiness 0 001 ! 00000100 n 0101 | state of sorrow  \n"
              "00000400 04 n 01 water_under_the_bridge 0 000 | past events best forgotten; "
              "\"that is water under the bridge\"  \n");
    writeFile(dir + u"data.verb"_s, "  1 This software and database is being provided\n");
    // The (p) marker after glad must be stripped, since happy's synonyms are expected as plain
    // "glad".
    writeFile(dir + u"data.adj"_s,
              "00000300 00 a 02 happy 0 glad(p) 0 002 + 00000100 n 0101 ! 00000500 a 0101 "
              "| enjoying well-being; \"a happy smile\"; \"glad to see you\"  \n"
              "00000500 00 a 01 unhappy 0 001 ! 00000300 a 0101 | not happy  \n");
    writeFile(dir + u"data.adv"_s,
              "00000600 02 r 01 happily 0 001 \\ 00000300 a 0101 | in a happy manner; "
              "\"they lived happily\"  \n");
    writeFile(dir + u"index.noun"_s, "  1 This software and database is being provided\n"
                                     "felicity n 1 0 1 0 00000100  \n"
                                     "happiness n 1 2 ! + 1 1 00000100  \n"
                                     "unhappiness n 1 1 ! 1 0 00000200  \n"
                                     "water_under_the_bridge n 1 0 1 0 00000400  \n");
    // An empty verb index and a verb data file with only a header line make the build cope with a
    // part of speech that has no entries.
    writeFile(dir + u"index.verb"_s, "");
    writeFile(dir + u"index.adj"_s, "glad a 1 0 1 0 00000300  \n"
                                    "happy a 1 2 ! + 1 1 00000300  \n"
                                    "unhappy a 1 1 ! 1 0 00000500  \n");
    writeFile(dir + u"index.adv"_s, "happily r 1 1 \\ 1 0 00000600  \n");
    // Exception lists (no verb.exc): "glad" and the collocation are no AVA
    // headwords, the adverb list repeats a pair.
    writeFile(dir + u"noun.exc"_s, "happinesses happiness\n"
                                   "waters_under_the_bridge water_under_the_bridge\n");
    writeFile(dir + u"adj.exc"_s, "gladder glad\nhappier happy\nhappiest happy\n");
    writeFile(dir + u"adv.exc"_s, "happier happy\n");
    // Sense counts 20, 5 and 1; with commonCount 2 the vocabulary expects happy then happiness,
    // the order of these counts, and leaves the collocation out.
    writeFile(dir + u"cntlist.rev"_s, "happy%3:00:00:: 1 20\n"
                                      "happiness%1:26:00:: 1 5\n"
                                      "water_under_the_bridge%1:04:00:: 1 1\n");
}

// Lines of headword, {part of speech}, (gloss) and translations after ::; happy, happiness and
// water are the three AVA headwords the first test counts.
void writeWiktionary(const QString& dir)
{
    writeFile(dir + u"en-vi-enwiktionary.txt"_s,
              "# English :: Vietnamese dictionary extracted from http://en.wiktionary.org/\n"
              "happy {adj} (having a feeling of well-being) :: hạnh phúc, vui sướng\n"
              "happiness {n} (emotion of being happy) :: hạnh phúc {f}\n"
              "water {n} (clear liquid) :: nước\n");
}

struct NodeRow
{
    int nid = 0;
    QString body, phonetic, dict, synonyms, antonyms, related;
    int link_id = 0;
    int has_sound = 0;
};

// An absent title leaves the default row, so a missing entry shows up as nid 0 and empty texts.
NodeRow readNode(TMivoDatabase& db, const QString& title)
{
    Statement s = db.Prepare(u"SELECT nid, body, phonetic, dict, synonyms, antonyms, related, "
                             u"link_id, has_sound FROM nodes WHERE title = ?"_s);
    s.bindText(1, title);
    NodeRow row;
    if (s.step() == StepResult::Row) {
        row = {s.columnInt(0),  s.columnText(1), s.columnText(2), s.columnText(3), s.columnText(4),
               s.columnText(5), s.columnText(6), s.columnInt(7),  s.columnInt(8)};
    }
    return row;
}

class EnglishBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path() + u'/';
        QDir().mkpath(m_root + u"wordnet"_s);
        QDir().mkpath(m_root + u"wiktionary"_s);
        writeWordNet(m_root + u"wordnet/"_s);
        writeWiktionary(m_root + u"wiktionary/"_s);
        m_options.wordnetDir = m_root + u"wordnet"_s;
        m_options.wiktionaryDir = m_root + u"wiktionary"_s;
        m_options.outDir = m_root + u"out"_s;
        m_options.storeKey = settings::StoreKey();
        m_options.soundKey = settings::SoundKey();
        // Limits the vocabulary of common words to two.
        m_options.commonCount = 2;
        m_options.phonetics = ProgramAvailable(m_options.tools.espeak);
        m_options.sounds = m_options.phonetics && ProgramAvailable(m_options.tools.lame);
    }

    // The file must exist first, and the key is set before Open so the keyed file can be read.
    void open(TMivoDatabase& db, const QString& file, const QString& key)
    {
        ASSERT_TRUE(QFile::exists(m_root + u"out/"_s + file)) << file.toStdString();
        db.setFileName(m_root + u"out/"_s + file);
        db.setKey(key);
        db.Open();
    }

    QTemporaryDir m_dir;
    QString m_root;
    BuildOptions m_options;
};

} // namespace

TEST_F(EnglishBuild, WritesKeyedDictionariesAndVocabulary)
{
    const BuildReport report = BuildEnglishData(m_options);
    EXPECT_EQ(report.avaEntries, 3);
    // Eight English-English entries, one per WordNet lemma: happiness, felicity, unhappiness,
    // water under the bridge, happy, glad, unhappy and happily.
    EXPECT_EQ(report.anhAnhEntries, 8);
    EXPECT_EQ(report.commons, 2);

    TMivoDatabase ava;
    open(ava, AvaFileName(), settings::StoreKey());
    // Titles sorted alphabetically and numbered from 1, so happy is nid 2.
    EXPECT_EQ(ava.QueryValue(
                  u"SELECT group_concat(title, ',') FROM (SELECT title FROM nodes ORDER BY nid)"_s),
              u"happiness,happy,water"_s);
    const NodeRow happy = readNode(ava, u"happy"_s);
    EXPECT_EQ(happy.nid, 2);
    EXPECT_TRUE(happy.body.startsWith(
        u"<div class=\"svover\" id=\"pos_00\"><div class=\"pos\"><a href=\"#pos_00\" "
        u"onClick=\"svover('pos_00');\">tính từ</a></div>"_s));
    EXPECT_TRUE(happy.body.contains(u"<p>hạnh phúc, vui sướng <i>(having a feeling of "
                                    u"well-being)</i></p>"_s));
    // Only the synset's example that shows the headword.
    EXPECT_TRUE(
        happy.body.contains(u"<div class=\"ex\"><b>a happy smile</b> <span></span></div>"_s));
    EXPECT_FALSE(happy.body.contains(u"glad to see you"_s));
    // The importers' writer: one block per group, read back by the pages' reader.
    EXPECT_EQ(happy.body.count(u"<div class=\"sml\">"_s),
              happy.body.count(u"<div class=\"svover\""_s));
    EXPECT_TRUE(ReadBody(happy.body).has_value());
    EXPECT_EQ(happy.synonyms, u"glad"_s);
    EXPECT_EQ(happy.antonyms, u"unhappy"_s);
    // Only the common words carry this dictionary label; water, which is not one, gets none.
    EXPECT_EQ(happy.dict, u"Từ vựng cốt lõi"_s);

    // happy, happiness and happily form one family shared by both entries.
    const NodeRow happiness = readNode(ava, u"happiness"_s);
    const NodeRow water = readNode(ava, u"water"_s);
    // The + and backslash pointers tie happiness, happy and happily into one family; water has no
    // pointers, so its link_id stays 0 and the family row's verb column is empty.
    EXPECT_GT(happy.link_id, 0);
    EXPECT_EQ(happiness.link_id, happy.link_id);
    EXPECT_EQ(water.link_id, 0);
    EXPECT_EQ(water.dict, QString());
    EXPECT_EQ(ava.QueryValue(u"SELECT n || '|' || adj || '|' || v || '|' || adv FROM "
                             u"word_families WHERE link_id = ?"_s,
                             {QString::number(happy.link_id)}),
              u"happiness|happy||happily"_s);

    EXPECT_EQ(ava.QueryValue(u"SELECT title FROM idioms WHERE title MATCH 'water'"_s),
              u"water under the bridge"_s);
    // The kodau table holds one row for each of the three nodes.
    EXPECT_EQ(ava.QueryValue(u"SELECT count(*) FROM nodes_kodau"_s), u"3"_s);
    // Only pairs whose base is an AVA headword count: gladder and the collocation's plural drop
    // out, and the adverb list's repeated happier>happy is kept once, leaving 3.
    EXPECT_EQ(report.irregularForms, 3);
    EXPECT_EQ(ava.QueryValue(u"SELECT group_concat(form || '>' || base, ',') FROM "
                             u"(SELECT form, base FROM irregular_forms ORDER BY rowid)"_s),
              u"happinesses>happiness,happier>happy,happiest>happy"_s);

    if (m_options.phonetics) {
        EXPECT_FALSE(happy.phonetic.isEmpty());
        EXPECT_FALSE(happy.phonetic.contains(u'/'));
    }

    TMivoDatabase anhAnh;
    open(anhAnh, AnhAnhFileName(), settings::StoreKey());
    EXPECT_EQ(anhAnh.QueryValue(u"SELECT count(*) FROM nodes"_s), u"8"_s);
    const QString glad =
        anhAnh.QueryValue(u"SELECT body FROM nodes WHERE title = ?"_s, {u"glad"_s});
    EXPECT_TRUE(glad.contains(u"onClick=\"svover('pos_00');\">tính từ</a></div>"_s));
    // Unlike AVA, the English-English glad entry keeps the synset's second example and shows the
    // other lemma, happy, as the hint.
    EXPECT_TRUE(glad.contains(u"<p>enjoying well-being <i>(happy)</i></p>"_s));
    EXPECT_TRUE(glad.contains(u"<div class=\"ex\"><b>glad to see you</b> <span></span></div>"_s));
    EXPECT_EQ(anhAnh.QueryValue(u"SELECT count(*) FROM nodes WHERE title = ?"_s,
                                {u"water under the bridge"_s}),
              u"1"_s);

    TMivoDatabase vocabulary;
    open(vocabulary, VocabularyFileName(), settings::StoreKey());
    EXPECT_EQ(vocabulary.QueryValue(u"SELECT group_concat(title || '=' || learned, ',') FROM "
                                    u"(SELECT title, learned FROM commons ORDER BY id)"_s),
              u"happy=,happiness="_s);
}

// A handful of real FVDP entries: the split "bank" (its economics entry
// first in the file), an idiom, old-style transcriptions.
TEST_F(EnglishBuild, FvdpEntriesBecomeTheHeartOfAva)
{
    m_options.sounds = false;
    m_options.fvdpFile = m_root + u"anhviet.txt"_s;
    // FVDP lines: @ starts an entry with an optional transcription, * a part-of-speech group, - a
    // meaning, = an example and its translation after +, ! an idiom; the database-info entry is
    // not counted.
    writeFile(m_options.fvdpFile,
              "@00-database-info\n- This is the English-Vietnamese dictionary database\n\n"
              "@bank\n- (Econ) Ngân hàng\n"
              "  + Một trung gian tài chính huy động quỹ.\n\n"
              "@bank /b\xc3\xa6\xc9\xb3k/\n* danh từ\n- đê, gờ, ụ (đất, đá)\n"
              "- bờ (sông, hồ, kênh, lạch, ruộng...)\n* danh từ\n- nhà ngân hàng\n"
              "!to bank on (upon) somebody\n- trông nom vào ai, tin cậy vào ai\n\n"
              "@happy /'h\xc3\xa6pi/\n* tính từ\n- vui sướng, vui lòng\n"
              "=I shall be happy to accept your invitation+ tôi sung sướng nhận lời mời của "
              "ông\n- may mắn, tốt phúc\n- sung sướng, hạnh phúc\n\n"
              "@water /'w\xc9\x94:t\xc9\x99/\n* danh từ\n- nước\n=to drink water+ uống nước\n"
              "!like a fish out of water\n- như cá trên cạn; lạc lõng bỡ ngỡ\n\n"
              "@went /gou/\n* xem go\n");
    const BuildReport report = BuildEnglishData(m_options);
    // Five entries (both bank entries, happy, water, went) and two idioms, whose titles drop "to"
    // and the parenthesised alternative, e.g. "bank on somebody".
    EXPECT_EQ(report.fvdpEntries, 5);
    EXPECT_EQ(report.fvdpIdioms, 2);

    TMivoDatabase ava;
    open(ava, AvaFileName(), settings::StoreKey());
    // FVDP's headwords, the Wiktionary-only "happiness" and the idioms, sorted.
    EXPECT_EQ(ava.QueryValue(
                  u"SELECT group_concat(title, ',') FROM (SELECT title FROM nodes ORDER BY nid)"_s),
              u"bank,bank on somebody,happiness,happy,like a fish out of water,water,"
              u"went"_s);
    // A pointer entry carries the transcription of the word it points at.
    EXPECT_NE(readNode(ava, u"went"_s).phonetic, u"ɡəʊ"_s);

    const NodeRow bank = readNode(ava, u"bank"_s);
    EXPECT_EQ(bank.phonetic, u"bæŋk"_s);
    const std::optional<QList<BodyGroup>> groups = ReadBody(bank.body);
    ASSERT_TRUE(groups.has_value());
    QStringList labels;
    for (const BodyGroup& g : *groups)
        labels.append(g.label);
    // The general entry's groups come first, then its idiom group, then the economics entry, whose
    // "(Econ)" marker is dropped from the meaning.
    EXPECT_EQ(labels, (QStringList{u"danh từ"_s, u"danh từ"_s, u"Thành ngữ"_s, u"Kinh tế"_s}));
    EXPECT_EQ(groups->first().meanings.first().text, u"đê, gờ, ụ (đất, đá)"_s);
    EXPECT_EQ(groups->last().meanings.first().text, u"Ngân hàng"_s);

    // FVDP's meanings and examples replace the one-gloss entry; Wiktionary adds
    // nothing FVDP says already.
    const NodeRow happy = readNode(ava, u"happy"_s);
    // The old-style apostrophe of the transcription becomes the stress mark.
    EXPECT_EQ(happy.phonetic, u"ˈhæpɪ"_s);
    EXPECT_TRUE(happy.body.contains(u"<p>may mắn, tốt phúc</p>"_s));
    EXPECT_TRUE(happy.body.contains(
        u"<b>I shall be happy to accept your invitation</b> <span>tôi sung sướng"_s));
    // Both parts of Wiktionary's "hạnh phúc, vui sướng" already appear in FVDP's meanings, so no
    // Wiktionary group is added.
    EXPECT_FALSE(happy.body.contains(u"Wiktionary"_s));
    EXPECT_EQ(happy.synonyms, u"glad"_s);
    EXPECT_TRUE(readNode(ava, u"happiness"_s).body.contains(u"<p>hạnh phúc"_s));

    // FVDP's idioms: their own entries and rows of the idioms table.
    const NodeRow idiom = readNode(ava, u"like a fish out of water"_s);
    EXPECT_TRUE(idiom.body.contains(u"<p>như cá trên cạn; lạc lõng bỡ ngỡ</p>"_s));
    // The WordNet collocation comes before the FVDP idiom in the idioms table.
    EXPECT_EQ(ava.QueryValue(u"SELECT group_concat(title, ',') FROM idioms WHERE title MATCH "
                             u"'water'"_s),
              u"water under the bridge,like a fish out of water"_s);
}

TEST_F(EnglishBuild, SoundClipsAreKeyedByAvaNid)
{
    if (!m_options.sounds)
        GTEST_SKIP() << "espeak-ng or lame is not installed";
    const BuildReport report = BuildEnglishData(m_options);
    // Two clips, for happiness and happy, the same two words the vocabulary lists as common; their
    // snds nids are their AVA nids 1 and 2.
    EXPECT_EQ(report.clips, 2);

    TMivoDatabase sounds;
    open(sounds, SoundFileName(), settings::SoundKey());
    EXPECT_EQ(sounds.QueryValue(
                  u"SELECT group_concat(nid, ',') FROM (SELECT nid FROM snds ORDER BY nid)"_s),
              u"1,2"_s);
    Statement s = sounds.Prepare(u"SELECT data FROM snds WHERE nid = 1"_s);
    ASSERT_EQ(s.step(), StepResult::Row);
    const QByteArray mp3 = s.columnBlob(0);
    ASSERT_GT(mp3.size(), 200);
    // An MPEG audio frame starts with 11 set bits (or the file with an ID3 tag).
    EXPECT_TRUE(mp3.startsWith("ID3") ||
                (quint8(mp3.at(0)) == 0xFF && (quint8(mp3.at(1)) & 0xE0) == 0xE0));

    TMivoDatabase ava;
    open(ava, AvaFileName(), settings::StoreKey());
    EXPECT_EQ(ava.QueryValue(u"SELECT group_concat(title, ',') FROM (SELECT title FROM nodes "
                             u"WHERE has_sound = 1 ORDER BY nid)"_s),
              u"happiness,happy"_s);
}

TEST_F(EnglishBuild, RerunReplacesEarlierOutputs)
{
    m_options.sounds = false;
    BuildEnglishData(m_options);
    writeFile(m_options.wiktionaryDir + u"/en-vi-enwiktionary.txt"_s,
              "water {n} (clear liquid) :: nước\n");
    // The second run sees only water, and the file it writes holds just that one entry, not the
    // earlier three as well.
    const BuildReport report = BuildEnglishData(m_options);
    EXPECT_EQ(report.avaEntries, 1);
    TMivoDatabase ava;
    open(ava, AvaFileName(), settings::StoreKey());
    EXPECT_EQ(ava.QueryValue(u"SELECT count(*) FROM nodes"_s), u"1"_s);
}

TEST(Phonetics, OutputLinesPairWithWordsEvenWhenAWordSplits)
{
    SpeechTools tools;
    if (!ProgramAvailable(tools.espeak))
        GTEST_SKIP() << "espeak-ng is not installed";
    // "-" gives no line: its batch is halved until the others pair up again.
    const QStringList words = {u"hello"_s, u"e.g."_s, u"Mr. Smith"_s, u"-"_s, u"world"_s};
    const QStringList batch = IpaTranscriptions(words, tools);
    ASSERT_EQ(batch.size(), words.size());
    for (qsizetype i = 0; i < words.size(); ++i)
        EXPECT_EQ(batch.at(i), IpaTranscriptions({words.at(i)}, tools).value(0))
            << words.at(i).toStdString();
    // Mr. Smith is read as two clauses, and their transcriptions come back joined by a space.
    EXPECT_TRUE(batch.at(2).contains(u' ')); // two clauses joined
}
