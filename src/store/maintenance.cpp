/*
 * Changes the dictionary store: the entries in a dictionary's nodes table, the dicts catalogue
 * with each dictionary's order, visibility and entry count, the error locations that config marks
 * as ignored, and the dictionary files themselves. AddDictionaryFile drives the file path: it
 * checks the name, probes with an attach, copies the file into place through a temporary file,
 * attaches it, and writes a catalogue row and its entry count. If the count fails, it undoes the
 * add through ToggleVisible and DeleteDictionary. Steps that can be refused return a
 * DictionaryChange that is either done, refused with a notice, or empty when an attach, detach or
 * file step failed without one.
 */
#include "store/maintenance.h"

#include "config/dictionaryNames.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// SQLite's "file is not a database"; also what a file keyed differently gives.
constexpr int kNotADatabase = 26;

void stepOnce(Statement& st)
{
    // Steps until no row comes back. An INSERT or UPDATE finishes on its first step; a statement
    // that yields rows is read to the end and its rows are dropped.
    while (st.step() == StepResult::Row) {
    }
}

} // namespace

// ---- Entries -------------------------------------------------------------

qint64 AddWord(TNodesDatabase& db, const TNodeRec& rec)
{
    // The personal dictionary's nodes table has an original column instead of antonyms, synonyms,
    // related, picture and link_id, so it gets its own column list and bindings.
    const bool personal = rec.dic_name == kPersonal;
    const QString sql =
        personal ? u"INSERT INTO "_s + SchemaIdentifier(rec.dic_name) +
                       u".nodes (nid, title, body, phonetic, created, changed, dict, original) "
                       u"VALUES (?, ?, ? ,?, current_timestamp, ?, ?, ?);"_s
                 : u"INSERT INTO "_s + SchemaIdentifier(rec.dic_name) +
                       u".nodes (nid, title, body, phonetic, created, changed, dict, antonyms, "
                       u"synonyms, related, picture, link_id) "
                       u"VALUES (?, ?, ? ,?, current_timestamp, ?, ?, ?, ?, ?, ?, ?);"_s;
    Statement st = db.Prepare(sql);
    // A nid of 0 means one is assigned: with MaxNid 120, the entry gets 121. An empty dictionary
    // reads MAX as 0 and starts at 1.
    const int nid = rec.nid != 0 ? rec.nid : MaxNid(db, rec.dic_name) + 1;
    st.bindInt(1, nid);
    st.bindText(2, rec.title);
    st.bindText(3, rec.body);
    st.bindText(4, rec.phonetic);
    st.bindInt(5, rec.changed);
    st.bindText(6, rec.dict);
    if (personal) {
        st.bindText(7, rec.original);
    } else {
        st.bindText(7, rec.antonyms);
        st.bindText(8, rec.synonyms);
        st.bindText(9, rec.related);
        st.bindText(10, rec.picture);
        st.bindInt(11, rec.link_id);
    }
    stepOnce(st);
    return db.lastInsertRowId();
}

void UpdateWord(TNodesDatabase& db, const TNodeRec& rec)
{
    // Every row with this title is updated, whatever its dict. The created value is left alone,
    // and changed takes the database's current time.
    Statement st = db.Prepare(u"UPDATE "_s + SchemaIdentifier(rec.dic_name) +
                              u".nodes SET  body = ?, phonetic = ?, dict = ?, original = ?, "
                              u"changed=current_timestamp WHERE title = ?"_s);
    st.bindText(1, rec.body);
    st.bindText(2, rec.phonetic);
    st.bindText(3, rec.dict);
    st.bindText(4, rec.original);
    st.bindText(5, rec.title);
    stepOnce(st);
}

bool HasHeadwordInCategory(TNodesDatabase& db, const QString& title, const QString& name,
                           const QString& dict)
{
    Statement st = db.Prepare(u"SELECT nid FROM "_s + SchemaIdentifier(name) +
                              u".nodes WHERE title = ? AND dict = ? LIMIT 1"_s);
    st.bindText(1, title);
    st.bindText(2, dict);
    // A nid of 0 counts as not found, as in HasHeadword.
    return st.step() == StepResult::Row && st.columnInt(0) != 0;
}

int MaxNid(TNodesDatabase& db, const QString& name)
{
    // A value that is not a number, such as an empty result, becomes 0.
    return db.QueryValue(u"SELECT MAX(nid) FROM "_s + SchemaIdentifier(name) + u".nodes LIMIT 1"_s)
        .toInt();
}

void SetSongField(TNodesDatabase& db, const QString& column, const QString& value, int nid)
{
    // The column name is part of the statement, so only known ones get in.
    static const QStringList kSongColumns = {u"favourite"_s};
    if (!kSongColumns.contains(column))
        throw StoreError(u"Unknown song column: "_s + column);
    // The schema is always "karaoke", written into the statement, whatever dictionary the caller
    // has in mind.
    Statement st = db.Prepare(u"UPDATE karaoke.nodes SET "_s + column + u"=? WHERE nid=?"_s);
    st.bindText(1, value);
    st.bindInt(2, nid);
    stepOnce(st);
}

// ---- Catalogue ------------------------------------------------------------

bool CatalogueHas(TNodesDatabase& db, const QString& name)
{
    return !db.QueryValue(u"SELECT name FROM dicts WHERE name=?"_s, {name}).isEmpty();
}

qint64 AddCatalogueEntry(TNodesDatabase& db, const TDictRec& rec)
{
    // An existing name is not inserted a second time; 0 marks that case.
    if (CatalogueHas(db, rec.name))
        return 0;
    Statement st = db.Prepare(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) "
                              u"VALUES (?, ?, ? ,?,?, ?);"_s);
    st.bindInt(1, rec.did);
    st.bindText(2, rec.name);
    // built_in and num are written as 0 whatever rec holds, and the new entry's ord starts equal
    // to its did.
    st.bindInt(3, 0);
    st.bindInt(4, 0);
    st.bindInt(5, rec.visible ? 1 : 0);
    st.bindInt(6, rec.did);
    stepOnce(st);
    return db.lastInsertRowId();
}

qint16 MaxDid(TNodesDatabase& db)
{
    return db.QueryValue(u"SELECT MAX(did) FROM dicts LIMIT 1"_s).toShort();
}

qint16 MaxConfigId(TNodesDatabase& db)
{
    return db.QueryValue(u"SELECT MAX(id) FROM config LIMIT 1"_s).toShort();
}

bool IsErrorIgnored(TNodesDatabase& db, const QString& location)
{
    // Any matching row means the error at this location was chosen to be ignored.
    return !db.QueryValue(u"SELECT 1 FROM config WHERE name = 'errorMsg' AND value = ?1 LIMIT 1"_s,
                          {location})
                .isEmpty();
}

void IgnoreError(TNodesDatabase& db, const QString& location)
{
    // The next id is one past the largest, kept in qint16 as MaxConfigId reads it.
    const qint16 id = static_cast<qint16>(MaxConfigId(db) + 1);
    db.Exec(u"INSERT INTO config (id, name, value) VALUES (?1, 'errorMsg', ?2)"_s,
            {QString::number(id), location});
}

QString TotalEntries(TNodesDatabase& db)
{
    // Returned as the text the store gives, not converted to a number.
    return db.QueryValue(u"SELECT SUM(num) FROM dicts"_s);
}

int CountEntries(TNodesDatabase& db, const QString& name)
{
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + SchemaIdentifier(name) + u".nodes"_s).toInt();
}

void SetEntryCount(TNodesDatabase& db, const QString& name, int count)
{
    // The count is written into the statement as a number; only the name is bound.
    db.Exec(u"UPDATE dicts SET num = "_s + QString::number(count) + u"  WHERE name=?"_s, {name});
}

void SaveOrder(TNodesDatabase& db, const QStringList& names)
{
    Statement st = db.Prepare(u"UPDATE dicts SET ord = ? WHERE name=?"_s);
    for (int i = 0; i < names.size(); ++i) {
        // The one prepared statement is reset before each rebinding. Positions are zero-based:
        // names {"AVA", "Bible"} get ord 0 and 1, and the manager shows them as 1 and 2.
        st.reset();
        st.bindInt(1, i);
        st.bindText(2, names.at(i));
        stepOnce(st);
    }
}

void ToggleVisible(TNodesDatabase& db, const QString& name)
{
    db.Exec(u"UPDATE dicts SET visible = NOT visible  WHERE name=?"_s, {name});
}

void ShowDictionary(TNodesDatabase& db, const QString& name)
{
    db.Exec(u"UPDATE dicts SET visible = 1  WHERE name=?"_s, {name});
}

bool IsHidden(TNodesDatabase& db, const QString& name)
{
    // Anything but "1" counts as hidden, including a name not in the catalogue.
    return db.QueryValue(u"SELECT visible FROM dicts where name=?"_s, {name}) != u"1"_s;
}

DictionaryChange DeleteDictionary(TNodesDatabase& db, const QString& name)
{
    // A dictionary the database does not report as removable is refused before any file or row is
    // touched.
    if (!db.IsRemovable(name))
        return DictionaryChange::Refused(
            {.kind = NoticeKind::DictionaryNotRemovable, .subject = name});

    const QString deleteRow = u"DELETE FROM dicts WHERE name=?"_s;
    const QString path = DictFileName(name);
    // With no file on disk, only the catalogue row is deleted.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        db.Exec(deleteRow, {name});
        return DictionaryChange::Done();
    }

    // Only a hidden dictionary's file is deleted; a visible one falls through to the in-use
    // refusal below.
    if (IsHidden(db, name)) {
        // A deleted file that stays attached leaves a schema whose pages are gone.
        const bool attached = db.IsAttached(name);
        if (attached) {
            try {
                db.Detach(name);
            } catch (const StoreError&) {
                return {};
            }
        }
        if (!QFile::remove(path)) {
            // The file is still there, so the schema is attached again to keep the store matching
            // the disk.
            if (attached) {
                try {
                    db.Attach(path, name);
                } catch (const StoreError&) {
                    // Still in the catalogue; the next start attaches it again.
                }
            }
            return {};
        }
        db.Exec(deleteRow, {name});
        return DictionaryChange::Done();
    }

    return DictionaryChange::Refused({.kind = NoticeKind::DictionaryInUse, .subject = name});
}

QList<ManagerRow> FillManagerList(TNodesDatabase& db)
{
    QString sql = u"SELECT did, ord, name, num, visible FROM dicts WHERE 1=1"_s;
    // Without the karaoke files, the "karaoke" row is left out of the manager list.
    if (!DictionaryAvailable(u"karaoke"_s))
        sql += u" AND name <> \"karaoke\" "_s;
    sql += u" ORDER BY  ord ASC"_s;

    const QString current = db.CurrentDictionary();
    QList<ManagerRow> rows;
    Statement st = db.Prepare(sql);
    while (st.step() == StepResult::Row) {
        ManagerRow row;
        row.name = st.columnText(2);
        const QString num = st.columnText(3);
        const QString path = DictFileName(row.name);
        const QString date =
            path.isEmpty() ? QString() : QFileInfo(path).lastModified().toString(u"yyyy-MM-dd"_s);
        // The cells are: position counted from 1, name, entry count or "---" for 0, "O" for
        // visible or "x" for hidden, the file's date, and "O" on the current dictionary.
        row.cells = {QString::number(st.columnInt(1) + 1),
                     row.name,
                     num == u"0"_s ? u"---"_s : num,
                     st.columnText(4) == u"1"_s ? u"O"_s : u"x"_s,
                     date,
                     row.name == current ? u"O"_s : QString()};
        rows.append(row);
    }
    return rows;
}

// ---- Adding dictionary files -------------------------------------------------

QString DictionaryLimitMessage(int limit)
{
    return u"Bạn chỉ được sử dụng tối đa "_s + QString::number(limit) + u" từ điển"_s;
}

std::optional<Notice> DictionaryLimitReached(TNodesDatabase& db)
{
    // Fewer than kDictionaryLimit when the SQLite library attaches fewer files.
    const int limit = DictionaryLimit(db);
    // With a limit of 10, a list of 9 still allows one more, and a list of 10 is refused.
    if (DictionaryList().size() < limit)
        return std::nullopt;
    return Notice{.kind = NoticeKind::DictionaryLimitReached, .number = limit};
}

DictionaryChange AttachNewDictionary(TNodesDatabase& db, const QString& name)
{
    if (const auto limit = DictionaryLimitReached(db))
        return DictionaryChange::Refused(*limit);
    // An empty file name would attach a fresh temporary database.
    const QString path = DictFileName(name);
    if (path.isEmpty())
        return {};
    try {
        db.Attach(path, name);
        return DictionaryChange::Done();
    } catch (const StoreError& e) {
        // A file the store reads as no database is removed, so it does not stay in the dictionary
        // folder.
        if (e.code() == kNotADatabase) {
            QFile::remove(path);
            return DictionaryChange::Refused({.kind = NoticeKind::NotADictionary, .subject = name});
        }
        return {};
    }
}

DictionaryChange ProbeDictionaryFile(TNodesDatabase& db, const QString& path)
{
    if (const auto limit = DictionaryLimitReached(db))
        return DictionaryChange::Refused(*limit);
    if (path.isEmpty())
        return {};
    const QString name = QFileInfo(path).fileName();
    try {
        // Attached under the bare file name and detached at once; done means both steps went
        // through.
        db.Attach(path, name);
        db.Detach(name);
        return DictionaryChange::Done();
    } catch (const StoreError&) {
        return {};
    }
}

DictionaryChange AddDictionaryFile(TNodesDatabase& db, const QString& path, bool replaceExisting)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString name = DictNameFromFile(fileName);
    // '|' separates dictionary and word in the page's links: such a tab would be dead.
    if (path.contains(u'\'') || path.contains(u'"') || name.isEmpty() || name.contains(u'|') ||
        IsReservedDictionaryName(name)) {
        return DictionaryChange::Refused({.kind = NoticeKind::InvalidDictionaryName});
    }
    const QString target = DictFileName(name);
    // Adding the very file that sits at the target skips the probe and the copy. Otherwise an
    // existing target file is kept unless replaceExisting is set.
    const bool sameFile =
        QFileInfo(path).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    if (QFileInfo::exists(target) && !sameFile && !replaceExisting)
        return DictionaryChange::Refused(
            {.kind = NoticeKind::DictionaryFileExists, .subject = fileName});
    const bool known = CatalogueHas(db, name);
    // A name already in the catalogue is shown again rather than added, so it is not held against
    // the limit.
    if (!known) {
        if (const auto limit = DictionaryLimitReached(db))
            return DictionaryChange::Refused(*limit);
    }
    if (!sameFile) {
        // A file the key cannot read never replaces anything.
        const DictionaryChange probe = ProbeDictionaryFile(db, path);
        if (!probe.done)
            return probe.notice ? probe
                                : DictionaryChange::Refused(
                                      {.kind = NoticeKind::NotADictionary, .subject = path});
        // The old file is detached before it is replaced on disk.
        if (db.IsAttached(name))
            db.Detach(name);
        const QString temporary = target + u".adding"_s;
        QFile::remove(temporary);
        // The file is copied to target + ".adding", the old target is removed (or found absent),
        // and the copy is renamed into place. If any step fails, the temporary copy is removed, so
        // the target name never holds a partial copy.
        if (!QFile::copy(path, temporary) ||
            !(QFile::remove(target) || !QFileInfo::exists(target)) ||
            !QFile::rename(temporary, target)) {
            QFile::remove(temporary);
            return DictionaryChange::Refused(
                {.kind = NoticeKind::DictionaryNotCopied, .subject = target});
        }
    }
    if (!db.IsAttached(name)) {
        const DictionaryChange attached = AttachNewDictionary(db, name);
        if (!attached.done)
            return attached;
    }
    // A known name only becomes visible again, and its notice carries kDictionaryLimit.
    if (known) {
        ShowDictionary(db, name);
        return {.done = true,
                .notice = Notice{.kind = NoticeKind::DictionaryShownAgain,
                                 .subject = name,
                                 .number = kDictionaryLimit}};
    }
    // A new row takes the next did, starts with 0 entries and visible, and then gets its real
    // count.
    AddCatalogueEntry(db, {.did = static_cast<qint16>(MaxDid(db) + 1),
                           .name = name,
                           .built_in = false,
                           .num = 0,
                           .visible = true});
    try {
        SetEntryCount(db, name, CountEntries(db, name));
    } catch (const StoreError&) {
        // Keyed right but no dictionary inside: nothing of it stays.
        ToggleVisible(db, name);
        DeleteDictionary(db, name);
        return DictionaryChange::Refused(
            {.kind = NoticeKind::DictionaryInvalidContent, .subject = name});
    }
    return DictionaryChange::Done();
}

} // namespace mivo
