// mivo-build-english: builds the shipped English data (AVA, Anh Anh,
// Vocabulary.dat, mivo_us.snd) from WordNet 3.0 and the Wiktionary
// English-Vietnamese glosses. See README.md for the command line.

#include "englishBuild.h"

#include "config/programFolder.h"
#include "config/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;
using namespace mivo;

namespace {

void print(const QString& text)
{
    // The text is converted to the local 8-bit encoding for the console and then ended with a
    // newline.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"mivo-build-english"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Builds AVA.dic, \"Anh Anh.dic\", Vocabulary.dat and mivo_us.snd."_s);
    parser.addHelpOption();
    // The default folder applies when --wordnet is not given.
    const QCommandLineOption wordnet(u"wordnet"_s, u"WordNet 3.0 database folder."_s, u"dir"_s,
                                     u"/usr/share/wordnet"_s);
    const QCommandLineOption wiktionary(u"wiktionary"_s,
                                        u"Folder holding en-vi-enwiktionary.txt."_s, u"dir"_s);
    const QCommandLineOption fvdp(
        u"fvdp"_s, u"FVDP English-Vietnamese @-text (UTF-8, uncompressed)."_s, u"file"_s);
    const QCommandLineOption out(u"out"_s, u"Output folder."_s, u"dir"_s);
    const QCommandLineOption programFolder(
        u"program-folder"_s, u"Folder whose Mivo.ini gives the pass phrases (default: built-in)."_s,
        u"dir"_s);
    const QCommandLineOption jobs(u"jobs"_s, u"Speech processes run at once."_s, u"n"_s);
    // The default "3000" is text and is parsed below like a given value.
    const QCommandLineOption common(u"common"_s, u"Core vocabulary size (default 3000)."_s, u"n"_s,
                                    u"3000"_s);
    const QCommandLineOption noSounds(u"no-sounds"_s, u"Write no mivo_us.snd."_s);
    parser.addOptions({wordnet, wiktionary, fvdp, out, programFolder, jobs, common, noSounds});
    parser.process(app);

    // Missing required options exit with 2, the same code used for bad numbers below; a failed
    // build exits with 1.
    if (!parser.isSet(wiktionary) || !parser.isSet(out)) {
        std::fputs("mivo-build-english: --wiktionary and --out are required\n", stderr);
        return 2;
    }
    english::BuildOptions options;
    options.wordnetDir = parser.value(wordnet);
    options.wiktionaryDir = parser.value(wiktionary);
    options.outDir = parser.value(out);
    options.fvdpFile = parser.value(fvdp);
    // Without --program-folder no Mivo.ini is read: the built-in pass phrases.
    SetProgramFolder(parser.isSet(programFolder) ? parser.value(programFolder)
                                                 : options.outDir + u"/.no-settings/"_s);
    // Both keys are read only after SetProgramFolder, so they follow the folder chosen above.
    options.storeKey = settings::StoreKey();
    options.soundKey = settings::SoundKey();
    options.sounds = !parser.isSet(noSounds);
    bool ok = false;
    // Zero passes; only text that is not a number, or a negative number, stops the run.
    options.commonCount = parser.value(common).toInt(&ok);
    if (!ok || options.commonCount < 0) {
        std::fputs("mivo-build-english: --common needs a number\n", stderr);
        return 2;
    }
    // The default is two processes per hardware thread and never fewer than 2: 4 threads give 8
    // jobs, and 1 thread gives 2.
    options.tools.jobs = std::max(2, QThread::idealThreadCount() * 2);
    if (parser.isSet(jobs)) {
        // An explicit --jobs replaces the default and may be as low as 1.
        options.tools.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || options.tools.jobs < 1) {
            std::fputs("mivo-build-english: --jobs needs a positive number\n", stderr);
            return 2;
        }
    }

    // Any std::exception from the build, such as an unreadable input or a program that cannot
    // start, ends with its message on stderr and exit code 1.
    try {
        const english::BuildReport r = english::BuildEnglishData(options);
        print(
            u"AVA: %1 entries, %2 idioms, %3 word families, %4 irregular forms"_s.arg(r.avaEntries)
                .arg(r.idioms)
                .arg(r.wordFamilies)
                .arg(r.irregularForms));
        // The FVDP line is printed only when --fvdp was given, and the sound line only when sounds
        // were made.
        if (!options.fvdpFile.isEmpty())
            print(u"FVDP: %1 entries, %2 idioms; %3 inflected forms with their base's entry, "
                  u"%4 phrases with FVDP's examples"_s.arg(r.fvdpEntries)
                      .arg(r.fvdpIdioms)
                      .arg(r.formEntries)
                      .arg(r.phraseEntries));
        print(u"Anh Anh: %1 entries"_s.arg(r.anhAnhEntries));
        print(u"Vocabulary: %1 common words"_s.arg(r.commons));
        if (options.sounds)
            print(u"mivo_us.snd: %1 clips, %2 bytes"_s.arg(r.clips).arg(r.soundBytes));
        // Each timing line is indented by two blanks under the counts.
        for (const QString& t : r.timings)
            print(u"  "_s + t);
        print(u"total: %1 ms"_s.arg(r.totalMs));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mivo-build-english: %s\n", e.what());
        return 1;
    }
    return 0;
}
