#pragma once

#include <QString>
#include <QStringList>

namespace mivo::bench {

// A generated program folder for the lookup benchmarks: kDictionaries keyed
// dictionaries ("AVA" first) holding kEntries entries in all, bodies of 0.3 to
// 3 KB in the result-page markup, pristine user files and a catalogue. Built
// once into dir and reused while its stamp matches the generator's version.
struct BenchData
{
    QString programFolder;
    QStringList dictionaries; // catalogue order
    QString lastOnlyWord;     // exists only in the last dictionary
    QString commonWord;       // in many bodies
    QString rareWord;         // in one body
    QString prefix;           // starts many titles
    QString inflected;        // plural whose singular is an AVA headword
};

inline constexpr int kEntries = 150000;

BenchData EnsureBenchData(const QString& dir);

} // namespace mivo::bench
