/*
 * Fills a program folder with the shipped dictionaries, the vocabulary, the sound and extra files,
 * and the catalogue that lists the dictionaries. AssembleProgramFolder first checks every input
 * and every user file it will keep. It then copies or creates the dictionary files and counts
 * their entries, and keeps the history and learned files. The vocabulary it ships carries over the
 * old learned marks, and the other files are copied. The catalogue is written last from the counts
 * list, which runs parallel to plan.dictionaries.
 */
#include "programFolderAssembler.h"

#include "dataBuildError.h"
#include "outputFiles.h"
#include "store/mivoDatabase.h"
#include "store/statement.h"
#include "store/storeError.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo::databuild {
namespace {

// What MarkCommonLearned writes into Vocabulary.commons.learned.
QString learnedMark()
{
    // learnedCommons compares against this value and shipVocabulary writes it back, so both use
    // the same mark.
    return u"rồi"_s;
}

QString withSlash(const QString& dir)
{
    // Lets later code append "dic/" and file names without doubling or missing a slash.
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

void requireFile(const QString& path, bool optional)
{
    // An optional input may be empty; an empty required path fails the isFile test.
    if (path.isEmpty() && optional)
        return;
    if (!QFileInfo(path).isFile())
        throw DataBuildError(u"Missing file "_s + path);
}

void openKeyed(TMivoDatabase& db, const QString& path, const QString& passPhrase)
{
    db.setFileName(path);
    db.setKey(passPhrase);
    db.Open();
}

// A file a user may have written to is kept, so it has to stay usable: one
// that does not open with the key stops the assembly before anything changes.
void requireOpens(const QString& path, const QString& passPhrase)
{
    TMivoDatabase db;
    openKeyed(db, path, passPhrase);
    try {
        // A StoreError from this query is reworded with advice to move the file away. A StoreError
        // thrown by openKeyed itself passes up unchanged.
        db.QueryValue(u"SELECT count(*) FROM sqlite_master"_s);
    } catch (const StoreError& e) {
        throw DataBuildError(path + u" does not open with the store key ("_s + e.message() +
                             u"); move it away to have a new one written"_s);
    }
}

QStringList learnedCommons(const QString& vocabulary, const QString& passPhrase)
{
    QStringList titles;
    // With no old vocabulary there is nothing to carry over.
    if (!QFileInfo(vocabulary).isFile())
        return titles;
    TMivoDatabase db;
    openKeyed(db, vocabulary, passPhrase);
    Statement select = db.Prepare(u"SELECT title FROM commons WHERE learned = ?"_s);
    select.bindText(1, learnedMark());
    while (select.step() == StepResult::Row)
        titles.append(select.columnText(0));
    return titles;
}

// The new Vocabulary.dat with the learned marks of the old one.
void shipVocabulary(const QString& source, const QString& target, const QString& passPhrase)
{
    // The old target is read before it is replaced. With no learned marks, the new file is copied
    // plainly.
    const QStringList learned = learnedCommons(target, passPhrase);
    if (learned.isEmpty()) {
        CopyReplacing(source, target);
        return;
    }
    const QString part = target + u".part"_s;
    RemoveOutput(part);
    if (!QFile::copy(source, part))
        throw DataBuildError(u"Cannot copy "_s + source + u" to "_s + part);
    try {
        TMivoDatabase db;
        openKeyed(db, part, passPhrase);
        db.Exec(u"BEGIN"_s);
        // Marks are matched by title, so a learned title missing from the new vocabulary updates
        // no row and is dropped. One transaction makes all the updates land together.
        for (const QString& title : learned)
            db.Exec(u"UPDATE commons SET learned = ?1 WHERE title = ?2"_s, {learnedMark(), title});
        db.Exec(u"COMMIT"_s);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    MoveReplacing(part, target);
}

void newCatalogue(const QString& mainStore, const QString& passPhrase,
                  const QList<ShippedDictionary>& dictionaries, const QList<qint64>& counts)
{
    // Built beside and renamed into place: a catalogue on disk is complete.
    const QString part = TemporaryPathBeside(mainStore);
    try {
        // The temporary file gets the main-store layout first. Then each plan entry becomes a
        // dicts row whose did and ord are its 1-based position, so plan order becomes catalogue
        // order.
        CreateMainStore(part, passPhrase, u"Auto"_s);
        TMivoDatabase db;
        openKeyed(db, part, passPhrase);
        db.Exec(u"BEGIN"_s);
        for (qsizetype i = 0; i < dictionaries.size(); ++i) {
            Statement insert = db.Prepare(u"INSERT INTO dicts (did, name, built_in, num, visible, "
                                          u"ord) VALUES (?, ?, ?, ?, 1, ?)"_s);
            insert.bindInt(1, int(i + 1));
            insert.bindText(2, dictionaries[i].name);
            insert.bindInt(3, dictionaries[i].builtIn ? 1 : 0);
            // counts[i] is the entry count of dictionaries[i]; the two lists are built in step.
            insert.bindInt64(4, counts[i]);
            insert.bindInt(5, int(i + 1));
            insert.step();
        }
        db.Exec(u"COMMIT"_s);
        db.Close();
        PublishFile(part, mainStore);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

// The user's order, visibility, imported dictionaries and current dictionary
// live in the catalogue too; one transaction refreshes the shipped rows only.
void updateCatalogue(const QString& mainStore, const QString& passPhrase,
                     const QList<ShippedDictionary>& dictionaries, const QList<qint64>& counts)
{
    TMivoDatabase db;
    openKeyed(db, mainStore, passPhrase);
    db.Exec(u"BEGIN"_s);
    for (qsizetype i = 0; i < dictionaries.size(); ++i) {
        // Rows are matched by name. The did, ord and visible of an existing row stay as they are,
        // and rows of dictionaries not in the plan are left alone.
        Statement update = db.Prepare(u"UPDATE dicts SET built_in = ?, num = ? WHERE name = ?"_s);
        update.bindInt(1, dictionaries[i].builtIn ? 1 : 0);
        update.bindInt64(2, counts[i]);
        update.bindText(3, dictionaries[i].name);
        update.step();
        // A change count of zero means no row has this name yet, so the insert places it after the
        // others. Its did and ord are one above the highest, or 1 in an empty table.
        if (db.changes() > 0)
            continue;
        Statement insert =
            db.Prepare(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) VALUES "
                       u"((SELECT IFNULL(MAX(did), 0) + 1 FROM dicts), ?, ?, ?, 1, "
                       u"(SELECT IFNULL(MAX(ord), 0) + 1 FROM dicts))"_s);
        insert.bindText(1, dictionaries[i].name);
        insert.bindInt(2, dictionaries[i].builtIn ? 1 : 0);
        insert.bindInt64(3, counts[i]);
        insert.step();
    }
    db.Exec(u"COMMIT"_s);
}

} // namespace

qint64 CountEntries(const QString& dictionaryFile, const QString& passPhrase)
{
    if (!QFileInfo(dictionaryFile).isFile())
        throw DataBuildError(u"Missing dictionary "_s + dictionaryFile);
    TMivoDatabase db;
    openKeyed(db, dictionaryFile, passPhrase);
    const QString count = db.QueryValue(u"SELECT COUNT(*) FROM nodes"_s);
    db.Close();
    // QueryValue gives text, which is turned back into a number here.
    return count.toLongLong();
}

void AssembleProgramFolder(const ProgramFolderPlan& plan, const QString& passPhrase)
{
    if (plan.programDir.isEmpty())
        throw DataBuildError(u"No program folder given"_s);
    const QString dir = withSlash(plan.programDir);
    const QString dic = dir + u"dic/"_s;
    const QString catalogue = dic + u"mivo.dic"_s;
    const QString history = dic + u"history.dat"_s;
    const QString learned = dic + u"Learned.dat"_s;
    const QString vocabulary = dic + u"Vocabulary.dat"_s;

    // Check every input and every file to keep before anything is written.
    for (const ShippedDictionary& d : plan.dictionaries) {
        // "mivo" is refused because that dictionary would be named mivo.dic, the catalogue's own
        // file. "Auto" is refused because it is the name CreateMainStore is given.
        if (d.name.isEmpty() || d.name.contains(u'/') || d.name.contains(u'"') ||
            d.name == u"mivo"_s || d.name == u"Auto"_s)
            throw DataBuildError(u"Not a dictionary name: \""_s + d.name + u'"');
        requireFile(d.source, true);
    }
    if (plan.vocabulary.isEmpty())
        throw DataBuildError(u"No Vocabulary.dat given"_s);
    requireFile(plan.vocabulary, false);
    requireFile(plan.sound, true);
    for (const auto& file : plan.files)
        requireFile(file.second, false);
    // Files a user may have changed are kept across assemblies, personal dictionaries included.
    // Each one that exists must open with the key before anything is written.
    QStringList kept{catalogue, history, learned, vocabulary};
    for (const ShippedDictionary& d : plan.dictionaries) {
        if (d.source.isEmpty())
            kept.append(dic + d.name + u".dic"_s);
    }
    for (const QString& file : kept) {
        if (QFileInfo::exists(file))
            requireOpens(file, passPhrase);
    }

    if (!QDir().mkpath(dic))
        throw DataBuildError(u"Cannot create folder "_s + dic);

    QList<qint64> counts;
    for (const ShippedDictionary& d : plan.dictionaries) {
        const QString target = dic + d.name + u".dic"_s;
        // A shipped dictionary is always replaced by its source. A personal one is created empty
        // only when it is missing, so its entries survive.
        if (!d.source.isEmpty())
            CopyReplacing(d.source, target);
        else if (!QFileInfo::exists(target))
            CreateEmptyDictionary(target, passPhrase);
        counts.append(CountEntries(target, passPhrase));
    }

    if (!QFileInfo::exists(history))
        CreateHistoryFile(history, passPhrase);
    if (!QFileInfo::exists(learned))
        CreateLearnedFile(learned, passPhrase);
    shipVocabulary(plan.vocabulary, vocabulary, passPhrase);
    if (!plan.sound.isEmpty())
        CopyReplacing(plan.sound, dir + QFileInfo(plan.sound).fileName());

    // TARGET is relative to the program folder and may name a subfolder, which CopyReplacing
    // creates.
    for (const auto& [target, source] : plan.files)
        CopyReplacing(source, dir + target);

    // Last, so a catalogue on disk always describes files that are all there.
    if (QFileInfo::exists(catalogue))
        updateCatalogue(catalogue, passPhrase, plan.dictionaries, counts);
    else
        newCatalogue(catalogue, passPhrase, plan.dictionaries, counts);
}

} // namespace mivo::databuild
