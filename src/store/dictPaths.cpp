/*
 * Builds the paths of the data files below the data directory and checks dictionary names.
 * SchemaIdentifier quotes a name for SQL, DictFileName maps a name to its .dic file and refuses
 * names that could leave the dic folder, and IsReservedDictionaryName blocks the schema names the
 * program uses itself. ScanDicFolder lists the dictionary files and stores the result in a
 * function-local list, which ScannedDicFiles returns until the next scan.
 */
#include "store/dictPaths.h"

#include "config/dataDirectory.h"
#include "config/dictionaryNames.h"
#include "config/programFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

QStringList& scannedFiles()
{
    static QStringList files;
    return files;
}

} // namespace

QString SchemaIdentifier(const QString& name)
{
    QString quoted = name;
    // Doubling inner quotes keeps the name a"b as the single identifier "a""b".
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString DictFileName(const QString& name)
{
    QString bare = name;
    // Quotes are stripped before the checks, so "\"..\"" is refused just like "..".
    bare.remove(u'"');
    // Names come from the catalogue and from file names the user supplies; none
    // may point outside the dic folder.
    if (bare.isEmpty() || bare == u"."_s || bare == u".."_s || bare.contains(u'/') ||
        bare.contains(QChar(0)))
        return QString();
    return GetDataDirectory() + u"dic/"_s + bare + u".dic"_s;
}

QString PristineFileName(const QString& fileName)
{
    return ProgramFolder() + u"dic/"_s + fileName;
}

bool IsReservedDictionaryName(const QString& name)
{
    // Compared ignoring case, so "MAIN" and "vocabulary" are refused too.
    static const QStringList reserved{kAuto,        u"mivo"_s, u"Vocabulary"_s,
                                      u"Learned"_s, u"main"_s, u"temp"_s};
    return std::any_of(reserved.cbegin(), reserved.cend(), [&name](const QString& r) {
        return name.compare(r, Qt::CaseInsensitive) == 0;
    });
}

QString DictNameFromFile(const QString& fileName)
{
    QString name = fileName;
    name.remove(u'"');
    // Every occurrence is removed, not only a prefix or suffix: "dic/a.dic" gives "a", but
    // "x.dicy" gives "xy".
    name.remove(u"dic/"_s, Qt::CaseSensitive);
    name.remove(u".dic"_s, Qt::CaseSensitive);
    return name;
}

QString MainStoreFileName()
{
    return GetDataDirectory() + u"dic/mivo.dic"_s;
}

QString HistoryFileName()
{
    return GetDataDirectory() + u"dic/history.dat"_s;
}

QString VocabularyFileName()
{
    return GetDataDirectory() + u"dic/Vocabulary.dat"_s;
}

QString LearnedFileName()
{
    return GetDataDirectory() + u"dic/Learned.dat"_s;
}

QStringList ScanDicFolder()
{
    const QDir dic(GetDataDirectory() + u"dic"_s);
    // Case-sensitive: a dictionary is always opened as name + ".dic".
    const QStringList names =
        dic.entryList({u"*.dic"_s}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    QStringList files;
    for (const QString& n : names) {
        // The main store is not a dictionary, so it stays out of the list.
        if (n != u"mivo.dic"_s)
            files.append(u"dic/"_s + n);
    }
    // Names are ordered ignoring case first, and ties are broken case-sensitively, so "dic/A.dic"
    // always comes before "dic/a.dic".
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // Replaces the shared list that ScannedDicFiles returns; that list is empty until the first
    // scan.
    scannedFiles() = files;
    return files;
}

const QStringList& ScannedDicFiles()
{
    return scannedFiles();
}

bool DictionaryAvailable(const QString& name)
{
    // "Auto" has no file but always counts as available.
    if (name == kAuto)
        return true;
    const QString path = DictFileName(name);
    // An empty path means a refused name, which counts as unavailable.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace mivo
