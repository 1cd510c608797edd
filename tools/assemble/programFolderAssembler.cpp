#include "programFolderAssembler.h"

#include "dataBuildError.h"
#include "outputFiles.h"
#include "store/mivoDatabase.h"
#include "store/statement.h"
#include "store/storeFiles.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo::databuild {
namespace {

QString withSlash(const QString& dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

void writeCatalogue(const QString& mainStore, const QString& passPhrase,
                    const QList<ShippedDictionary>& dictionaries, const QList<qint64>& counts)
{
    CreateMainStore(mainStore, passPhrase, u"Auto"_s);
    TMivoDatabase db;
    db.setFileName(mainStore);
    db.setKey(passPhrase);
    db.Open();
    db.Exec(u"BEGIN"_s);
    for (qsizetype i = 0; i < dictionaries.size(); ++i) {
        Statement insert = db.Prepare(
            u"INSERT INTO dicts (did, name, built_in, num, visible, ord) VALUES (?, ?, ?, ?, 1, ?)"_s);
        insert.bindInt(1, int(i + 1));
        insert.bindText(2, dictionaries[i].name);
        insert.bindInt(3, dictionaries[i].builtIn ? 1 : 0);
        insert.bindInt64(4, counts[i]);
        insert.bindInt(5, int(i + 1));
        insert.step();
    }
    db.Exec(u"COMMIT"_s);
    db.Close();
}

void requireFile(const QString& path, bool optional)
{
    if (path.isEmpty() && optional)
        return;
    if (!QFileInfo(path).isFile())
        throw DataBuildError(u"Missing file "_s + path);
}

} // namespace

qint64 CountEntries(const QString& dictionaryFile, const QString& passPhrase)
{
    if (!QFileInfo(dictionaryFile).isFile())
        throw DataBuildError(u"Missing dictionary "_s + dictionaryFile);
    TMivoDatabase db;
    db.setFileName(dictionaryFile);
    db.setKey(passPhrase);
    db.Open();
    const QString count = db.QueryValue(u"SELECT COUNT(*) FROM nodes"_s);
    db.Close();
    return count.toLongLong();
}

void AssembleProgramFolder(const ProgramFolderPlan& plan, const QString& passPhrase)
{
    if (plan.programDir.isEmpty())
        throw DataBuildError(u"No program folder given"_s);
    const QString dir = withSlash(plan.programDir);
    const QString dic = dir + u"dic/"_s;

    // Check every input before anything is written.
    for (const ShippedDictionary& d : plan.dictionaries) {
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

    if (!QDir().mkpath(dic))
        throw DataBuildError(u"Cannot create folder "_s + dic);
    // An old catalogue goes first: a folder left half-assembled has none.
    RemoveOutput(dic + u"mivo.dic"_s);

    QList<qint64> counts;
    for (const ShippedDictionary& d : plan.dictionaries) {
        const QString target = dic + d.name + u".dic"_s;
        if (d.source.isEmpty()) {
            RemoveOutput(target);
            CreateEmptyDictionary(target, passPhrase);
        } else {
            CopyReplacing(d.source, target);
        }
        counts.append(CountEntries(target, passPhrase));
    }

    RemoveOutput(dic + u"history.dat"_s);
    CreateHistoryFile(dic + u"history.dat"_s, passPhrase);
    RemoveOutput(dic + u"Learned.dat"_s);
    CreateLearnedFile(dic + u"Learned.dat"_s, passPhrase);
    CopyReplacing(plan.vocabulary, dic + u"Vocabulary.dat"_s);
    if (!plan.sound.isEmpty())
        CopyReplacing(plan.sound, dir + QFileInfo(plan.sound).fileName());

    const QString theme = dir + u"themes/classic"_s;
    if (!QDir().mkpath(theme))
        throw DataBuildError(u"Cannot create folder "_s + theme);
    if (!plan.themes.isEmpty() && QFileInfo(plan.themes).isDir())
        CopyFolder(plan.themes, theme);

    for (const auto& [target, source] : plan.files)
        CopyReplacing(source, dir + target);

    // Last, so a catalogue on disk always describes files that are all there.
    writeCatalogue(dic + u"mivo.dic"_s, passPhrase, plan.dictionaries, counts);
}

} // namespace mivo::databuild
