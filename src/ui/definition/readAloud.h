#pragma once

#include "audio/pronunciation.h"
#include "platform/dialogs.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace mivo {

// What the read-aloud controls need of their window; the window fills it in.
struct ReadAloudHost
{
    std::function<void(const QString& script)> runScript; // on the page shown
    std::function<void(const QString& text, StatusTone tone)> tip;
    std::function<QString()> headword;                     // the entry shown
    std::function<QStringList()> readList;                 // the words a read-all run reads
    std::function<bool()> multiWordPage;                   // mode 3
    std::function<bool()> entryPage;                       // mode 1
    std::function<bool()> pageAddress;                     // a web page (translation) is shown
    std::function<QString()> currentText;                  // the text being translated
    std::function<QString()> selection;                    // the dictionary selection
    std::function<bool()> inputHasText;                    // the window's own input box
    std::function<void(const QString& word)> scrollToWord; // a read-all word's marker
};

// Pronouncing the headword once or repeatedly, the original word, every word
// of a multi-word page in turn, and the text of a translation page: the timers,
// flags and page icons, over a Pronunciation that does the playing.
class ReadAloud : public QObject
{
    Q_OBJECT

public:
    ReadAloud(Pronunciation& pronunciation, ReadAloudHost host, QObject* parent = nullptr);

    // Plays word once; lastLength() tells its length (0: nothing played).
    void Pronounce(const QString& word);
    void ReadCurrentText(bool fromUser);
    void PlayWordOfList(const QString& word);
    // Space, or the loop-sound action: repeat the headword, read all, or stop.
    void SpaceAction();
    // Loop listening on a translation page.
    void LoopListen();

    // Page commands.
    void playCommand(const QString& word);
    void stopCommand();
    void playAllCommand();
    void stopAllCommand();
    void originalPlayCommand(const QString& word);
    void originalStopCommand();

    // A new entry page: a read-all run ends, the play icon shows. Also reads
    // the read-all interval setting.
    void pageComposed();
    // After an entry page is shown (AutoPronounce on): the headword, repeated
    // while SoundLoop is on.
    void AutoPronounce(const QString& headword);
    // Hiding, closing, Esc: every timer stops, the player too.
    void StopAll();

    void ShowPlayIcon(bool show);
    void ShowOriginalPlayIcon(bool show);

    int lastLength() const { return m_lastLength; }
    bool repeating() const { return m_repeating; }
    bool readingAll() const { return m_readingAll; }
    int readPosition() const { return m_readPosition; }
    QTimer& repeatTimer() { return m_repeatTimer; }
    QTimer& readAllTimer() { return m_readAllTimer; }
    bool loopListening() const { return m_loopListening; }

    // What the timers run at each tick.
    void repeatTick();
    void readAllTick();

private:
    void soundFinished();
    void laterOutcome(const PlayOutcome& outcome);
    PlayContext context() const;

    Pronunciation& m_pronunciation;
    ReadAloudHost m_host;
    QTimer m_repeatTimer;
    QTimer m_readAllTimer;
    int m_lastLength = 0;
    PlayOutcome::Kind m_lastKind = PlayOutcome::Kind::Nothing;
    int m_readPosition = 0;
    bool m_repeating = false;
    bool m_readingAll = false;
    bool m_originalPlaying = false;
    bool m_loopSoundRequest = false;
    bool m_loopListenRequest = false;
    bool m_loopListening = false;
};

} // namespace mivo
