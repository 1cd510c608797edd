#pragma once

#include <QByteArray>

namespace mivo {

// The ciphers MDict files use. OpenSSL has neither RIPEMD-128 nor Salsa20, so
// they are written here; the tests check them against published vectors.

// RIPEMD-128 digest (16 bytes) of data.
QByteArray Ripemd128(const QByteArray& data);

// data XORed with the Salsa20/8 key stream of a 16-byte key and a zero nonce
// (encrypting and decrypting are the same operation).
QByteArray Salsa20x8(const QByteArray& data, const QByteArray& key16);

// MDict's own byte cipher ("fast" decryption): each byte has its nibbles
// swapped and is XORed with the previous cipher byte (0x36 before the
// first), its position and the key.
QByteArray MdictFastDecrypt(const QByteArray& data, const QByteArray& key);

// The 16-byte block key of an MDict 3.0 file: XXH64 of each half of its UUID
// attribute, big-endian, one after the other.
QByteArray MdictUuidKey(const QByteArray& uuid);

} // namespace mivo
