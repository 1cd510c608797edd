/*
 * Drives reading aloud on a definition page: single-word plays, a repeat loop on the headword or
 * the current text, and a read-all run over a word list. Two timers carry the loops; soundFinished
 * restarts an active repeat timer so its pause counts from the end of each sound, while each
 * read-all tick plays one word. Everything about the window comes through the host callbacks, each
 * checked before use. A sound still downloading answers later through laterOutcome, where a
 * pending request from Space or loop-listen starts its loop once the length is known.
 */
#include "ui/definition/readAloud.h"

#include "config/dictionaryNames.h"
#include "config/settings.h"
#include "text/vietnamese.h"

using namespace Qt::StringLiterals;

namespace mivo {
namespace {

// Shortest interval between repeats, in milliseconds; a short sound is still spaced this far
// apart.
constexpr int kRepeatMinimumMs = 2000;
constexpr int kMaxReadCharacters = 100;

// Example: suffix "" toggles the elements p1 and p2, suffix "_original" toggles p1_original and
// p2_original; showPlay true shows the first of the pair and hides the second.
QString iconScript(const QString& suffix, bool showPlay)
{
    const QString play = showPlay ? u"inline"_s : u"none"_s;
    const QString stop = showPlay ? u"none"_s : u"inline"_s;
    return u"document.getElementById(\"p1%1\").style.display=\"%2\";  "
           u"document.getElementById(\"p2%1\").style.display=\"%3\";"_s.arg(suffix, play, stop);
}

} // namespace

// These intervals are only starting values; every loop sets its own interval before it starts the
// timer.
ReadAloud::ReadAloud(Pronunciation& pronunciation, ReadAloudHost host, QObject* parent)
    : QObject(parent), m_pronunciation(pronunciation), m_host(std::move(host))
{
    m_repeatTimer.setInterval(2000);
    m_readAllTimer.setInterval(3000);
    connect(&m_repeatTimer, &QTimer::timeout, this, &ReadAloud::repeatTick);
    connect(&m_readAllTimer, &QTimer::timeout, this, &ReadAloud::readAllTick);
    connect(&m_pronunciation, &Pronunciation::finished, this, &ReadAloud::soundFinished);
    connect(&m_pronunciation, &Pronunciation::laterOutcome, this, &ReadAloud::laterOutcome);
}

// A selection names a dictionary only when it is set and not kAuto; otherwise the dictionary is
// left unset.
PlayContext ReadAloud::context() const
{
    PlayContext c;
    const QString selection = m_host.selection ? m_host.selection() : QString();
    if (!selection.isEmpty() && selection != kAuto)
        c.dictionary = selection;
    c.pageAddress = m_host.pageAddress && m_host.pageAddress();
    return c;
}

void ReadAloud::ShowPlayIcon(bool show)
{
    if (m_host.runScript)
        m_host.runScript(iconScript(QString(), show));
}

void ReadAloud::ShowOriginalPlayIcon(bool show)
{
    if (m_host.runScript)
        m_host.runScript(iconScript(u"_original"_s, show));
}

// Every new word stops the repeat timer first; callers that loop restart it from m_lastLength,
// which stays 0 unless the sound really played.
void ReadAloud::Pronounce(const QString& word)
{
    m_repeatTimer.stop();
    if (word.trimmed().isEmpty())
        return;
    m_lastLength = 0;
    const PlayOutcome outcome = m_pronunciation.playWord(word.trimmed(), context());
    m_lastKind = outcome.kind;
    // Only a Failed outcome raises a tip; other unplayed kinds, such as a sound still downloading,
    // stay silent here.
    if (outcome.played())
        m_lastLength = outcome.lengthMs;
    else if (outcome.kind == PlayOutcome::Kind::Failed && m_host.tip)
        m_host.tip(outcome.message, StatusTone::Warning);
}

// fromUser decides whether refusals are told; repeat ticks pass false, so a running loop does not
// repeat the tip on every round.
void ReadAloud::ReadCurrentText(bool fromUser)
{
    QString text = m_host.currentText ? m_host.currentText().trimmed() : QString();
    if (text.isEmpty())
        return;
    if (IsVietnameseText(text, u"AVA"_s)) {
        if (fromUser && m_host.tip)
            m_host.tip(u"Mivo chỉ đọc tiếng Anh!"_s, StatusTone::Warning);
        return;
    }
    // Example: a 150-character text is cut to its first 100 characters, and a read the user
    // started says so.
    if (text.size() > kMaxReadCharacters) {
        if (fromUser && m_host.tip)
            m_host.tip(u"Mivo chỉ đọc 100 chữ đầu tiên"_s, StatusTone::Notice);
        text = text.left(kMaxReadCharacters);
    }
    m_lastLength = 0;
    const PlayOutcome outcome = m_pronunciation.playText(text, context());
    m_lastKind = outcome.kind;
    if (outcome.played())
        m_lastLength = outcome.lengthMs;
}

// Words the selection marks as Vietnamese are skipped without sound; readAllTick still advances
// past them.
void ReadAloud::PlayWordOfList(const QString& word)
{
    const QString selection = m_host.selection ? m_host.selection() : kAuto;
    if (IsVietnameseText(word, selection))
        return;
    Pronounce(word);
    if (!m_host.tip)
        return;
    // The stop hint shows only while m_readPosition is 0, that is on the first word of a pass.
    if (m_readPosition == 0)
        m_host.tip(u"Space: dừng"_s, StatusTone::Success);
    if (settings::MultiDisplayWord())
        m_host.tip(u" "_s + word, StatusTone::Success);
}

// A page address re-reads the current text with a 1000 ms base, otherwise the headword is
// pronounced with a 500 ms base. Example: a 2500 ms headword gives max(2000, 500 + 2500) = 3000
// ms; a 1200 ms one gives 2000 ms.
void ReadAloud::repeatTick()
{
    const bool multi = m_host.multiWordPage && m_host.multiWordPage();
    if (!multi)
        ShowPlayIcon(false);
    int base = 500;
    if (m_host.pageAddress && m_host.pageAddress()) {
        base = 1000;
        ReadCurrentText(false);
    } else {
        Pronounce(m_host.headword ? m_host.headword() : QString());
    }
    // A sound that did not play ends the loop and brings back the play icon.
    if (m_lastLength > 0) {
        m_repeatTimer.setInterval(std::max(kRepeatMinimumMs, base + m_lastLength));
        m_repeatTimer.start();
    } else {
        ShowPlayIcon(true);
        m_repeatTimer.stop();
    }
}

// Plays one word per tick and advances. At the end of the list one tick passes empty before the
// run starts over; a position beyond a shrunk list is clamped to the end, so the tick after that
// resets it.
void ReadAloud::readAllTick()
{
    const QStringList list = m_host.readList ? m_host.readList() : QStringList();
    ShowPlayIcon(false);
    // After the first word the run keeps its pace.
    m_readAllTimer.setInterval(settings::MultiSearchTimeBetween() * 1000);
    if (m_readPosition < 0)
        m_readPosition = 0;
    if (m_readPosition == list.size()) {
        m_readPosition = 0; // a pause, then from the start again
        return;
    }
    if (m_readPosition > list.size()) {
        m_readPosition = static_cast<int>(list.size());
        return;
    }
    const QString word = list.at(m_readPosition);
    if (m_host.scrollToWord && !(m_host.pageAddress && m_host.pageAddress()))
        m_host.scrollToWord(word);
    PlayWordOfList(word);
    ++m_readPosition;
}

// Toggles the loop over the current text: the first call reads it and repeats every sound length
// plus 1000 ms, and the next call stops it.
void ReadAloud::LoopListen()
{
    m_loopListenRequest = true;
    if (!m_loopListening) {
        ReadCurrentText(true);
        if (m_lastLength > 0) {
            m_repeatTimer.setInterval(m_lastLength + 1000);
            m_repeatTimer.start();
            m_loopListening = true;
        } else {
            m_repeatTimer.stop();
        }
    } else {
        m_repeatTimer.stop();
        m_loopListening = false;
    }
    // A sound still downloading starts the loop when it arrives.
    m_loopListenRequest = m_lastKind == PlayOutcome::Kind::Downloading;
}

// Space is ignored while the visible input box holds text. Otherwise the page decides: loop-listen
// on an address, toggling read-all on a multi-word page, else starting or stopping the headword
// repeat.
void ReadAloud::SpaceAction()
{
    m_loopSoundRequest = true;
    if (m_host.inputHasText && m_host.inputHasText()) {
        m_loopSoundRequest = false;
        return;
    }
    bool pronounced = false;
    if (m_host.pageAddress && m_host.pageAddress()) {
        LoopListen();
    } else if (m_host.multiWordPage && m_host.multiWordPage()) {
        if (m_readingAll) {
            stopAllCommand();
        } else {
            playAllCommand();
        }
    } else if (m_repeating) {
        m_repeatTimer.stop();
        m_repeating = false;
        if (m_host.tip)
            m_host.tip(u"Dừng phát âm"_s, StatusTone::Notice);
        ShowPlayIcon(true);
    } else {
        Pronounce(m_host.headword ? m_host.headword() : QString());
        pronounced = true;
        // Example: an 1800 ms headword repeats every max(2000, 500 + 1800) = 2300 ms.
        if (m_lastLength > 0) {
            m_repeatTimer.setInterval(std::max(kRepeatMinimumMs, 500 + m_lastLength));
            m_repeatTimer.start();
            m_repeating = true;
            if (m_host.tip)
                m_host.tip(u"Phát âm"_s, StatusTone::Success);
            ShowPlayIcon(false);
        }
    }
    // A sound still downloading starts the repetition when it arrives.
    m_loopSoundRequest = pronounced && m_lastKind == PlayOutcome::Kind::Downloading;
}

// A single word ends any read-all run; the play icon comes back at once when nothing played.
void ReadAloud::playCommand(const QString& word)
{
    m_readAllTimer.stop();
    m_readingAll = false;
    Pronounce(word);
    ShowPlayIcon(m_lastLength <= 0);
}

void ReadAloud::stopCommand()
{
    m_repeatTimer.stop();
    m_repeating = false;
    m_pronunciation.stop();
    ShowPlayIcon(true);
}

// The 10 ms first interval starts the run almost at once, and readAllTick then sets the configured
// pace; a run already going keeps its timer.
void ReadAloud::playAllCommand()
{
    m_repeatTimer.stop();
    m_repeating = false;
    if (!m_readAllTimer.isActive()) {
        m_readAllTimer.setInterval(10);
        m_readAllTimer.start();
    }
    m_readingAll = true;
    if (m_host.tip)
        m_host.tip(u"Đọc Tất"_s, StatusTone::Success);
    ShowPlayIcon(false);
}

void ReadAloud::stopAllCommand()
{
    m_readAllTimer.stop();
    m_readingAll = false;
    m_pronunciation.stop();
    if (m_host.tip)
        m_host.tip(u"Dừng đọc"_s, StatusTone::Notice);
    ShowPlayIcon(true);
}

void ReadAloud::originalPlayCommand(const QString& word)
{
    m_readAllTimer.stop();
    m_readingAll = false;
    Pronounce(word);
    // Set only when a length came back, so soundFinished restores the original-word icon only
    // after a sound that played.
    m_originalPlaying = m_lastLength > 0;
    ShowOriginalPlayIcon(!m_originalPlaying);
}

void ReadAloud::originalStopCommand()
{
    m_pronunciation.stop();
    m_originalPlaying = false;
    ShowOriginalPlayIcon(true);
}

// A newly composed page ends any read-all run and shows the play icon on it.
void ReadAloud::pageComposed()
{
    m_readAllTimer.stop();
    m_readingAll = false;
    m_readAllTimer.setInterval(settings::MultiSearchTimeBetween() * 1000);
    ShowPlayIcon(true);
}

// Repeats only when the sound played and the SoundLoop setting is on; the interval is the sound's
// length plus 2000 ms.
void ReadAloud::AutoPronounce(const QString& headword)
{
    Pronounce(headword);
    if (m_lastLength > 0 && settings::SoundLoop()) {
        m_repeatTimer.setInterval(m_lastLength + 2000);
        m_repeatTimer.start();
        m_repeating = true;
    } else {
        m_repeatTimer.stop();
    }
}

// The loop flags are cleared along with the timers, so a later soundFinished restarts nothing.
void ReadAloud::StopAll()
{
    m_repeatTimer.stop();
    m_readAllTimer.stop();
    m_repeating = false;
    m_readingAll = false;
    m_loopListening = false;
    m_originalPlaying = false;
    m_pronunciation.stop();
}

void ReadAloud::soundFinished()
{
    // With SoundLoop off, an entry page shows the play icon again as soon as its sound ends.
    if (!settings::SoundLoop() && m_host.entryPage && m_host.entryPage())
        ShowPlayIcon(true);
    if (m_originalPlaying) {
        ShowOriginalPlayIcon(true);
        m_originalPlaying = false;
    }
    if (m_readingAll && !m_readAllTimer.isActive())
        m_readAllTimer.start();
    if (m_repeating && !m_repeatTimer.isActive())
        m_repeatTimer.start();
    if (m_repeatTimer.isActive())
        m_repeatTimer.start(); // the pause counts from the end of the sound
}

void ReadAloud::laterOutcome(const PlayOutcome& outcome)
{
    // An unplayed late outcome returns here and leaves the pending requests in place; a played one
    // clears both of them after acting.
    if (!outcome.played())
        return;
    m_lastLength = outcome.lengthMs;
    // Stops any read-all run and uses the same interval as SpaceAction: max(2000, 500 + length).
    if (m_loopSoundRequest && m_lastLength > 0) {
        m_readAllTimer.stop();
        m_repeatTimer.setInterval(std::max(kRepeatMinimumMs, 500 + m_lastLength));
        m_repeatTimer.start();
        m_repeating = true;
        if (m_host.tip)
            m_host.tip(u"Phát âm"_s, StatusTone::Success);
        ShowPlayIcon(false);
    }
    // Loop-listen uses the sound's length plus 1000 ms, as LoopListen does.
    if (m_loopListenRequest && m_lastLength > 0) {
        m_repeatTimer.setInterval(m_lastLength + 1000);
        m_repeatTimer.start();
        m_loopListening = true;
    }
    m_loopSoundRequest = false;
    m_loopListenRequest = false;
}

} // namespace mivo
