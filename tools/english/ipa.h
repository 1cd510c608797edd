#pragma once

#include <QString>

namespace mivo::english {

// AVA shows one transcription per headword in today's IPA (British, as FVDP
// and learners' dictionaries write it): stress marks ˈ ˌ before the stressed
// syllable, length marks ː, no brackets or slashes.

// FVDP's transcription in today's symbols: the first variant only (before
// ", " or "(Mỹ)"), ɳ→ŋ, ʤ and dʤ→dʒ, ʧ and tʧ→tʃ, ə:→ɜː, i:→iː, u:→uː, ɔ:→ɔː, ɑ:/a:→ɑː,
// short i→ɪ, short u→ʊ, ou→əʊ, g→ɡ, ' and , (stress)→ˈ ˌ, the mangled nasal
// vowel "Ỵ"→ɑ̃. Empty when the text is no transcription (an English spelling
// such as "acre" slipped into the phonetic field).
QString ModernFvdpPhonetic(const QString& fvdp);

// espeak-ng's IPA with the stress marks moved from the vowel to the start of
// the syllable (the longest English onset before the vowel: "bjˈuːtɪfəl" →
// "ˈbjuːtɪfəl", "ɛkstɹˈiːm" → "ɛkˈstriːm"), ɹ written r and ɐ written ə as
// dictionaries do.
QString DictionaryIpa(const QString& espeak);

} // namespace mivo::english
