// The read-aloud controls over a pronunciation double that reports clip
// lengths and records what it was asked to play.

#include "fixtureBuilder.h"

#include "config/settings.h"
#include "ui/definition/readAloud.h"

#include <QCoreApplication>
#include <QHash>

#include <gtest/gtest.h>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

// Builds a PlayOutcome with only its kind and length set, both for the double's answers and for
// the laterOutcome signals.
PlayOutcome outcome(PlayOutcome::Kind kind, int lengthMs = 0)
{
    PlayOutcome o;
    o.kind = kind;
    o.lengthMs = lengthMs;
    return o;
}

// Test double: it logs every word it is asked for and answers Downloading while that flag is set.
// A word without a length gets a default outcome; otherwise it answers Played with the mapped
// length, which lastSoundLength then reports. stop only counts calls, and isPlaying is always
// false.
class RecordingPronunciation : public Pronunciation
{
public:
    QHash<QString, int> lengths; // words with a clip; others play nothing
    QStringList played;
    int stops = 0;
    bool downloading = false; // the next request answers later

    PlayOutcome playWord(const QString& word, const PlayContext&) override
    {
        played.append(word);
        if (downloading)
            return outcome(PlayOutcome::Kind::Downloading);
        if (!lengths.contains(word))
            return {};
        m_last = lengths.value(word);
        return outcome(PlayOutcome::Kind::Played, m_last);
    }
    // Text goes through the same path as a word, so tests also see it in played.
    PlayOutcome playText(const QString& text, const PlayContext& context) override
    {
        return playWord(text, context);
    }
    void stop() override { ++stops; }
    bool isPlaying() const override { return false; }
    int lastSoundLength() const override { return m_last; }

private:
    int m_last = 0;
};

// Stands in for the page. Each host hook either records what the controls send (scripts and tips)
// or returns a field the test sets, so a test changes the page by editing fields between calls.
struct Page
{
    QStringList scripts;
    QStringList tips;
    QString headword = u"house"_s;
    QStringList list;
    bool multi = false;
    bool address = false;
    QString text;
    bool inputText = false;

    ReadAloudHost host()
    {
        return {.runScript = [this](const QString& s) { scripts.append(s); },
                .tip = [this](const QString& t, StatusTone) { tips.append(t); },
                .headword = [this] { return headword; },
                .readList = [this] { return list; },
                .multiWordPage = [this] { return multi; },
                .entryPage = [this] { return !multi && !address; },
                .pageAddress = [this] { return address; },
                .currentText = [this] { return text; },
                .selection = [] { return u"Auto"_s; },
                .inputHasText = [this] { return inputText; },
                .scrollToWord = {}};
    }
    // Judges by the last script only: the stop icon counts as shown when that script hides element
    // p1.
    bool showsStopIcon() const
    {
        return !scripts.isEmpty() &&
               scripts.last().contains(u"getElementById(\"p1\").style.display=\"none\""_s);
    }
};

class ReadAloudTest : public ::testing::Test
{
protected:
    void SetUp() override { fx.activate(); }
    test::FixtureBuilder fx;
    RecordingPronunciation player;
    Page page;
};

// The pause between repetitions: the clip's length plus half a second, at least two seconds.
TEST_F(ReadAloudTest, SpaceRepeatsTheHeadwordAtAPaceSetByItsLength)
{
    struct Case
    {
        int clipMs;
        int intervalMs;
    };
    // 700 ms plus 500 is below the 2000 ms minimum, so the interval is 2000; 2500 plus 500 gives
    // 3000.
    for (const Case c : {Case{700, 2000}, Case{2500, 3000}}) {
        SCOPED_TRACE(c.clipMs);
        player.lengths[u"house"_s] = c.clipMs;
        ReadAloud reading(player, page.host());
        reading.SpaceAction();
        EXPECT_TRUE(reading.repeating());
        EXPECT_TRUE(reading.repeatTimer().isActive());
        EXPECT_EQ(reading.repeatTimer().interval(), c.intervalMs);
        EXPECT_TRUE(page.showsStopIcon());
        EXPECT_EQ(page.tips.last(), u"Phát âm"_s);

        reading.repeatTick(); // a repetition
        // The first play came from SpaceAction and the second from the tick; the interval stays
        // the same.
        EXPECT_EQ(player.played.count(u"house"_s), 2);
        EXPECT_EQ(reading.repeatTimer().interval(), c.intervalMs);

        reading.SpaceAction(); // stops
        EXPECT_FALSE(reading.repeating());
        EXPECT_FALSE(reading.repeatTimer().isActive());
        EXPECT_EQ(page.tips.last(), u"Dừng phát âm"_s);
        EXPECT_FALSE(page.showsStopIcon());
        // Cleared so the next case counts from zero. Tips and scripts carry over, which does no
        // harm because only their last entries are checked.
        player.played.clear();
    }
}

TEST_F(ReadAloudTest, NothingToPlayOrTextInTheBoxStartsNoRepetition)
{
    ReadAloud reading(player, page.host()); // "house" has no clip
    reading.SpaceAction();
    EXPECT_FALSE(reading.repeating());
    EXPECT_FALSE(reading.repeatTimer().isActive());

    // With text in the input box, Space belongs to the box, so nothing starts even though the word
    // now has a clip. The one logged play is from the first press.
    player.lengths[u"house"_s] = 800;
    page.inputText = true;
    reading.SpaceAction();
    EXPECT_FALSE(reading.repeating());
    EXPECT_EQ(player.played.size(), 1) << "the box's text keeps Space a space";
}

// Three words: read in order, one quiet tick, then from the first again; a
// Vietnamese word is skipped but uses its tick.
TEST_F(ReadAloudTest, ReadAllGoesRoundTheListUntilStopped)
{
    settings::SetMultiDisplayWord(false);
    page.multi = true;
    page.list = {u"apple"_s, u"nhà"_s, u"zebra"_s};
    ReadAloud reading(player, page.host());
    reading.SpaceAction();
    EXPECT_TRUE(reading.readingAll());
    EXPECT_EQ(reading.readAllTimer().interval(), 10) << "the first word at once";
    // Five ticks give apple, the skipped nhà, zebra, a quiet tick, then apple again. Because nhà
    // never reaches the double, the log holds three words.
    for (int tick = 0; tick < 5; ++tick)
        reading.readAllTick();
    EXPECT_EQ(player.played, (QStringList{u"apple"_s, u"zebra"_s, u"apple"_s}));
    // After the first word, the 10 ms interval gives way to the configured seconds between words.
    EXPECT_EQ(reading.readAllTimer().interval(), settings::MultiSearchTimeBetween() * 1000);

    reading.SpaceAction();
    EXPECT_FALSE(reading.readingAll());
    EXPECT_FALSE(reading.readAllTimer().isActive());
    EXPECT_EQ(page.tips.last(), u"Dừng đọc"_s);
    EXPECT_GE(player.stops, 1);
}

TEST_F(ReadAloudTest, TheTextOfATranslationIsReadInEnglishAndAtMostAHundredLetters)
{
    // With address set, the host reports a page address and no entry page.
    page.address = true;
    ReadAloud reading(player, page.host());
    page.text = u"Hôm nay trời đẹp quá"_s;
    // Vietnamese text is refused with a tip and never reaches the player.
    reading.ReadCurrentText(true);
    EXPECT_TRUE(player.played.isEmpty());
    EXPECT_EQ(page.tips.last(), u"Mivo chỉ đọc tiếng Anh!"_s);

    // 150 letters are cut to the first 100 before playing, and the tip says so.
    page.text = QString(150, u'a');
    reading.ReadCurrentText(true);
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_EQ(player.played.first().size(), 100);
    EXPECT_EQ(page.tips.last(), u"Mivo chỉ đọc 100 chữ đầu tiên"_s);
}

TEST_F(ReadAloudTest, PageCommandsPlayStopAndSwitchTheIcons)
{
    // With looping off, a single finished signal is expected to bring the play icon back.
    settings::SetSoundLoop(false);
    player.lengths[u"house"_s] = 900;
    ReadAloud reading(player, page.host());
    reading.playCommand(u"house"_s);
    EXPECT_EQ(player.played, QStringList{u"house"_s});
    EXPECT_TRUE(page.showsStopIcon());
    emit player.finished();
    EXPECT_FALSE(page.showsStopIcon());

    // The original-sound commands switch their own element, p1_original, in the same way.
    reading.originalPlayCommand(u"house"_s);
    EXPECT_TRUE(page.scripts.last().contains(u"p1_original\").style.display=\"none\""_s));
    reading.originalStopCommand();
    EXPECT_TRUE(page.scripts.last().contains(u"p1_original\").style.display=\"inline\""_s));

    // GE allows for stops that the earlier commands may also have made.
    reading.StopAll();
    EXPECT_GE(player.stops, 2);
}

// A sound still downloading when Space was pressed starts the repetition when it arrives.
TEST_F(ReadAloudTest, ADownloadedSoundStartsTheRepetitionWhenItArrives)
{
    // Every request now answers Downloading, so Space starts nothing until laterOutcome brings a
    // 2500 ms clip, which gives a 3000 ms interval.
    player.downloading = true;
    ReadAloud reading(player, page.host());
    reading.SpaceAction();
    EXPECT_FALSE(reading.repeating());
    emit player.laterOutcome(outcome(PlayOutcome::Kind::Played, 2500));
    EXPECT_TRUE(reading.repeating());
    EXPECT_EQ(reading.repeatTimer().interval(), 3000);
    // A later download on its own does not.
    reading.SpaceAction();
    emit player.laterOutcome(outcome(PlayOutcome::Kind::Played, 2500));
    EXPECT_FALSE(reading.repeating());
}

} // namespace

int main(int argc, char** argv)
{
    // The timers need an event loop's thread.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
