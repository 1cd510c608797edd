/*
 * Builds the English output files in one run. It reads WordNet, Wiktionary and the optional FVDP
 * file, then derives AVA entries, idioms, word families, irregular forms and extra form, phrase
 * and number entries. Optionally it fills in IPA and sound clips for the most frequent entries.
 * All old outputs are removed before any is written, and the Anh Anh dictionary, built from
 * WordNet alone, is written last. A PhaseClock appends one timing line to the report after each
 * phase.
 */
#include "englishBuild.h"

#include "avaEntries.h"
#include "englishData.h"
#include "fvdpEntries.h"
#include "ipa.h"
#include "wiktionary.h"
#include "wordNet.h"
#include "wordRelations.h"

#include "store/dictionaryWriter.h"
#include "store/mivoDatabase.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace mivo::english {

namespace {

// Both timers start at construction. Each done() records the time since the previous done() (or
// since construction) through restart and refreshes totalMs, so phases must be reported in the
// order they run.
class PhaseClock
{
public:
    explicit PhaseClock(BuildReport& report) : m_report(report)
    {
        m_total.start();
        m_phase.start();
    }
    void done(const QString& phase)
    {
        m_report.timings.append(phase + u": "_s + QString::number(m_phase.restart()) + u" ms"_s);
        m_report.totalMs = m_total.elapsed();
    }

private:
    // Held by reference, so the clock must not outlive the report; in BuildEnglishData the report
    // is declared first.
    BuildReport& m_report;
    QElapsedTimer m_total;
    QElapsedTimer m_phase;
};

QString folder(const QString& dir)
{
    // Example: "out" becomes "out/" and "out/" stays as it is, so appending a file name always
    // gives a path inside the folder.
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

void removeOutput(const QString& path)
{
    // A missing file is not an error. An existing one that cannot be deleted stops the build, and
    // because all four paths are cleared before the first writer runs, nothing new has been
    // written by then.
    if (QFile::exists(path) && !QFile::remove(path))
        throw std::runtime_error("cannot replace " + path.toStdString());
}

// One dictionary with all four tables enabled. Entries go in first, then idioms, word families and
// irregular forms, and finish() runs after the last row.
void writeAva(const QString& path, const QString& key, const QList<TNodeRec>& entries,
              const QList<IdiomRow>& idioms, const QList<FamilyRow>& families,
              const QList<IrregularFormRow>& irregular)
{
    DictionaryWriter::Options options;
    options.tables = DictionaryWriter::Kodau | DictionaryWriter::Idioms |
                     DictionaryWriter::WordFamilies | DictionaryWriter::IrregularForms;
    DictionaryWriter w(path, key, options);
    for (const TNodeRec& e : entries)
        w.addEntry(e);
    for (const IdiomRow& i : idioms)
        w.addIdiom(i.title, i.body);
    for (const FamilyRow& f : families)
        w.addWordFamily(f.link_id, f.n, f.adj, f.v, f.adv);
    for (const IrregularFormRow& r : irregular)
        w.addIrregularForm(r.form, r.base);
    w.finish();
}

// Each WordNet lemma becomes one entry, numbered from 1 in lemmas() order. The returned count is
// read from the writer before finish().
qint64 writeAnhAnh(const QString& path, const QString& key, const WordNet& wn)
{
    DictionaryWriter::Options options;
    options.tables = DictionaryWriter::NoTables;
    DictionaryWriter w(path, key, options);
    qint32 nid = 0;
    for (const QString& lemma : wn.lemmas()) {
        TNodeRec rec;
        rec.nid = ++nid;
        rec.title = DisplayWord(wn.writtenForm(lemma));
        rec.body = AnhAnhBody(wn, lemma);
        w.addEntry(rec);
    }
    const qint64 count = w.entryCount();
    w.finish();
    return count;
}

// Vocabulary.dat with the common words, learned left empty.
void writeVocabulary(const QString& path, const QString& key, const QStringList& words)
{
    // The store is filled under a temporary name beside the target and published only after COMMIT
    // and Close. Any exception removes the temporary and is rethrown, so a failed run publishes
    // nothing at path.
    const QString temporary = TemporaryPathBeside(path);
    CreateVocabularyFile(temporary, key);
    try {
        TMivoDatabase db;
        db.setFileName(temporary);
        db.setKey(key);
        db.Open();
        // One transaction covers all inserts, and the single prepared statement is reset and
        // rebound for each word.
        db.Exec(u"BEGIN"_s);
        Statement insert = db.Prepare(u"INSERT INTO commons (title, learned) VALUES (?, '')"_s);
        for (const QString& word : words) {
            insert.reset();
            insert.bindText(1, word);
            insert.step();
        }
        // Assigning an empty Statement drops the prepared one before COMMIT and Close run.
        insert = Statement();
        db.Exec(u"COMMIT"_s);
        db.Close();
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    PublishFile(temporary, path);
}

} // namespace

QString AvaFileName()
{
    return u"AVA.dic"_s;
}

QString AnhAnhFileName()
{
    return u"Anh Anh.dic"_s;
}

QString VocabularyFileName()
{
    return u"Vocabulary.dat"_s;
}

QString SoundFileName()
{
    return u"mivo_us.snd"_s;
}

BuildReport BuildEnglishData(const BuildOptions& options)
{
    BuildReport report;
    PhaseClock clock(report);
    const QString out = folder(options.outDir);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out))
        throw std::runtime_error("cannot create " + out.toStdString());

    WordNet wn;
    wn.load(options.wordnetDir);
    WordFamilies families;
    families.build(wn);
    const QList<WiktionaryEntry> wiktionary =
        ReadWiktionary(folder(options.wiktionaryDir) + u"en-vi-enwiktionary.txt"_s);
    // Without fvdpFile, the FVDP list, its idioms and every entry derived from them are empty.
    const QList<FvdpEntry> fvdp =
        options.fvdpFile.isEmpty() ? QList<FvdpEntry>() : ReadFvdp(options.fvdpFile);
    const QList<FvdpIdiomEntry> fvdpIdioms = CollectFvdpIdioms(fvdp);
    clock.done(u"read WordNet, Wiktionary and FVDP"_s);

    QList<FamilyRow> familyRows;
    QList<TNodeRec> ava = MakeAvaEntries(fvdp, wiktionary, fvdpIdioms, wn, families, familyRows);
    // Only single-word titles, lower-cased, because MakeIdioms compares them with the single
    // tokens of a collocation.
    QSet<QString> headwords;
    for (const TNodeRec& e : std::as_const(ava)) {
        if (!e.title.contains(u' '))
            headwords.insert(e.title.toLower());
    }
    QList<IdiomRow> idioms = MakeIdioms(wn, headwords);
    QSet<QString> idiomTitles;
    for (const IdiomRow& i : std::as_const(idioms))
        idiomTitles.insert(i.title.toLower());
    // Under the headword a learner types, so that the link finds its entry.
    for (const FvdpIdiomEntry& i : fvdpIdioms) {
        // Titles are compared in lower case, so an idiom WordNet already supplied keeps WordNet's
        // row and the FVDP copy is skipped.
        if (!idiomTitles.contains(i.title.toLower()))
            idioms.append({i.title, FvdpIdiomBody(i)});
    }
    const QList<IrregularFormRow> irregular = MakeIrregularForms(wn, ava);
    // The predicate tells MakeFormEntries whether a form is itself a WordNet lemma.
    const QList<TNodeRec> formEntries = MakeFormEntries(
        irregular, ava, [&wn](const QString& form) { return wn.hasLemma(LemmaKey(form)); });
    QStringList collocations;
    for (const QString& lemma : wn.lemmas()) {
        // Lemmas containing '_' are WordNet collocations; they are passed on in display form.
        if (lemma.contains(u'_'))
            collocations.append(DisplayWord(wn.writtenForm(lemma)));
    }
    const QList<TNodeRec> phraseEntries = MakePhraseEntries(fvdp, collocations, ava);
    QStringList numbers;
    for (const QString& lemma : wn.lemmas()) {
        if (!NumberWords(lemma).isEmpty())
            numbers.append(lemma);
    }
    const QList<TNodeRec> numberEntries = MakeNumberEntries(numbers, ava);
    // Only when extra entries exist are they appended and the whole list re-sorted and renumbered.
    // Otherwise ava keeps the order and numbers from MakeAvaEntries. All later index-based steps
    // use this final order.
    if (!formEntries.isEmpty() || !phraseEntries.isEmpty() || !numberEntries.isEmpty()) {
        ava.append(formEntries);
        ava.append(phraseEntries);
        ava.append(numberEntries);
        SortAndNumber(ava);
    }
    clock.done(u"AVA entries, idioms, word families and irregular forms"_s);

    if (options.phonetics) {
        QStringList titles;
        QList<qsizetype> positions;
        // Only entries without a phonetic are sent. positions keeps the index of each one, so the
        // i-th transcription returns to its entry. This needs IpaTranscriptions to give at least
        // one result per title, in the same order.
        for (qsizetype i = 0; i < ava.size(); ++i) {
            if (ava.at(i).phonetic.isEmpty()) {
                titles.append(ava.at(i).title);
                positions.append(i);
            }
        }
        const QStringList ipa = IpaTranscriptions(titles, options.tools);
        for (qsizetype i = 0; i < positions.size(); ++i)
            ava[positions.at(i)].phonetic = DictionaryIpa(ipa.at(i));
        clock.done(u"phonetics (espeak-ng)"_s);
    }

    // The core vocabulary lists headwords, not their inflected forms.
    QSet<QString> formTitles;
    for (const TNodeRec& e : formEntries)
        formTitles.insert(e.title);
    for (const TNodeRec& e : numberEntries)
        formTitles.insert(e.title);
    // Must run after the final sort, because it returns indexes into ava. Inflected-form and
    // number entries are left out by title.
    const QList<qsizetype> common = MostFrequent(ava, wn, options.commonCount, formTitles);
    QStringList commonWords;
    QList<ClipRequest> requests;
    for (qsizetype i : common) {
        // Each common entry gets the core vocabulary category, and its nid and title become a
        // sound request.
        ava[i].dict = CoreVocabularyCategory();
        commonWords.append(ava.at(i).title);
        requests.append({ava.at(i).nid, ava.at(i).title});
    }

    QHash<qint32, QByteArray> clips;
    if (options.sounds) {
        clips = MakeSoundClips(requests, options.tools);
        // has_sound is set only for entries whose nid received a clip; requests that produced no
        // clip leave their entry unchanged.
        for (TNodeRec& e : ava) {
            if (clips.contains(e.nid))
                e.has_sound = 1;
        }
        clock.done(u"sound clips (espeak-ng + lame)"_s);
    }

    const QString avaPath = out + AvaFileName();
    const QString anhAnhPath = out + AnhAnhFileName();
    const QString vocabularyPath = out + VocabularyFileName();
    const QString soundPath = out + SoundFileName();
    // The sound path is cleared even when sounds are off, so a mivo_us.snd from an earlier run
    // does not survive a build without sounds.
    for (const QString& path : {avaPath, anhAnhPath, vocabularyPath, soundPath})
        removeOutput(path);

    writeAva(avaPath, options.storeKey, ava, idioms, familyRows, irregular);
    writeVocabulary(vocabularyPath, options.storeKey, commonWords);
    if (options.sounds)
        WriteSoundStore(soundPath, options.soundKey, clips);
    clock.done(u"write AVA, Vocabulary and sound files"_s);

    // Written after the other files and depends only on WordNet.
    report.anhAnhEntries = writeAnhAnh(anhAnhPath, options.storeKey, wn);
    clock.done(u"Anh Anh"_s);

    report.avaEntries = ava.size();
    report.fvdpEntries = fvdp.size();
    report.fvdpIdioms = fvdpIdioms.size();
    report.formEntries = formEntries.size();
    report.phraseEntries = phraseEntries.size();
    report.idioms = idioms.size();
    report.wordFamilies = familyRows.size();
    report.irregularForms = irregular.size();
    report.commons = commonWords.size();
    report.clips = clips.size();
    // With sounds off, clips stays empty, so both clips and soundBytes report 0.
    for (const QByteArray& clip : std::as_const(clips))
        report.soundBytes += clip.size();
    return report;
}

} // namespace mivo::english
