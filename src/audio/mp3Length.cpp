/*
 * Measures an MP3's playing time from its bytes. It skips a leading ID3v2 tag, finds the first
 * frame header that a matching header follows, then walks frame by frame and counts only frames of
 * the first frame's version, layer and rate. A Xing, Info or VBRI header in the first frame gives
 * a frame count, and sometimes a LAME trim, which override or check the walk. Too few frames, or a
 * frame cut off at the end, reports the result as truncated.
 */
#include "audio/mp3Length.h"

#include <QFile>

#include <array>
#include <optional>

namespace mivo {
namespace {

// Decoded from one four-byte header by parseHeader; bytes is the jump from this header to the
// next.
struct FrameHeader
{
    int version = 0; // 1 = MPEG 1, 2 = MPEG 2, 25 = MPEG 2.5
    int layer = 0;   // 1, 2 or 3
    int sampleRate = 0;
    int bytes = 0;   // whole frame, header included
    int samples = 0; // per frame
    bool mono = false;

    // Bitrate and padding may differ from frame to frame, so only these three fields must match
    // for frames to count as one stream.
    bool sameStream(const FrameHeader& other) const
    {
        return version == other.version && layer == other.layer && sampleRate == other.sampleRate;
    }
};

using BitrateRow = std::array<int, 15>;
// Bitrates in kbit/s, indexed by the header's four bitrate bits. Indexes 0 and 15 are rejected
// before lookup, so 15 entries cover every index used.
constexpr BitrateRow kMpeg1Layer1 = {0,   32,  64,  96,  128, 160, 192, 224,
                                     256, 288, 320, 352, 384, 416, 448};
constexpr BitrateRow kMpeg1Layer2 = {0,   32,  48,  56,  64,  80,  96, 112,
                                     128, 160, 192, 224, 256, 320, 384};
constexpr BitrateRow kMpeg1Layer3 = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
constexpr BitrateRow kMpeg2Layer1 = {0,   32,  48,  56,  64,  80,  96, 112,
                                     128, 144, 160, 176, 192, 224, 256};
constexpr BitrateRow kMpeg2Layer23 = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// data[pos, pos + n), clamped to the data (n < 0: to the end).
QByteArrayView part(QByteArrayView data, qsizetype pos, qsizetype n = -1)
{
    // A negative or past-the-end start gives an empty view, so callers can probe offsets without
    // checking bounds first.
    if (pos >= data.size() || pos < 0)
        return {};
    const qsizetype rest = data.size() - pos;
    return data.sliced(pos, n < 0 ? rest : std::min(n, rest));
}

quint8 byteAt(QByteArrayView data, qsizetype i)
{
    return static_cast<quint8>(data[i]);
}

quint32 bigEndian32(QByteArrayView data, qsizetype i)
{
    return (quint32(byteAt(data, i)) << 24) | (quint32(byteAt(data, i + 1)) << 16) |
           (quint32(byteAt(data, i + 2)) << 8) | quint32(byteAt(data, i + 3));
}

std::optional<FrameHeader> parseHeader(QByteArrayView data, qsizetype pos)
{
    if (pos < 0 || pos + 4 > data.size())
        return std::nullopt;
    const quint8 b1 = byteAt(data, pos + 1);
    const quint8 b2 = byteAt(data, pos + 2);
    if (byteAt(data, pos) != 0xff || (b1 & 0xe0) != 0xe0)
        return std::nullopt;
    const int versionBits = (b1 >> 3) & 3;
    const int layerBits = (b1 >> 1) & 3;
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    // Reserved version, reserved layer, free or bad bitrate, reserved rate.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;

    FrameHeader h;
    // Version bits 3, 2 and 0 map to 1, 2 and 25, and bits 1 were rejected above; layer bits 3, 2
    // and 1 give layers 1, 2 and 3.
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.layer = 4 - layerBits;
    static constexpr int kRates[3] = {44100, 48000, 32000};
    // Rate index 0 gives 44100 for MPEG 1, 22050 for MPEG 2 and 11025 for MPEG 2.5.
    h.sampleRate = kRates[rateIndex] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
    const BitrateRow& row = h.version == 1 ? (h.layer == 1   ? kMpeg1Layer1
                                              : h.layer == 2 ? kMpeg1Layer2
                                                             : kMpeg1Layer3)
                                           : (h.layer == 1 ? kMpeg2Layer1 : kMpeg2Layer23);
    const int bitrate = row[std::size_t(bitrateIndex)] * 1000;
    const int padding = (b2 >> 1) & 1;
    if (h.layer == 1) {
        h.samples = 384;
        // Layer 1 counts in four-byte slots: 32 kbit/s at 32000 Hz gives (12 * 32000 / 32000 + 0)
        // * 4 = 48 bytes.
        h.bytes = (12 * bitrate / h.sampleRate + padding) * 4;
    } else if (h.layer == 2 || h.version == 1) {
        h.samples = 1152;
        // MPEG 1 layer 3 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418
        // with the padding bit; integer division drops the fraction.
        h.bytes = 144 * bitrate / h.sampleRate + padding;
    } else {
        h.samples = 576;
        h.bytes = 72 * bitrate / h.sampleRate + padding;
    }
    // Single-channel mode shortens the layer 3 side info that readInfoHeader skips.
    h.mono = (byteAt(data, pos + 3) >> 6) == 3;
    return h;
}

qsizetype skipId3v2(QByteArrayView data)
{
    if (data.size() < 10 || !data.startsWith("ID3"))
        return 0;
    // Sync-safe size: 7 bits per byte; a footer adds 10 more bytes.
    const qsizetype size =
        (qsizetype(byteAt(data, 6) & 0x7f) << 21) | (qsizetype(byteAt(data, 7) & 0x7f) << 14) |
        (qsizetype(byteAt(data, 8) & 0x7f) << 7) | qsizetype(byteAt(data, 9) & 0x7f);
    const bool footer = (byteAt(data, 5) & 0x10) != 0;
    // Size bytes 00 00 02 01 give (2 << 7) | 1 = 257, so the search for audio starts at 10 + 257 =
    // 267.
    return 10 + size + (footer ? 10 : 0);
}

// The first frame header that another frame follows (or that ends the data
// exactly), so that stray 0xff bytes in a tag or a page are not taken for audio.
qsizetype findFirstFrame(QByteArrayView data, qsizetype from)
{
    constexpr qsizetype kSearchLimit = 64 * 1024;
    // Stops four bytes before the end so each probe has a whole header. With fewer than four
    // bytes, or a tag that claims more than the data holds, end is below from and the result is
    // -1.
    const qsizetype end = std::min(data.size() - 4, from + kSearchLimit);
    for (qsizetype pos = from; pos <= end; ++pos) {
        const auto h = parseHeader(data, pos);
        if (!h)
            continue;
        const qsizetype next = pos + h->bytes;
        // A single frame that fills the rest of the data is accepted without a second header.
        if (next == data.size())
            return pos;
        const auto second = parseHeader(data, next);
        if (second && second->sameStream(*h))
            return pos;
    }
    return -1;
}

bool isTrailingTag(QByteArrayView rest)
{
    return rest.startsWith("TAG") || rest.startsWith("APETAGEX") || rest.startsWith("LYRICS");
}

struct InfoHeader
{
    qint64 frames = 0;
    qint64 trimmedSamples = 0; // encoder delay + padding from a LAME tag
};

// A Xing/Info header (LAME and most encoders) or a VBRI header (Fraunhofer) in
// the first frame: that frame holds no sound, and the header counts the rest.
std::optional<InfoHeader> readInfoHeader(QByteArrayView data, qsizetype pos, const FrameHeader& h)
{
    const QByteArrayView frame = part(data, pos, std::min<qsizetype>(h.bytes, data.size() - pos));
    if (h.layer == 3) {
        // The Xing or Info tag sits after the header and the layer 3 side info, whose length
        // depends on version and channel count.
        const qsizetype sideInfo = h.version == 1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
        const qsizetype at = 4 + sideInfo;
        const QByteArrayView tag = part(frame, at, 4);
        if (frame.size() >= at + 8 && (tag == "Xing" || tag == "Info")) {
            const quint32 flags = bigEndian32(frame, at + 4);
            InfoHeader info;
            // Without a count, frames stays 0 and the walked count is used, yet the first frame is
            // still dropped as silent.
            if ((flags & 1) == 0 || frame.size() < at + 12)
                return info; // a header without a count: walk the frames
            info.frames = bigEndian32(frame, at + 8);
            // All four fields present put the LAME tag at a fixed place.
            const qsizetype lame = at + 120;
            if (flags == 0x0f && frame.size() >= lame + 24) {
                const QByteArrayView encoder = part(frame, lame, 4);
                if (encoder == "LAME" || encoder == "Lavc" || encoder == "Lavf") {
                    const quint32 v = (quint32(byteAt(frame, lame + 21)) << 16) |
                                      (quint32(byteAt(frame, lame + 22)) << 8) |
                                      quint32(byteAt(frame, lame + 23));
                    // Three bytes hold two 12-bit counts: v = (576 << 12) | 1000 trims 576 + 1000
                    // = 1576 samples.
                    info.trimmedSamples = (v >> 12) + (v & 0xfff);
                }
            }
            return info;
        }
    }
    // VBRI is looked for 32 bytes after the header whatever the layer or channels; its frame count
    // sits 14 bytes into it.
    constexpr qsizetype kVbri = 4 + 32;
    if (frame.size() >= kVbri + 18 && part(frame, kVbri, 4) == "VBRI") {
        InfoHeader info;
        info.frames = bigEndian32(frame, kVbri + 14);
        return info;
    }
    return std::nullopt;
}

} // namespace

Mp3Length ReadMp3Length(QByteArrayView data)
{
    Mp3Length result;
    const qsizetype start = findFirstFrame(data, skipId3v2(data));
    if (start < 0)
        return result;
    // findFirstFrame only returns a position where parseHeader succeeded, so the optional holds a
    // value.
    const FrameHeader first = *parseHeader(data, start);
    const std::optional<InfoHeader> info = readInfoHeader(data, start, first);

    qsizetype pos = start;
    int frames = 0;
    bool truncated = false;
    while (pos < data.size()) {
        const auto h = parseHeader(data, pos);
        if (!h || !h->sameStream(first)) {
            const QByteArrayView rest = part(data, pos);
            // A header cut short at the very end is a cut file; anything else
            // after the last frame (a tag, stray bytes) ends the sound.
            truncated = !isTrailingTag(rest) && rest.size() < 4 && byteAt(rest, 0) == 0xff;
            break;
        }
        // The frame that runs past the data is not counted.
        if (pos + h->bytes > data.size()) {
            truncated = true;
            break;
        }
        ++frames;
        pos += h->bytes;
    }
    // A file holding only the header frame ends with frames at 0, and no length is returned.
    if (info)
        --frames; // the header frame holds no sound
    // Whole frames can still fall short of the header's count when the data stops on a frame
    // boundary.
    if (info && info->frames > 0 && frames < info->frames)
        truncated = true;
    if (truncated) {
        result.status = Mp3Length::Status::Truncated;
        result.frames = std::max(frames, 0);
        result.sampleRate = first.sampleRate;
        return result;
    }
    if (frames <= 0)
        return result;

    // The header's count sets the length, while result.frames keeps the walked count: 1000 frames
    // of 1152 samples give 1152000 samples.
    const qint64 counted = info && info->frames > 0 ? info->frames : frames;
    qint64 samples = counted * first.samples;
    // The trim is skipped when it would leave no samples.
    if (info && info->trimmedSamples > 0 && info->trimmedSamples < samples)
        samples -= info->trimmedSamples;
    result.status = Mp3Length::Status::Ok;
    result.frames = frames;
    result.sampleRate = first.sampleRate;
    // Rounds to the nearest millisecond: (1152000 * 1000 + 22050) / 44100 = 26122.
    result.ms = (samples * 1000 + first.sampleRate / 2) / first.sampleRate;
    return result;
}

Mp3Length ReadMp3LengthOfFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened, or is larger than kMaxMp3Bytes, is not read and gets the
    // default result.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMp3Bytes)
        return {};
    return ReadMp3Length(file.readAll());
}

} // namespace mivo
