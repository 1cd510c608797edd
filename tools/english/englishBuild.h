#pragma once

#include "speech.h"

#include <QString>
#include <QStringList>

namespace mivo::english {

struct BuildOptions
{
    QString wordnetDir;    // data.*, index.*, cntlist.rev
    QString wiktionaryDir; // en-vi-enwiktionary.txt
    QString fvdpFile;      // FVDP English→Vietnamese @-text (UTF-8); empty: none
    QString outDir;        // receives the four output files
    QString storeKey;      // pass phrase of the dictionaries and Vocabulary.dat
    QString soundKey;      // pass phrase of mivo_us.snd
    int commonCount = 3000;
    bool phonetics = true; // espeak-ng IPA of the AVA headwords FVDP gives none
    bool sounds = true;    // mivo_us.snd; without it no sound file is written
    SpeechTools tools;
};

struct BuildReport
{
    qint64 avaEntries = 0;
    qint64 anhAnhEntries = 0;
    qint64 idioms = 0;
    qint64 wordFamilies = 0;
    qint64 irregularForms = 0;
    qint64 fvdpEntries = 0;   // entries read from the FVDP file
    qint64 fvdpIdioms = 0;    // distinct idioms of it (idioms table rows and entries)
    qint64 formEntries = 0;   // inflected forms given the entry of their base
    qint64 phraseEntries = 0; // phrases given FVDP's examples that use them
    qint64 commons = 0;
    qint64 clips = 0;
    qint64 soundBytes = 0;
    QStringList timings; // "phase: N ms"
    qint64 totalMs = 0;
};

// Output file names inside outDir.
QString AvaFileName();
QString AnhAnhFileName();
QString VocabularyFileName();
QString SoundFileName();

// Builds AVA.dic, "Anh Anh.dic", Vocabulary.dat and (with sounds) mivo_us.snd
// in outDir, replacing earlier outputs of these names. Throws
// std::runtime_error (StoreError included) on failure.
BuildReport BuildEnglishData(const BuildOptions& options);

} // namespace mivo::english
