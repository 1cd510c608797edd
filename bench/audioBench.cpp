// Time from playWord to the player's Playing state, and to the first position
// report past 0 (sound actually flowing), for a store clip that is already in
// the cache (warm). Prints the median of 20 plays. Starts its own PulseAudio
// with a null sink; needs espeak-ng and lame to make the clip.

#include "audioClips.h"
#include "fixtureBuilder.h"
#include "pulseAudioSession.h"

#include "audio/soundPlayer.h"
#include "config/settings.h"
#include "store/soundDatabase.h"
#include "store/stores.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

// Pumps the event loop in slices of up to 5 ms so that queued signals such as playingChanged reach
// their handlers. It stops when done holds or boundMs has passed, then asks done() once more, so a
// condition that turns true right at the deadline still counts as met.
bool waitUntil(const std::function<bool()>& done, int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Takes v by value and sorts that copy. For an even count it averages the two middle values: {3,
// 1, 4, 2} sorts to {1, 2, 3, 4} and gives 2.5. Here it is always called with kRuns values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Without a running sound server there is nothing to time, so the benchmark prints the reason
    // and exits with 1.
    PulseAudioSession pulse;
    if (!pulse.running()) {
        std::fprintf(stderr, "no sound output: %s\n", qPrintable(pulse.failure()));
        return 1;
    }
    AudioClips clips;
    FixtureBuilder fx;
    fx.writeUserFiles();
    // The nid 11 given to "house" is the same key the sound row below is stored under, which ties
    // the clip to the word.
    fx.addDictionary({.name = u"AVA"_s, .entries = {{.title = u"house"_s, .nid = 11}}, .ord = 1});
    fx.addDictionary({.name = u"Cá nhân"_s, .entries = {{.title = u"mivo"_s}}, .ord = 2});
    fx.writeMainStore();
    {
        KeyedDatabaseWriter w(SoundFileName(u"us"_s), settings::SoundKey());
        w.exec(u"CREATE TABLE snds (nid INTEGER PRIMARY KEY, data BLOB)"_s);
        w.run(u"INSERT INTO snds (nid, data) VALUES (?, ?)"_s,
              {11, clips.mp3(u"house"_s, {u"-b"_s, u"64"_s})});
        w.commit();
    }
    Stores stores;
    if (!stores.OpenStores(Stores::Attach::OnDemand).ok)
        return 1;
    TSoundPlayer player(stores, nullptr);

    bool playing = false;
    // playing follows playingChanged, but it only changes while waitUntil is pumping events.
    QObject::connect(&player, &Pronunciation::playingChanged, &player,
                     [&](bool on) { playing = on; });
    std::vector<double> toPlaying;
    std::vector<double> toSound;
    constexpr int kWarmUp = 2;
    constexpr int kRuns = 20;
    // Runs 22 plays in all; the first kWarmUp are timed but not recorded.
    for (int i = 0; i < kWarmUp + kRuns; ++i) {
        player.stop();
        waitUntil([&] { return !playing; }, 2000);
        QThread::msleep(50);
        QElapsedTimer t;
        t.start();
        const PlayOutcome outcome = player.playWord(u"house"_s);
        if (!outcome.played())
            return 1;
        if (!waitUntil([&] { return playing; }, 5000))
            return 1;
        // Converts nanoseconds to fractional milliseconds: 12,345,678 ns becomes 12.35 ms under
        // %.2f.
        const double playingMs = t.nsecsElapsed() / 1e6;
        // The clock keeps running from the same start, so for each play soundMs is never less than
        // playingMs.
        if (!waitUntil([&] { return player.mediaPlayer()->position() > 0; }, 5000))
            return 1;
        const double soundMs = t.nsecsElapsed() / 1e6;
        if (i >= kWarmUp) {
            toPlaying.push_back(playingMs);
            toSound.push_back(soundMs);
        }
    }
    player.stop();
    std::printf("store clip, warm, median of %d: playWord -> Playing state %.2f ms, "
                "-> first position > 0 %.2f ms\n",
                kRuns, median(toPlaying), median(toSound));
    return 0;
}
