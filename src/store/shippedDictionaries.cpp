/*
 * Keeps the user's catalogue table main.dicts in step with the dictionaries shipped in the shared
 * folder, and only when the data directory is the user folder. A first pass deletes rows whose
 * file is missing from user/dic and is either a link into shared that no longer resolves or a file
 * name in the seen set. A second pass collects shipped files that are linked into user/dic but
 * have no row. It copies their rows from shared/dic/mivo.dic, which is attached for the copy and
 * detached on both normal and error exits.
 */
#include "store/shippedDictionaries.h"

#include "config/dataDirectory.h"
#include "config/dictionaryNames.h"
#include "config/log.h"
#include "config/userFolder.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/nodesDatabase.h"
#include "store/statement.h"
#include "store/storeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Never a dictionary's name: those have no double quote.
const QString kShippedSchema = u"shipped\"catalogue"_s;

// Makes the path absolute and cleaned, and always ends it with '/'. Two spellings of one folder
// then compare equal, and a prefix test on "/a/shared/" cannot match "/a/shared2/x".
QString folderPath(const QString& folder)
{
    QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return f.endsWith(u'/') ? f : f + u'/';
}

// A link into shared whose target is gone.
bool danglingLinkInto(const QString& path, const QString& shared)
{
    // exists() follows the link, so it is false only for a broken link. The target test leaves
    // alone broken links that point outside shared.
    const QFileInfo info(path);
    return info.isSymLink() && !info.exists() &&
           info.symLinkTarget().startsWith(folderPath(shared));
}

} // namespace

int SyncShippedDictionaries(TNodesDatabase& db, const QString& shared, const QString& user)
{
    const QString userDic = folderPath(user) + u"dic/"_s;
    // In these cases nothing is touched and 0 is returned, so a moved data folder keeps all its
    // rows.
    if (shared.isEmpty() || folderPath(GetDataDirectory()) != folderPath(user))
        return 0;
    const QString sharedDic = folderPath(shared) + u"dic/"_s;
    const QSet<QString> seen = SeenShippedDictionaries(user);
    int changed = 0;

    // Rows whose dictionary is gone for good.
    QStringList rows;
    {
        // The block finalises the SELECT before any row of the same table is deleted.
        Statement st = db.Prepare(u"SELECT name FROM main.dicts"_s);
        while (st.step() == StepResult::Row)
            rows << st.columnText(0);
    }
    for (const QString& name : rows) {
        const QString fileName = name + u".dic"_s;
        const QString path = userDic + fileName;
        // These names never lose their row, and no name does while its file is still present in
        // user/dic.
        if (name == kAuto || name == u"Cá nhân"_s || IsReservedDictionaryName(name) ||
            QFileInfo(path).isFile())
            continue;
        const bool dropped = danglingLinkInto(path, shared);
        // A missing file that is neither a dangling link nor in the seen set keeps its row.
        if (!dropped && !seen.contains(fileName))
            continue;
        db.Exec(u"DELETE FROM main.dicts WHERE name = ?"_s, {name});
        // Only a dangling link has something on disk to remove; a deleted shipped file leaves
        // nothing.
        if (dropped)
            QFile::remove(path);
        // Moves the current dictionary to kAuto so that it never names a deleted row.
        if (db.CurrentDictionary() == name)
            db.SetCurrentDictionary(kAuto);
        WriteLog(u"Catalogue row of dictionary "_s + name +
                 (dropped ? u" removed: the package no longer ships it"_s
                          : u" removed: its shipped file was deleted"_s));
        ++changed;
    }

    // Shipped dictionaries the user has a link to but no row for.
    QStringList missingRows;
    const QDir dic(sharedDic);
    for (const QString& fileName : dic.entryList({u"*.dic"_s}, QDir::Files)) {
        const QString name = fileName.chopped(4);
        // The count comes back as text, so any row for the name, compared against "0", skips it.
        if (IsUserOwnedFile(fileName) || IsReservedDictionaryName(name) || name.contains(u'"') ||
            !QFileInfo(userDic + fileName).isFile() ||
            db.QueryValue(u"SELECT count(*) FROM main.dicts WHERE name = ?"_s, {name}) != u"0"_s)
            continue;
        missingRows << name;
    }
    // Removals are already counted, so they are still reported when there is nothing to add.
    if (missingRows.isEmpty() || !QFileInfo(sharedDic + u"mivo.dic"_s).isFile())
        return changed;
    db.Attach(sharedDic + u"mivo.dic"_s, kShippedSchema);
    const QString shippedDicts = SchemaIdentifier(kShippedSchema) + u".dicts"_s;
    try {
        // Starts from the visible rows other than 'Auto' and grows by one per insert. With a limit
        // of 20 and 19 listed, the first insert makes 20, and the next name logs and ends the
        // loop.
        int listed = db.QueryValue(u"SELECT count(*) FROM main.dicts WHERE visible = '1' AND "
                                   u"name <> 'Auto'"_s)
                         .toInt();
        for (const QString& name : missingRows) {
            if (db.QueryValue(u"SELECT count(*) FROM "_s + shippedDicts + u" WHERE name = ?"_s,
                              {name}) == u"0"_s)
                continue; // no row shipped: registered like any file found in dic/
            if (listed >= DictionaryLimit(db)) {
                WriteLog(u"No catalogue place for shipped dictionary "_s + name);
                break;
            }
            // Sets did and ord to one past the current maximum (1 for an empty table), so the row
            // comes after the user's last place. It copies built_in, num and visible from the
            // shipped row, and LIMIT 1 keeps a duplicated shipped name to a single row.
            db.Exec(u"INSERT INTO main.dicts (did, name, built_in, num, visible, ord) "
                    u"SELECT (SELECT IFNULL(MAX(did), 0) + 1 FROM main.dicts), name, built_in, "
                    u"num, visible, (SELECT IFNULL(MAX(ord), 0) + 1 FROM main.dicts) FROM "_s +
                        shippedDicts + u" WHERE name = ? LIMIT 1"_s,
                    {name});
            WriteLog(u"Shipped dictionary "_s + name + u" added to the catalogue"_s);
            ++listed;
            ++changed;
        }
    } catch (const StoreError&) {
        db.Detach(kShippedSchema);
        throw;
    }
    db.Detach(kShippedSchema);
    return changed;
}

} // namespace mivo
