#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVoice>

#include <memory>

class QTextToSpeech;

namespace mivo {

// The accent code of a voice's language: "us", "uk", "au", "ca", else "??".
QString AccentCode(const QLocale& locale);

// "Name - Gender - accent": the name without vendor words ("Microsoft",
// "ScanSoft", "_Full_22kHz", "Desktop", "VW") and trimmed, the gender in
// English ("Male", "Female"; an unknown gender counts as "Male", which the
// slots assume for anything not "Female").
QString VoiceDisplayName(const QString& name, QVoice::Gender gender, const QLocale& locale);

// What a voice slot shows for a stored display name.
struct VoiceSlotLabels
{
    QString label;  // name part, or "chọn...", followed by three spaces
    QString accent; // last two characters
    bool female = false;
};
VoiceSlotLabels SlotLabels(const QString& storedName);

// The text-to-speech voices and the three voice slots (settings Voice01..03).
// The engine is chosen on first use: "speechd" when it answers with voices,
// else "flite" (offline). A machine with neither keeps working without speech:
// available() is false and every call that would speak returns false, with
// unavailableMessage() for the reader; nothing here shows a dialog.
class TVoices : public QObject
{
    Q_OBJECT

public:
    // engines: the engines to try, in order (tests name one that does not exist).
    explicit TVoices(QObject* parent = nullptr,
                     QStringList engines = {QStringLiteral("speechd"), QStringLiteral("flite")});
    ~TVoices() override;

    bool available();
    QString engineName();
    static QString unavailableMessage();

    // Display names of the installed voices, in the engine's order.
    QStringList displayNames();

    // Speaks text with the voice stored for slot (1..3): the installed voice
    // whose display name equals it; no match (or an empty slot) keeps the
    // current voice. Volume full, asynchronous. False when there is no engine
    // or the engine refused.
    bool SpeakText(const QString& text, int slot);
    // Drops the rest of the current speech and marks it stopped by request.
    void StopSpeaking();
    bool isSpeaking() const;
    // Set by StopSpeaking, cleared by the next SpeakText.
    bool speakingStopped() const { return m_stopped; }
    // The text of the reading started last.
    QString spokenText() const { return m_spokenText; }

signals:
    // The engine went back to idle after speaking (its end of stream),
    // including after StopSpeaking; speakingStopped() tells which.
    void speechFinished();

private:
    bool ensureEngine();
    void onStateChanged(int state);
    void haltEngine();
    bool startQueued();

    QStringList m_engines;
    bool m_chosen = false;
    std::unique_ptr<QTextToSpeech> m_speech;
    QList<QVoice> m_voices;
    bool m_used = false;        // something was read (see ~TVoices)
    bool m_active = false;      // a reading of this object is on
    bool m_stopPending = false; // stopped; the engine has not said it is idle yet
    bool m_restarted = false;   // a new reading began while the stop was pending
    bool m_stopped = false;
    QString m_spokenText;
    // A reading asked for while the engine still lets go of the last one.
    QString m_queuedText;
    int m_queuedSlot = 1;
    QTimer m_haltTimer;       // pause first, stop once the sound is held
    QTimer m_startTimer;      // the queued reading, after a pause
    QElapsedTimer m_sinceEnd; // since the engine last went idle
};

} // namespace mivo
