/*
 * Tests ReadMp3Length and ReadMp3LengthOfFile on hand-built MPEG 1 layer III frames and on clips
 * encoded by lame, checking the status (Ok, Truncated, NotMp3), the length in ms and, where Ok,
 * the sample rate. Built frames hold a header and zeros, so their expected lengths follow from
 * frame counts, a Xing frame count or the delay and padding in a LAME tag. Lame clips are compared
 * with the WAV they were encoded from.
 */
#include "audioClips.h"

#include "audio/mp3Length.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;
using namespace Qt::StringLiterals;

namespace {

using Status = Mp3Length::Status;

// MPEG 1 layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes a frame, 418
// with the padding bit; 1152 samples.
QByteArray mpeg1Frame(bool padded)
{
    // At 128 kbit/s and 44.1 kHz a frame is 144 × 128000 / 44100 = 417.96 bytes, so 417 unpadded;
    // the padded header differs only in bit 0x02 of its third byte and adds one byte.
    QByteArray frame(padded ? 418 : 417, '\0');
    frame[0] = char(0xff);
    frame[1] = char(0xfb);
    frame[2] = char(padded ? 0x92 : 0x90);
    frame[3] = char(0x44);
    return frame;
}

QByteArray mpeg1Frames(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += mpeg1Frame(i % 3 == 1); // as an encoder pads to keep the rate
    return data;
}

void putBigEndian(QByteArray& data, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (24 - 8 * i)) & 0xff);
}

// A Xing header frame counting frames; with delay/padding a LAME tag too.
QByteArray xingFrame(quint32 frames, int delay = -1, int padding = 0)
{
    QByteArray frame = mpeg1Frame(false);
    // For MPEG 1 stereo, 32 bytes of side information follow the 4-byte header, so the tag starts
    // at byte 36.
    constexpr qsizetype at = 4 + 32; // after the stereo side information
    frame.replace(at, 4, "Xing");
    // Flags 0x01 mean only the frame count follows; 0x0f add the byte count, a 100-byte TOC and a
    // quality field, which puts the LAME tag 4 + 4 + 4 + 4 + 100 + 4 = 120 bytes after "Xing".
    putBigEndian(frame, at + 4, delay < 0 ? 0x01 : 0x0f);
    putBigEndian(frame, at + 8, frames);
    if (delay >= 0) {
        constexpr qsizetype lame = at + 120;
        frame.replace(lame, 9, "LAME3.100");
        // Delay and padding are packed as two 12-bit numbers into bytes 21 to 23 of the LAME tag;
        // e.g. 576 and 1000 give 0x2403E8.
        const quint32 v = (quint32(delay) << 12) | quint32(padding);
        frame[lame + 21] = char(v >> 16);
        frame[lame + 22] = char((v >> 8) & 0xff);
        frame[lame + 23] = char(v & 0xff);
    }
    return frame;
}

QByteArray id3v2Tag(int bodyBytes)
{
    // Header "ID3", version 3.0, no flags, then the body size in four 7-bit bytes; e.g. 300
    // becomes 0x00 0x00 0x02 0x2c.
    QByteArray tag("ID3\x03\x00\x00", 6);
    // Sync-safe size.
    tag += char((bodyBytes >> 21) & 0x7f);
    tag += char((bodyBytes >> 14) & 0x7f);
    tag += char((bodyBytes >> 7) & 0x7f);
    tag += char(bodyBytes & 0x7f);
    // Stray sync-like bytes inside the tag must not be taken for audio.
    QByteArray body(bodyBytes, 'x');
    body.replace(10, 4, QByteArray("\xff\xfb\x90\x44", 4));
    return tag + body;
}

qint64 msOf(qint64 samples, int rate = 44100)
{
    // Rounds to the nearest ms; e.g. 40 × 1152 = 46080 samples at 44100 Hz are 1044.9 ms, giving
    // 1045.
    return (samples * 1000 + rate / 2) / rate;
}

TEST(Mp3Length, BuiltFramesTable)
{
    const QByteArray forty = mpeg1Frames(40);
    // Expected results show that a Xing frame is not counted as audio, that a LAME tag takes off
    // delay plus padding (46080 − 1576 = 44504 samples, 1009 ms), that a Xing count above the
    // frames present means Truncated, and that every failed status reports 0 ms.
    const struct
    {
        const char* what;
        QByteArray data;
        Status status;
        qint64 ms;
    } cases[] = {
        {"CBR frames walked", forty, Status::Ok, msOf(40 * 1152)},
        {"one frame", mpeg1Frames(1), Status::Ok, msOf(1152)},
        {"ID3v2 tag in front", id3v2Tag(300) + forty, Status::Ok, msOf(40 * 1152)},
        {"ID3v1 tag behind", forty + "TAG" + QByteArray(125, ' '), Status::Ok, msOf(40 * 1152)},
        {"Xing count", xingFrame(40) + forty, Status::Ok, msOf(40 * 1152)},
        {"LAME delay and padding", xingFrame(40, 576, 1000) + forty, Status::Ok,
         msOf(40 * 1152 - 576 - 1000)},
        {"last frame cut", forty.left(forty.size() - 100), Status::Truncated, 0},
        {"header cut", forty + QByteArray("\xff\xfb", 2), Status::Truncated, 0},
        {"fewer frames than the Xing count", xingFrame(50) + forty, Status::Truncated, 0},
        {"empty", QByteArray(), Status::NotMp3, 0},
        {"error page", QByteArray("<!DOCTYPE html><html><body>404</body></html>"), Status::NotMp3,
         0},
        {"tag only", id3v2Tag(300), Status::NotMp3, 0},
        {"a header and noise", QByteArray("\xff\xfb\x90\x44", 4) + QByteArray(900, 'a'),
         Status::NotMp3, 0},
        {"Xing frame alone", xingFrame(0), Status::NotMp3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mp3Length length = ReadMp3Length(c.data);
        EXPECT_EQ(length.status, c.status);
        EXPECT_EQ(length.ms, c.ms);
        if (c.status == Status::Ok) {
            // The rate is checked only for Ok results.
            EXPECT_EQ(length.sampleRate, 44100);
        }
    }
}

// Clips as the service and the sound store hold them, measured against the
// sound they were made from.
TEST(Mp3Length, LameClipsTable)
{
    if (!AudioClips::toolsPresent())
        GTEST_SKIP() << "espeak-ng or lame is not installed";
    AudioClips clips;
    const qint64 wavMs = AudioClips::waveLengthMs(clips.wave(u"pronunciation"_s));
    ASSERT_GT(wavMs, 300);

    const QByteArray cbr = clips.mp3(u"pronunciation"_s, {}); // 32 kbit/s, no Info frame
    const QByteArray info = clips.mp3(u"pronunciation"_s, {u"-b"_s, u"64"_s}); // Info + LAME tag
    const QByteArray vbr = clips.mp3(u"pronunciation"_s, {u"-V"_s, u"4"_s});   // Xing + LAME tag
    const QByteArray tagged =
        clips.mp3(u"pronunciation"_s, {u"-b"_s, u"64"_s, u"--add-id3v2"_s, u"--tt"_s, u"Mivo"_s});
    ASSERT_TRUE(tagged.startsWith("ID3"));
    // Without a LAME tag the frames are the length: what the decoder gives
    // back plus its own delay of 529 samples.
    const qint64 cbrMs = msOf(clips.decodedSamples(cbr) + 529, kSpeechRate);

    // Clips with a LAME tag must land within one frame of their WAV; the untagged CBR clip is held
    // within 1 ms of its own frame-derived length, and the cut clips must be Truncated with
    // exactly 0 ms.
    const struct
    {
        const char* what;
        QByteArray data;
        Status status;
        qint64 ms;
        qint64 tolerance;
    } cases[] = {
        {"CBR", cbr, Status::Ok, cbrMs, 1},
        {"CBR with Info frame", info, Status::Ok, wavMs, kSpeechFrameMs},
        {"VBR with Xing frame", vbr, Status::Ok, wavMs, kSpeechFrameMs},
        {"ID3v2 tag in front", tagged, Status::Ok, wavMs, kSpeechFrameMs},
        {"CBR with its last frame cut", cbr.left(cbr.size() - 50), Status::Truncated, 0, 0},
        {"VBR cut in half", vbr.left(vbr.size() / 2), Status::Truncated, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mp3Length length = ReadMp3Length(c.data);
        EXPECT_EQ(length.status, c.status);
        EXPECT_NEAR(double(length.ms), double(c.ms), double(c.tolerance));
    }
}

TEST(Mp3Length, ReadsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + u"/clip.mp3"_s;
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(mpeg1Frames(10));
    out.close();
    // Ten frames are 11520 samples, 261 ms; a path that cannot be read reports NotMp3.
    EXPECT_EQ(ReadMp3LengthOfFile(path).ms, msOf(10 * 1152));
    EXPECT_EQ(ReadMp3LengthOfFile(dir.path() + u"/missing.mp3"_s).status, Status::NotMp3);
}

} // namespace
