/*
 * Checks the voice layer in three ways: how a voice's name, gender and locale become a display
 * name and slot labels; how TVoices behaves when no engine can be loaded; and, where the flite
 * plugin and sound are present, how real readings end. For those, each reading must end with one
 * speechFinished, and rapid start and stop cycles must leave only the last reading to finish. The
 * engine tests pump the Qt event loop by hand, because speech progress arrives as queued events.
 */
#include "audioTestEnvironment.h"
#include "fixtureBuilder.h"
#include "qStringPrinter.h"

#include "audio/voices.h"
#include "config/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTextToSpeech>
#include <QThread>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

TEST(Voices, DisplayNamesAndSlotLabels)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const struct
    {
        QString name;
        QVoice::Gender gender;
        QLocale locale;
        QString display;
        QString label;
        QString accent;
        bool female;
    } cases[] = {
        {u"Microsoft Zira Desktop"_s, QVoice::Female, us, u"Zira - Female - us"_s, u"Zira   "_s,
         u"us"_s, true},
        {u"ScanSoft Daniel_Full_22kHz"_s, QVoice::Male,
         QLocale(QLocale::English, QLocale::UnitedKingdom), u"Daniel - Male - uk"_s, u"Daniel   "_s,
         u"uk"_s, false},
        {u"VW Karen"_s, QVoice::Female, QLocale(QLocale::English, QLocale::Australia),
         u"Karen - Female - au"_s, u"Karen   "_s, u"au"_s, true},
        {u"kal16"_s, QVoice::Unknown, QLocale(QLocale::English, QLocale::Canada),
         u"kal16 - Male - ca"_s, u"kal16   "_s, u"ca"_s, false},
        {u"Amélie"_s, QVoice::Female, QLocale(QLocale::French, QLocale::France),
         u"Amélie - Female - ??"_s, u"Amélie   "_s, u"??"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString display = VoiceDisplayName(c.name, c.gender, c.locale);
        EXPECT_EQ(display, c.display);
        // SlotLabels takes only the display string, so the label, the accent and the female flag
        // must all be recoverable from that text.
        const VoiceSlotLabels labels = SlotLabels(display);
        EXPECT_EQ(labels.label, c.label);
        EXPECT_EQ(labels.accent, c.accent);
        EXPECT_EQ(labels.female, c.female);
    }
    // An empty slot asks the reader to choose.
    EXPECT_EQ(SlotLabels(QString()).label, u"chọn...   "_s);
}

TEST(Voices, NoEngineSaysSoAndSpeaksNothing)
{
    // No plugin provides this engine name, so the object has no engine, and every call below must
    // fail quietly instead of crashing.
    TVoices voices(nullptr, {u"no-such-engine"_s});
    EXPECT_FALSE(voices.available());
    EXPECT_TRUE(voices.engineName().isEmpty());
    EXPECT_FALSE(voices.SpeakText(u"hello"_s, 1));
    EXPECT_FALSE(voices.isSpeaking());
    voices.StopSpeaking(); // harmless without an engine
    EXPECT_TRUE(TVoices::unavailableMessage().startsWith(u"Rất tiếc!"_s));
}

// The offline engine lists its voices in display form and reads a short text
// through to its end, with the voice stored for the slot.
TEST(Voices, FliteListsVoicesAndSpeaksToTheEnd)
{
    if (!QTextToSpeech::availableEngines().contains(u"flite"_s))
        GTEST_SKIP() << "the flite speech plugin is not installed";
    MIVO_REQUIRE_SOUND();
    FixtureBuilder fx; // a Mivo.ini of its own for the slot settings
    TVoices voices(nullptr, {u"flite"_s});
    ASSERT_TRUE(voices.available());
    EXPECT_EQ(voices.engineName(), u"flite"_s);
    const QStringList names = voices.displayNames();
    ASSERT_FALSE(names.isEmpty());
    static const QRegularExpression shape(
        u"^\\S(.*\\S)? - (Male|Female) - (us|uk|au|ca|\\?\\?)$"_s);
    for (const QString& name : names)
        EXPECT_TRUE(shape.match(name).hasMatch()) << name.toStdString();

    // Slot 2 gets the last listed voice, while slot 1 is left as the fixture's fresh settings file
    // has it, so both slots are exercised.
    settings::SetVoice(2, names.last());
    int ends = 0;
    QObject::connect(&voices, &TVoices::speechFinished, &voices, [&] { ++ends; });
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(voices.SpeakText(u"Hello there."_s, slot));
        const QDeadlineTimer deadline(20000);
        // ends counts across both slots. The first pass waits until it reaches 1 and the second
        // until it reaches 2, each for at most 20 s, with a short sleep so the loop does not spin.
        while (ends < slot && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        EXPECT_EQ(ends, slot);
        EXPECT_FALSE(voices.isSpeaking());
        EXPECT_FALSE(voices.speakingStopped());
    }
}

// Readings started and stopped in quick succession, as a user clicking the
// slots does, never bring the program down, and the last one is read to its
// end.
TEST(Voices, QuickRestartsEndWithTheLastReading)
{
    if (!QTextToSpeech::availableEngines().contains(u"flite"_s))
        GTEST_SKIP() << "the flite speech plugin is not installed";
    MIVO_REQUIRE_SOUND();
    FixtureBuilder fx;
    TVoices voices(nullptr, {u"flite"_s});
    ASSERT_TRUE(voices.available());
    const auto runFor = [](int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(
            voices.SpeakText(u"Reading number "_s + QString::number(i) + u" goes on."_s, 1));
        EXPECT_TRUE(voices.isSpeaking());
        // Waits range from 0 to 259 ms: i = 1 waits 37 ms and i = 8 waits 296 % 260 = 36 ms, so
        // restarts land at different points of a reading. Every third reading (i = 0, 3, …, 21) is
        // stopped explicitly; the rest are replaced by the next SpeakText.
        runFor((i * 37) % 260);
        if (i % 3 == 0)
            voices.StopSpeaking();
    }
    ASSERT_TRUE(voices.SpeakText(u"The last one."_s, 1));
    int ends = 0;
    // The handler is connected only after the last start and exactly one end is expected, so no
    // late end signal from an interrupted reading may arrive.
    QObject::connect(&voices, &TVoices::speechFinished, &voices, [&] { ++ends; });
    const QDeadlineTimer deadline(30000);
    while (voices.isSpeaking() && !deadline.hasExpired())
        runFor(20);
    EXPECT_FALSE(voices.isSpeaking());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(voices.speakingStopped());
    EXPECT_EQ(voices.spokenText(), u"The last one."_s);
}

} // namespace
