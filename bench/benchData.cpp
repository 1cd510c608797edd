/*
 * Builds or reuses a generated program folder for the lookup benchmarks. EnsureBenchData first
 * fills in fixed names and selects the folder, then returns early if bench.stamp holds exactly
 * kStamp. Otherwise it wipes the folder, creates fresh user files and writes kDictionaries keyed
 * dictionaries of pseudo-words. It then registers each dictionary in the catalogue in mivo.dic
 * with its entry count, saves the order and writes the stamp. makeWord and makeBody draw from one
 * seeded generator in a fixed order, so each rebuild yields the same data set.
 */
#include "benchData.h"

#include "config/programFolder.h"
#include "config/settings.h"
#include "format/bodyWriter.h"
#include "store/catalogue.h"
#include "store/dictionaryWriter.h"
#include "store/maintenance.h"
#include "store/nodesDatabase.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace mivo::bench {

namespace {

// Only an exact match of the stamp file's contents skips generation, so changing this text forces
// the next run to rebuild.
const QString kStamp = u"mivo-bench-data v3"_s;

// With the personal dictionary: the most dictionaries this SQLCipher build
// attaches beside the two user files.
constexpr int kDictionaries = 7;

// Pronounceable pseudo-words: the same seed gives the same data set.
QString makeWord(QRandomGenerator& rng)
{
    static const QStringList onsets{u"b"_s,  u"c"_s,  u"d"_s,  u"f"_s,  u"g"_s,  u"h"_s,
                                    u"l"_s,  u"m"_s,  u"n"_s,  u"p"_s,  u"r"_s,  u"s"_s,
                                    u"t"_s,  u"v"_s,  u"st"_s, u"tr"_s, u"pl"_s, u"gr"_s,
                                    u"ch"_s, u"sh"_s, u"br"_s, u"cl"_s, u"w"_s,  u"k"_s};
    static const QStringList vowels{u"a"_s,  u"e"_s,  u"i"_s,  u"o"_s,  u"u"_s,
                                    u"ea"_s, u"ou"_s, u"ai"_s, u"io"_s, u"y"_s};
    static const QStringList codas{u""_s,   u"n"_s, u"r"_s,  u"t"_s,  u"s"_s,
                                   u"ng"_s, u"l"_s, u"ck"_s, u"nd"_s, u"m"_s};
    QString w;
    // Each word has one to three syllables, each made of onset, vowel and coda, e.g. "st" + "a" +
    // "ng" gives "stang". Repeats are likely, so the caller rejects duplicate titles.
    const int syllables = 1 + int(rng.bounded(3));
    for (int i = 0; i < syllables; ++i) {
        w += onsets.at(rng.bounded(int(onsets.size())));
        w += vowels.at(rng.bounded(int(vowels.size())));
        w += codas.at(rng.bounded(int(codas.size())));
    }
    return w;
}

QString makeBody(QRandomGenerator& rng, const QStringList& vocabulary, int targetBytes)
{
    static const QStringList pos{u"danh từ"_s, u"động từ"_s, u"tính từ"_s, u"phó từ"_s};
    // Picks count vocabulary words at random, repeats allowed, and joins them with spaces.
    const auto words = [&](int count) {
        QStringList picked;
        for (int k = 0; k < count; ++k)
            picked.append(vocabulary.at(rng.bounded(int(vocabulary.size()))));
        return picked.join(u' ');
    };
    QList<BodyGroup> groups;
    QString body;
    // Adds whole groups and rewrites the full body after each one until it reaches the target.
    // size() counts UTF-16 units, so the target is measured in characters.
    while (body.size() < targetBytes) {
        BodyGroup& group = groups.emplace_back();
        // Labels cycle through the four parts of speech: groups 1 and 5 both get "danh từ".
        group.label = pos.at((groups.size() - 1) % 4);
        const int meanings = 1 + int(rng.bounded(4));
        for (int m = 0; m < meanings; ++m) {
            const QString text = words(6);
            // Each meaning holds six random words, an empty second field and one example: eight
            // words with a fixed translation.
            group.meanings.append(
                {text, QString(), {{words(8), u"một câu ví dụ được dịch sang tiếng Việt"_s}}});
        }
        body = WriteBody(groups);
    }
    return body;
}

} // namespace

BenchData EnsureBenchData(const QString& dir)
{
    BenchData data;
    data.programFolder = QDir(dir).absolutePath() + u'/';
    for (int i = 0; i < kDictionaries; ++i)
        data.dictionaries.append(i == 0 ? u"AVA"_s : u"Bench %1"_s.arg(i));
    data.lastOnlyWord = u"zzlastonly"_s;
    data.rareWord = u"qqrareword"_s;
    data.commonWord = u"the"_s;
    data.prefix = u"st"_s;
    data.inflected = u"stations"_s;
    // Selected before the stamp check, so both the reuse path and the rebuild path leave this
    // folder active.
    SetProgramFolder(data.programFolder);

    QFile stamp(data.programFolder + u"bench.stamp"_s);
    if (stamp.open(QIODevice::ReadOnly) && QString::fromUtf8(stamp.readAll()) == kStamp)
        return data;
    stamp.close();

    QTextStream err(stderr);
    err << "Generating " << kEntries << " entries in " << kDictionaries << " dictionaries into "
        << data.programFolder << " ..." << Qt::endl;
    QElapsedTimer timer;
    timer.start();
    // Removing the whole folder keeps files from an older data set out of the new one.
    QDir(data.programFolder).removeRecursively();
    QDir().mkpath(data.programFolder);
    const QString key = settings::StoreKey();
    CreateProgramFolder(data.programFolder, key);

    QRandomGenerator rng(20261213);
    // Seeding the vocabulary with commonWord lets it appear across many bodies.
    QStringList vocabulary{data.commonWord};
    for (int i = 0; i < 3000; ++i)
        vocabulary.append(makeWord(rng));

    // Integer division: 150000 / 7 = 21428 per dictionary, 149,996 entries in all.
    const int perDictionary = kEntries / kDictionaries;
    for (int d = 0; d < kDictionaries; ++d) {
        const QString path = data.programFolder + u"dic/"_s + data.dictionaries.at(d) + u".dic"_s;
        DictionaryWriter writer(path, key);
        QSet<QString> titles;
        // "station" exists only in AVA, so the base form of "stations" resolves to an AVA
        // headword.
        if (d == 0) {
            TNodeRec station;
            station.title = u"station"_s;
            station.body = MeaningParagraph(u"nhà ga"_s);
            writer.addEntry(station);
            titles.insert(station.title);
        }
        // lastOnlyWord goes into the last dictionary; the filler loop rejects it in every
        // dictionary, so no other one holds it.
        if (d == kDictionaries - 1) {
            TNodeRec last;
            last.title = data.lastOnlyWord;
            last.body = MeaningParagraph(u"chỉ có ở từ điển cuối"_s);
            writer.addEntry(last);
            titles.insert(last.title);
        }
        // With 7 dictionaries this is index 3, the only dictionary whose body contains rareWord.
        if (d == kDictionaries / 2) {
            TNodeRec rare;
            rare.title = u"rarity"_s;
            rare.body = MeaningParagraph(u"hiếm: "_s + data.rareWord);
            writer.addEntry(rare);
            titles.insert(rare.title);
        }
        // titles already counts the special entries, so each dictionary ends with exactly
        // perDictionary titles.
        while (titles.size() < perDictionary) {
            TNodeRec e;
            e.title = makeWord(rng);
            if (titles.contains(e.title) || e.title == data.lastOnlyWord)
                continue;
            titles.insert(e.title);
            // Mostly short entries, a few long ones: 0.3 to 3 KB.
            const double u = rng.generateDouble();
            e.body = makeBody(rng, vocabulary, 300 + int(2700 * u * u));
            e.phonetic = e.title;
            writer.addEntry(e);
        }
        writer.finish();
    }

    TNodesDatabase nodes;
    nodes.setFileName(data.programFolder + u"dic/mivo.dic"_s);
    nodes.setKey(key);
    nodes.Open();
    for (int d = 0; d < kDictionaries; ++d) {
        TDictRec rec;
        // MaxDid is read again before each insert, so the dictionaries take ids in the order they
        // are added.
        rec.did = qint16(MaxDid(nodes) + 1);
        rec.name = data.dictionaries.at(d);
        rec.visible = true;
        AddCatalogueEntry(nodes, rec);
        // Records the same count the writer loop produced for each dictionary.
        SetEntryCount(nodes, rec.name, perDictionary);
    }
    // The personal dictionary goes after the generated ones.
    SaveOrder(nodes, data.dictionaries + QStringList{u"Cá nhân"_s});
    nodes.Close();

    // The stamp is written last, after generation, so a build interrupted earlier is redone on the
    // next run.
    if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        stamp.write(kStamp.toUtf8());
    err << "Generated in " << timer.elapsed() / 1000.0 << " s" << Qt::endl;
    return data;
}

} // namespace mivo::bench
