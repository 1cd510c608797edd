#pragma once

#include <QString>

namespace mivo {

// The Vietnamese part-of-speech labels of the entry bodies ("danh từ",
// "động từ", ...): the one list the data build and the importers use.

// The Vietnamese label of one English name or tag ("noun", "n", "Verb",
// "adj", "adjective", "prop", ...); empty when the name is not known.
QString VietnameseWordClass(const QString& englishName);

// A group heading with its English names turned Vietnamese, the rest kept as
// written: "noun" → "danh từ", "verb & adj" → "động từ & tính từ",
// "* verb, noun sieve" keeps "sieve"; a heading already in Vietnamese is left
// as it is.
QString VietnamesePartOfSpeech(const QString& heading);

} // namespace mivo
