#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace mivo {

// What one request to pronounce something did.
struct PlayOutcome
{
    enum class Kind
    {
        Nothing,     // nothing to say: an empty or Vietnamese text, or no source at all
        Played,      // a recorded clip is playing; lengthMs is its length
        Downloading, // the web sound is on its way; laterOutcome() tells the rest
        Spoken,      // no clip: a text-to-speech voice reads the text
        Failed,      // nothing could be played; message says why (Vietnamese)
    };
    Kind kind = Kind::Nothing;
    int lengthMs = 0; // Played only: the clip's length, known before it starts
    QString message;

    bool played() const { return kind == Kind::Played; }
};

// Where a request comes from, as far as the choice of sound depends on it.
struct PlayContext
{
    // The dictionary the Vietnamese-text test uses: the selected one, "AVA"
    // for "Auto".
    QString dictionary = QStringLiteral("AVA");
    // Language code of the current entry's dictionary; web sounds exist for
    // every language but "ja", and English voices read only "en".
    QString language = QStringLiteral("en");
    // The window shows a web page (a translation): its text is read whatever
    // language it looks like.
    bool pageAddress = false;
};

// Pronunciation of words and short texts, as the windows use it: the recorded
// clip from the offline sound store, else the vendor's web sound, else a
// text-to-speech voice. Windows hold this interface so that their tests can
// hand in a double. Everything runs on the user-interface thread.
class Pronunciation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A headword: sound store first, then the web sound, then the voice.
    virtual PlayOutcome playWord(const QString& word, const PlayContext& context = {}) = 0;
    // A text (the translation being read): the web sound, then the voice.
    virtual PlayOutcome playText(const QString& text, const PlayContext& context = {}) = 0;
    // A sound a dictionary brings along (name: its resource name, whose
    // ending tells the format). Players that cannot play it say so.
    virtual PlayOutcome playResource(const QString& name, const QByteArray& data)
    {
        Q_UNUSED(name);
        Q_UNUSED(data);
        return {.kind = PlayOutcome::Kind::Failed,
                .lengthMs = 0,
                .message = QStringLiteral("Không phát được âm thanh này.")};
    }
    // Stops the clip or the voice and drops a download still on its way (its
    // sound would start after the reader asked for silence). finished() does
    // not follow.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Length in ms of the clip most recently started; 0 when the last request
    // played none.
    virtual int lastSoundLength() const = 0;

signals:
    // A clip or the voice started (true) or stopped for any reason (false).
    void playingChanged(bool playing);
    // A clip or the voice reached its end by itself.
    void finished();
    // What became of a request after it returned: a Downloading request ended
    // (Played with the length, Spoken or Failed), or a clip reported Played
    // could not be decoded and the web sound or the voice took over.
    void laterOutcome(const mivo::PlayOutcome& outcome);
};

} // namespace mivo
