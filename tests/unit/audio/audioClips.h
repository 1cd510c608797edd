#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mivo::test {

// Spoken clips made the way the reference service makes them: espeak-ng
// speaks a text into a WAV file, lame encodes it. Throws std::runtime_error
// when either program is missing or fails.
class AudioClips
{
public:
    AudioClips();

    static bool toolsPresent(); // espeak-ng and lame on the PATH

    // The WAV file of text (made once per text).
    QString wave(const QString& text);
    // Length of a WAV file from its header, in ms.
    static qint64 waveLengthMs(const QString& wavePath);
    static qint64 waveSamples(const QString& wavePath, int* sampleRate);
    // text encoded by lame with extra options ("-b", "64", ...); the MP3 bytes.
    QByteArray mp3(const QString& text, const QStringList& lameOptions);
    // Samples lame decodes from an MP3 (gapless trimming applied when the
    // file has a LAME tag, the decoder's own delay removed otherwise).
    qint64 decodedSamples(const QByteArray& mp3);

private:
    QString file(const QString& name) const { return m_dir.path() + u'/' + name; }
    static void run(const QString& program, const QStringList& arguments);

    QTemporaryDir m_dir;
    int m_serial = 0;
};

// Sample rate of espeak-ng's WAV output, which lame keeps (MPEG 2 layer III,
// 576 samples and about 26 ms a frame).
inline constexpr int kSpeechRate = 22050;
inline constexpr qint64 kSpeechFrameMs = (576 * 1000 + kSpeechRate - 1) / kSpeechRate;

} // namespace mivo::test
