#pragma once

#include <QByteArrayView>
#include <QString>

namespace mivo {

// What the frames of an MP3 file say about it. The player must know a clip's
// length before it starts (the read-aloud loop timing depends on it), and
// the media backend reports durations late or not at all for short clips, so
// the length is read from the frames themselves.
struct Mp3Length
{
    enum class Status
    {
        Ok,        // whole frames from the first to the last
        Truncated, // the last frame is cut short, or fewer frames than the Xing/Info header counts
        NotMp3,    // no run of MPEG audio frames (empty, an error page, ...)
    };
    Status status = Status::NotMp3;
    qint64 ms = 0;  // playing length; 0 unless Ok
    int frames = 0; // audio frames found (the Xing/Info frame itself not counted)
    int sampleRate = 0;

    bool ok() const { return status == Status::Ok; }
};

// Reads the frames of data: skips an ID3v2 tag in front, takes the frame
// count of a Xing/Info header when there is one (and the encoder delay and
// padding of a LAME tag, so the length is the encoded sound's own), else
// walks every frame. A trailing ID3v1 or APE tag is allowed.
Mp3Length ReadMp3Length(QByteArrayView data);

// The same for a file; NotMp3 when it cannot be read. Reads at most
// kMaxMp3Bytes (a pronunciation is a few kilobytes).
Mp3Length ReadMp3LengthOfFile(const QString& path);
inline constexpr qint64 kMaxMp3Bytes = 16 * 1024 * 1024;

} // namespace mivo
