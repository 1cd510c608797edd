#pragma once

namespace mivo {

// Makes the SQLCipher 3 settings (1024-byte pages, PBKDF2-HMAC-SHA1 with 64000
// rounds, HMAC-SHA1) the default of every connection and attached file of this
// process, once. Every keyed file Mivo has written uses them; the library's own
// defaults would neither read those files nor write files older builds read.
// SQLCipher's own log, which would go to standard error in English, is off.
// Call before opening or creating a keyed file.
void UseStoreCipherDefaults();

} // namespace mivo
