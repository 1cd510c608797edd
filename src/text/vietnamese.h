#pragma once

#include <QString>

// Vietnamese folding, the Vietnamese/Japanese letter tests, the normalisation every
// word gets before it is looked up or stored, and the dictionary-to-language table.
namespace mivo {

// Folds lower-case accented Vietnamese letters to plain ones. An upper-case accented
// letter folds (to the lower-case plain letter) only when its lower-case twin also
// occurs in the text; other letters are left alone.
QString FoldDiacritics(const QString& text);

// True when the word holds a Vietnamese marker letter (case-sensitive, "é" alone does
// not count). "Pháp Việt" is never Vietnamese, the two Japanese dictionaries always
// are, and "fiancée" never is. Pass "Auto" for a pure letter test.
bool IsVietnameseText(const QString& word, const QString& dictionaryName);

// The form of a word used for lookups and storage: quotes, edge punctuation, double
// spaces, a final dot, edge apostrophes and digits glued to words are removed;
// Vietnamese text is lower-cased. DigitEnds::Keep leaves digits at the ends
// alone: the text as typed, for headwords such as "B-52" or a scripture reference.
enum class DigitEnds
{
    Strip,
    Keep,
};
QString NormalizeQuery(const QString& text, DigitEnds digits = DigitEnds::Strip);

// NormalizeQuery without any space or apostrophe.
QString CompactKey(const QString& text);

// "en", "ja" or "fr" for a dictionary name; unknown names give "en".
QString LanguageCode(const QString& dictionaryName);

// True when the text occurs in the kanji list file (read once as UTF-8 and kept;
// a missing file counts as empty). An empty text is never Japanese.
bool IsJapaneseText(const QString& text, const QString& kanjiListFile);

// Same, with the kanji list of the classic theme: ProgramFolder() + "themes/classic/jp.chr".
bool IsJapaneseText(const QString& text);

} // namespace mivo
