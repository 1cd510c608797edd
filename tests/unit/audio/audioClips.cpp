/*
 * Makes spoken test clips by running espeak-ng and lame as child processes in a temporary folder
 * the object owns, and measures WAV files by walking their RIFF chunks. wave() keeps one WAV per
 * text, while mp3() and decodedSamples() take a rising serial for each new file so their outputs
 * never overwrite one another. Every failure (an unreadable or unwritable file, a timeout, a
 * crash, a nonzero exit, a WAV without sound) throws std::runtime_error.
 */
#include "audioClips.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace mivo::test {
namespace {

QByteArray readAll(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return in.readAll();
}

// Builds an unsigned little-endian number from bytes bytes at at, starting from the highest byte;
// e.g. the bytes 0x22 0x56 give 0x5622 = 22050.
quint32 littleEndian(const QByteArray& data, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(data.at(at + i));
    return v;
}

} // namespace

AudioClips::AudioClips()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for clips");
}

bool AudioClips::toolsPresent()
{
    return !QStandardPaths::findExecutable(u"espeak-ng"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"lame"_s).isEmpty();
}

void AudioClips::run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A 30 s timeout, an abnormal exit and a nonzero exit code all count as failure; the thrown
    // text carries the program's stderr.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            QString(program + u" failed: "_s + QString::fromLocal8Bit(p.readAllStandardError()))
                .toStdString());
}

QString AudioClips::wave(const QString& text)
{
    // Naming the file after the hex of the text's UTF-8 gives a valid file name for any text and
    // the same name for the same text, so each text is synthesized at most once per object.
    const QString path = file(QString::fromLatin1(text.toUtf8().toHex()) + u".wav"_s);
    if (!QFile::exists(path))
        run(u"espeak-ng"_s, {u"-v"_s, u"en-us"_s, u"-w"_s, path, text});
    return path;
}

qint64 AudioClips::waveLengthMs(const QString& wavePath)
{
    int rate = 0;
    const qint64 samples = waveSamples(wavePath, &rate);
    // waveSamples returns only after setting a positive rate, so the division is defined; e.g.
    // 11025 samples at 22050 Hz give 500 ms, truncated toward zero.
    return samples * 1000 / rate;
}

qint64 AudioClips::waveSamples(const QString& wavePath, int* sampleRate)
{
    const QByteArray data = readAll(wavePath);
    if (!data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        throw std::runtime_error("not a WAV file: " + wavePath.toStdString());
    quint32 rate = 0;
    quint32 blockAlign = 0;
    // After the 12-byte RIFF/WAVE header each chunk is a 4-byte id and a 4-byte size; in the fmt
    // chunk the sample rate sits at chunk start + 12 and the block align at + 20. A data chunk
    // only counts once fmt has given both.
    for (qsizetype at = 12; at + 8 <= data.size();) {
        const QByteArray id = data.mid(at, 4);
        const quint32 size = littleEndian(data, at + 4, 4);
        if (id == "fmt ") {
            rate = littleEndian(data, at + 12, 4);
            blockAlign = littleEndian(data, at + 20, 2);
        } else if (id == "data" && rate > 0 && blockAlign > 0) {
            // espeak-ng may leave the size open when it streams: the rest of the file counts.
            const qint64 bytes = std::min<qint64>(size, data.size() - at - 8);
            *sampleRate = int(rate);
            // Block align is the bytes of one sample frame across all channels, so this is a count
            // of sample frames, not of single-channel samples.
            return bytes / blockAlign;
        }
        // Odd-sized chunk bodies are followed by one pad byte; e.g. a 7-byte chunk moves at by 8 +
        // 7 + 1 = 16.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error("no sound in " + wavePath.toStdString());
}

QByteArray AudioClips::mp3(const QString& text, const QStringList& lameOptions)
{
    const QString out = file(u"clip%1.mp3"_s.arg(++m_serial));
    run(u"lame"_s, QStringList{u"--quiet"_s} + lameOptions + QStringList{wave(text), out});
    return readAll(out);
}

qint64 AudioClips::decodedSamples(const QByteArray& mp3)
{
    const QString in = file(u"decode%1.mp3"_s.arg(++m_serial));
    const QString out = in + u".wav"_s;
    QFile f(in);
    // A short write counts as failure too, so lame never decodes a partial MP3.
    if (!f.open(QIODevice::WriteOnly) || f.write(mp3) != mp3.size())
        throw std::runtime_error("cannot write " + in.toStdString());
    f.close();
    run(u"lame"_s, {u"--quiet"_s, u"--decode"_s, in, out});
    int rate = 0;
    return waveSamples(out, &rate);
}

} // namespace mivo::test
