/*
 * Implements the hash, the ciphers and the key split that MDict reading needs. RIPEMD-128 pads its
 * input and feeds 64-byte blocks to compress, which runs two lines of steps over a four-word
 * state. Salsa20x8 builds a 16-word state from the key and a block counter, then XORs each 64-byte
 * output of salsaBlock into a copy of the data. MDict's fast cipher chains each byte to the
 * previous cipher byte, and the UUID key joins two XXH64 digests. No function keeps state between
 * calls.
 */
#include "import/mdictCrypto.h"

#include <QtEndian>

#include <array>
#include <cstdint>

#include <xxhash.h>

namespace mivo {

namespace {

// Rotates x left by n bits. Every shift passed here lies between 5 and 18, so the right shift by
// 32 - n always stays below the word width.
constexpr quint32 rol(quint32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Message word order and rotations of the two lines, round by round.
constexpr std::array<std::array<int, 16>, 4> kLeftWord = {{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8},
    {3, 10, 14, 4, 9, 15, 8, 1, 2, 7, 0, 6, 13, 11, 5, 12},
    {1, 9, 11, 10, 0, 8, 12, 4, 13, 3, 7, 15, 14, 5, 6, 2},
}};
constexpr std::array<std::array<int, 16>, 4> kRightWord = {{
    {5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12},
    {6, 11, 3, 7, 0, 13, 5, 10, 14, 15, 8, 12, 4, 9, 1, 2},
    {15, 5, 1, 3, 7, 14, 6, 9, 11, 8, 12, 2, 10, 0, 4, 13},
    {8, 6, 4, 1, 3, 11, 15, 0, 5, 12, 2, 13, 9, 7, 10, 14},
}};
constexpr std::array<std::array<int, 16>, 4> kLeftShift = {{
    {11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8},
    {7, 6, 8, 13, 11, 9, 7, 15, 7, 12, 15, 9, 11, 7, 13, 12},
    {11, 13, 6, 7, 14, 9, 13, 15, 14, 8, 13, 6, 5, 12, 7, 5},
    {11, 12, 14, 15, 14, 15, 9, 8, 9, 14, 5, 6, 8, 6, 5, 12},
}};
constexpr std::array<std::array<int, 16>, 4> kRightShift = {{
    {8, 9, 9, 11, 13, 15, 15, 5, 7, 7, 8, 11, 14, 14, 12, 6},
    {9, 13, 15, 7, 12, 8, 9, 11, 7, 7, 12, 7, 6, 15, 13, 11},
    {9, 7, 15, 11, 8, 6, 6, 14, 12, 13, 5, 14, 13, 13, 7, 5},
    {15, 5, 8, 11, 14, 14, 6, 14, 6, 9, 12, 9, 12, 5, 15, 8},
}};
constexpr std::array<quint32, 4> kLeftConstant = {0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc};
constexpr std::array<quint32, 4> kRightConstant = {0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x00000000};

// Round 0 XORs all three words. Round 1 picks y or z by the bits of x. Round 2 XORs z with x OR
// the complement of y. Any other round picks x or y by the bits of z.
quint32 roundFunction(int round, quint32 x, quint32 y, quint32 z)
{
    switch (round) {
    case 0:
        return x ^ y ^ z;
    case 1:
        return (x & y) | (~x & z);
    case 2:
        return (x | ~y) ^ z;
    default:
        return (x & z) | (y & ~z);
    }
}

// Reads the 64-byte block as sixteen little-endian words. Both lines start from the same state and
// run 4 rounds of 16 steps each. After each step the registers rotate, so the newest value is
// always in b.
void compress(std::array<quint32, 4>& h, const uchar* block)
{
    quint32 x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = qFromLittleEndian<quint32>(block + 4 * i);
    quint32 a = h[0], b = h[1], c = h[2], d = h[3];
    quint32 ar = h[0], br = h[1], cr = h[2], dr = h[3];
    for (int round = 0; round < 4; ++round) {
        for (int j = 0; j < 16; ++j) {
            quint32 t = rol(a + roundFunction(round, b, c, d) + x[kLeftWord[round][j]] +
                                kLeftConstant[round],
                            kLeftShift[round][j]);
            a = d;
            d = c;
            c = b;
            b = t;
            // The right line takes the functions in the opposite order.
            t = rol(ar + roundFunction(3 - round, br, cr, dr) + x[kRightWord[round][j]] +
                        kRightConstant[round],
                    kRightShift[round][j]);
            ar = dr;
            dr = cr;
            cr = br;
            br = t;
        }
    }
    // Both lines fold back into the state crosswise, with each new word taking one register from
    // each line. t holds the new h[0], which is built from the old h[1], because h[1] is
    // overwritten first.
    const quint32 t = h[1] + c + dr;
    h[1] = h[2] + d + ar;
    h[2] = h[3] + a + br;
    h[3] = h[0] + b + cr;
    h[0] = t;
}

// Produces one Salsa20 block. The loop runs four times, each time a column pass and then a row
// pass, which gives 8 rounds. The input is then added back word by word and written little-endian
// as 64 key-stream bytes.
void salsaBlock(const quint32 input[16], uchar out[64])
{
    quint32 x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = input[i];
    auto quarter = [&x](int a, int b, int c, int d) {
        x[b] ^= rol(x[a] + x[d], 7);
        x[c] ^= rol(x[b] + x[a], 9);
        x[d] ^= rol(x[c] + x[b], 13);
        x[a] ^= rol(x[d] + x[c], 18);
    };
    for (int i = 0; i < 8; i += 2) {
        quarter(0, 4, 8, 12);
        quarter(5, 9, 13, 1);
        quarter(10, 14, 2, 6);
        quarter(15, 3, 7, 11);
        quarter(0, 1, 2, 3);
        quarter(5, 6, 7, 4);
        quarter(10, 11, 8, 9);
        quarter(15, 12, 13, 14);
    }
    for (int i = 0; i < 16; ++i)
        qToLittleEndian<quint32>(x[i] + input[i], out + 4 * i);
}

} // namespace

QByteArray Ripemd128(const QByteArray& data)
{
    // Padding appends 0x80, then zeros until the size is 56 mod 64, then the bit length as 8
    // little-endian bytes. For example, 3 bytes fit in one 64-byte block, while 56 bytes grow to
    // 57, pad to 120 and end at 128, which is two blocks.
    std::array<quint32, 4> h = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    QByteArray message = data;
    message.append(char(0x80));
    while (message.size() % 64 != 56)
        message.append('\0');
    uchar length[8];
    qToLittleEndian<quint64>(quint64(data.size()) * 8, length);
    message.append(reinterpret_cast<const char*>(length), 8);
    for (qsizetype i = 0; i < message.size(); i += 64)
        compress(h, reinterpret_cast<const uchar*>(message.constData()) + i);
    QByteArray digest(16, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<quint32>(h[i], digest.data() + 4 * i);
    return digest;
}

QByteArray Salsa20x8(const QByteArray& data, const QByteArray& key16)
{
    // key16 must hold exactly 16 bytes. Its four little-endian words are placed twice in the
    // state, in words 1-4 and in words 11-14.
    Q_ASSERT(key16.size() == 16);
    const auto* k = reinterpret_cast<const uchar*>(key16.constData());
    // "expand 16-byte k"; nonce zero; the counter in words 8 and 9.
    quint32 state[16] = {0x61707865, 0, 0,          0, 0, 0x3120646e, 0, 0,
                         0,          0, 0x79622d36, 0, 0, 0,          0, 0x6b206574};
    for (int i = 0; i < 4; ++i) {
        state[1 + i] = qFromLittleEndian<quint32>(k + 4 * i);
        state[11 + i] = state[1 + i];
    }
    QByteArray out = data;
    uchar stream[64];
    quint64 counter = 0;
    // Each 64-byte chunk uses the next counter value, with the low half in word 8 and the high
    // half in word 9. For example, 100 bytes use counter 0 for bytes 0-63 and counter 1 for bytes
    // 64-99, taking only 36 stream bytes.
    for (qsizetype pos = 0; pos < out.size(); pos += 64, ++counter) {
        state[8] = quint32(counter);
        state[9] = quint32(counter >> 32);
        salsaBlock(state, stream);
        const qsizetype n = std::min<qsizetype>(64, out.size() - pos);
        for (qsizetype i = 0; i < n; ++i)
            out[pos + i] = char(uchar(out[pos + i]) ^ stream[i]);
    }
    return out;
}

QByteArray MdictFastDecrypt(const QByteArray& data, const QByteArray& key)
{
    QByteArray out(data.size(), Qt::Uninitialized);
    // previous is the cipher byte just read, not the output, so byte i depends only on input bytes
    // i-1 and i. The position term wraps every 256 bytes, and the key repeats every key.size()
    // bytes.
    uchar previous = 0x36;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar b = uchar(data[i]);
        const uchar swapped = uchar((b >> 4) | (b << 4));
        out[i] = char(swapped ^ previous ^ uchar(i & 0xff) ^ uchar(key[i % key.size()]));
        previous = b;
    }
    return out;
}

QByteArray MdictUuidKey(const QByteArray& uuid)
{
    // The UUID splits at (size + 1) / 2, so an odd length puts the extra byte in the first half: 5
    // bytes give halves of 3 and 2. Each half gets XXH64 with seed 0 in canonical big-endian
    // order, and the two 8-byte results make 16 bytes.
    const qsizetype middle = (uuid.size() + 1) / 2;
    QByteArray key;
    for (const QByteArray& half : {uuid.left(middle), uuid.mid(middle)}) {
        XXH64_canonical_t canonical;
        XXH64_canonicalFromHash(&canonical, XXH64(half.constData(), size_t(half.size()), 0));
        key.append(reinterpret_cast<const char*>(canonical.digest), 8);
    }
    return key;
}

} // namespace mivo
