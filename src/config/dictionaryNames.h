#pragma once

#include <QString>

// The names of the dictionaries the program itself knows by name. A page,
// a setting and the catalogue all spell them this way.
namespace mivo {

// The choice that asks every visible dictionary in order.
inline const QString kAuto = QStringLiteral("Auto");
// The English-Vietnamese-English dictionary: what "Auto" stands for where one
// dictionary must be named (learned marks, the core-word list, a drill word).
inline const QString kAva = QStringLiteral("AVA");
// The user's own dictionary.
inline const QString kPersonal = QStringLiteral("Cá nhân");
inline const QString kKaraoke = QStringLiteral("karaoke");
inline const QString kGrammarDictionary = QStringLiteral("grammar");

// The dictionary a word shown under selection is learned in, stored and
// drilled with: AVA for "Auto", else the selection itself.
inline QString LearnedDictionaryFor(const QString& selection)
{
    return selection == kAuto ? kAva : selection;
}

} // namespace mivo
