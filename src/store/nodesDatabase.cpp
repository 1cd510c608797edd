/*
 * Builds the dictionary list for a run and attaches the dictionaries behind it. LoadDictionaryList
 * first gives catalogue rows to stray dictionary files, then reads the visible catalogue into the
 * shared DictionaryList and drops rows whose files are gone. AttachDictionaries and EnsureAttached
 * both go through attachChecked, which checks for a nodes table and remembers a damaged file by
 * its size and change time, so it is not retried until the file changes. Notices collect in
 * m_notices until TakeNotices hands them over; the catalogue table itself only ever gains rows
 * here.
 */
#include "store/nodesDatabase.h"

#include "config/dictionaryNames.h"
#include "config/fileCopy.h"
#include "config/log.h"
#include "config/mivoError.h"
#include "store/dictPaths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

bool fileExists(const QString& path)
{
    // False for an empty path and for a directory, not only for a missing file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Size and change time: a damaged file is tried again only once it changed.
QString fileState(const QString& path)
{
    // A 4096-byte file gives "4096/" followed by its change time in milliseconds; any write that
    // changes either part makes the file count as new.
    const QFileInfo info(path);
    return QString::number(info.size()) + u'/' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

void dropFromList(const QString& name)
{
    // Touches only the in-memory list; the catalogue row stays.
    DictionaryList().removeIf([&](const TDictRec& rec) { return rec.name == name; });
}

} // namespace

TDictTotal TNodesDatabase::LoadCatalogue()
{
    QString sql = u"SELECT  did, name, built_in, num FROM dicts WHERE visible = '1'"_s;
    if (!DictionaryAvailable(u"karaoke"_s))
        sql += u" AND name <> \"karaoke\" "_s;
    // Prepare first: it opens a closed store, and the limit depends on the connection.
    Statement st = Prepare(u"SELECT 1"_s);
    // The limit is read only after the probe statement has reopened the store. Rows come out in
    // ord order, without "Auto", and are capped at that limit.
    sql += u" AND name <> '"_s + kAuto + u"' ORDER BY ord ASC"_s + u" LIMIT "_s +
           QString::number(DictionaryLimit(*this));

    TDictTotal list;
    // Replaces the probe statement; the probe only served to open the store.
    st = Prepare(sql);
    while (st.step() == StepResult::Row) {
        TDictRec rec;
        rec.did = qint16(st.columnInt(0));
        rec.name = st.columnText(1);
        rec.built_in = st.columnInt(2) == 1;
        rec.num = st.columnInt(3);
        rec.visible = true; // the query reads visible rows only
        list.append(rec);
    }
    return list;
}

bool TNodesDatabase::IsAttached(const QString& name)
{
    const QString wanted = name.trimmed();
    Statement st = Prepare(u"PRAGMA database_list"_s);
    while (st.step() == StepResult::Row) {
        // Column 1 of database_list is the schema name, matched exactly against the trimmed name.
        if (st.columnText(1) == wanted)
            return true;
    }
    return false;
}

bool TNodesDatabase::attachChecked(const QString& path, const QString& name)
{
    const QString state = fileState(path);
    const auto known = m_unreadable.constFind(name);
    // Same name and same file state as the last failure: the file is not attached again. It is
    // still dropped, because the list may have been reloaded since.
    if (known != m_unreadable.cend() && *known == state) {
        dropFromList(name);
        return false;
    }
    QString detail;
    try {
        // ATTACH reads the new schema; a damaged file fails here or below.
        Attach(path, name);
        try {
            if (QueryValue(u"SELECT count(*) FROM "_s + SchemaIdentifier(name) +
                           u".sqlite_master WHERE type = 'table' AND name = 'nodes'"_s) == u"1"_s) {
                m_unreadable.remove(name);
                return true;
            }
            detail = u"no table nodes"_s;
        } catch (const StoreError& e) {
            detail = e.message();
        }
        Detach(name);
    } catch (const StoreError& e) {
        // When Detach fails after a failed check, the reason already found is kept for the log.
        if (detail.isEmpty())
            detail = e.message();
    }
    // Recording the state here is what makes the next call with an unchanged file return early at
    // the top, without a second notice.
    m_unreadable.insert(name, state);
    dropFromList(name);
    WriteLog(u"Dictionary "_s + name + u" left out ("_s + path + u"): "_s + detail);
    m_notices.append({.kind = NoticeKind::DictionaryUnreadable, .subject = name});
    return false;
}

bool TNodesDatabase::dropMissingFromList()
{
    bool changed = false;
    const TDictTotal entries = DictionaryList();
    for (const TDictRec& rec : entries) {
        // A file that is available again clears its reported mark, so losing it later is told once
        // more.
        if (DictionaryAvailable(rec.name)) {
            // Gone again later: worth telling again.
            m_reportedMissing.remove(rec.name);
            continue;
        }
        dropFromList(rec.name);
        changed = true;
        if (m_reportedMissing.contains(rec.name))
            continue;
        m_reportedMissing.insert(rec.name);
        m_notices.append({.kind = NoticeKind::DictionaryFileMissing, .subject = rec.name});
    }
    return changed;
}

int TNodesDatabase::RegisterReturnedDictionaries()
{
    QStringList known;
    {
        Statement st = Prepare(u"SELECT name FROM dicts"_s);
        while (st.step() == StepResult::Row)
            known.append(st.columnText(0).remove(u'"').toLower());
    }
    // Counts the listed places already taken; "Auto" takes none.
    int listed =
        QueryValue(u"SELECT count(*) FROM dicts WHERE visible = '1' AND name <> ?"_s, {kAuto})
            .toInt();
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-kSettledFileSeconds);
    int added = 0;
    for (const QString& file : ScannedDicFiles()) {
        const QString fileName = QFileInfo(file).fileName();
        // Drops a four-character extension: "Anh.dic" gives "Anh".
        const QString name = fileName.chopped(4);
        if (name.isEmpty() || name.contains(u'"') || IsReservedDictionaryName(name) ||
            known.contains(name.toLower()))
            continue;
        const QString path = DictFileName(name);
        // Skips a file that DictFileName does not map back to under the same file name, and a file
        // written within the last kSettledFileSeconds.
        if (path.isEmpty() || QFileInfo(path).fileName() != fileName ||
            QFileInfo(path).lastModified() > settled)
            continue;
        if (listed >= DictionaryLimit(*this)) {
            WriteLog(u"No catalogue place for dictionary file "_s + path);
            // Stops rather than skips: once the limit is reached, no later file can fit either.
            break;
        }
        // The schema must be attached to count its entries; a file that does not read as a
        // dictionary is skipped and reported by attachChecked.
        if (!IsAttached(name) && !attachChecked(path, name))
            continue;
        const QString entries =
            QueryValue(u"SELECT count(*) FROM "_s + SchemaIdentifier(name) + u".nodes"_s);
        // did and ord each take the current maximum + 1, and 1 in an empty table, so the row goes
        // after the last place.
        Exec(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) VALUES ("
             u"(SELECT IFNULL(MAX(did), 0) + 1 FROM dicts), ?1, 0, ?2, 1, "
             u"(SELECT IFNULL(MAX(ord), 0) + 1 FROM dicts))"_s,
             {name, entries});
        WriteLog(u"Dictionary file without catalogue row registered again: "_s + path);
        // Keeps a second file whose name differs only in case from being registered in the same
        // scan.
        known.append(name.toLower());
        ++listed;
        ++added;
    }
    return added;
}

Notices TNodesDatabase::LoadDictionaryList()
{
    try {
        RegisterReturnedDictionaries();
    } catch (const StoreError& e) {
        // A read-only main store: the files are registered at a later start.
        WriteLog(u"Dictionary files not registered: "_s + e.message());
    }
    // The loaded catalogue replaces the list; rows whose files are missing are then left out.
    DictionaryList() = LoadCatalogue();
    dropMissingFromList();
    return TakeNotices();
}

Notices TNodesDatabase::AttachDictionaries()
{
    // 1. The dictionaries of the list; one that fails is skipped, not the rest.
    const TDictTotal entries = DictionaryList();
    for (const TDictRec& rec : entries) {
        QString name = rec.name;
        name.remove(u'"');
        const QString path = DictFileName(name);
        // "mivo" is the main store file itself and is never attached.
        if (name == u"mivo"_s || !fileExists(path))
            continue;
        try {
            if (IsAttached(name))
                continue;
        } catch (const StoreError& e) {
            m_notices.append({.kind = NoticeKind::StoreFailure, .subject = ReportError(e)});
            // A failing IsAttached means the connection itself fails, so the remaining
            // dictionaries are not tried; the user files below still are.
            break;
        }
        attachChecked(path, name);
    }

    // 2. Core vocabulary, copied from the pristine file when missing.
    const QString vocabulary = VocabularyFileName();
    if (!fileExists(vocabulary))
        ShellCopyFile(PristineFileName(u"Vocabulary.dat"_s), vocabulary, true);
    // Checked again because the copy may have failed; then Learned is not tried either.
    if (!fileExists(vocabulary)) {
        m_notices.append({.kind = NoticeKind::VocabularyMissing});
        return TakeNotices();
    }
    if (!IsAttached(u"Vocabulary"_s))
        Attach(vocabulary, u"Vocabulary"_s);

    // 3. Learned words, the same way.
    const QString learned = LearnedFileName();
    if (!fileExists(learned))
        ShellCopyFile(PristineFileName(u"Learned.dat"_s), learned, true);
    if (!fileExists(learned)) {
        m_notices.append({.kind = NoticeKind::LearnedMissing});
        return TakeNotices();
    }
    if (!IsAttached(u"Learned"_s))
        Attach(learned, u"Learned"_s);
    return TakeNotices();
}

bool TNodesDatabase::EnsureAttached(const QString& name)
{
    if (!m_attachOnDemand)
        return !m_unreadable.contains(name);
    try {
        const TDictTotal& list = DictionaryList();
        const bool listed = std::any_of(list.cbegin(), list.cend(),
                                        [&](const TDictRec& rec) { return rec.name == name; });
        const QString path = DictFileName(name);
        // An attached schema counts even when it is not in the list.
        if (IsAttached(name))
            return true;
        if (!listed || name == u"mivo"_s || !fileExists(path))
            return false;
        return attachChecked(path, name);
    } catch (const StoreError&) {
        // Not attached: the lookup that asked finds nothing there.
        return false;
    }
}

void TNodesDatabase::DetachAll()
{
    // A closed store has nothing attached; reopening it only to list that
    // would cost a key derivation.
    if (!isOpen())
        return;
    try {
        QStringList schemas;
        {
            // The names are collected and this statement finished before any DETACH, so no
            // statement reading the list is still running while schemas are detached.
            Statement st = Prepare(u"PRAGMA database_list"_s);
            while (st.step() == StepResult::Row)
                schemas.append(st.columnText(1));
        }
        for (const QString& schema : std::as_const(schemas)) {
            // "temp" is listed once temporary objects exist and cannot be detached.
            if (schema != u"main"_s && schema != u"temp"_s)
                Detach(schema);
        }
    } catch (...) {
        // Closes on failure too, then passes the error on.
        Close();
        throw;
    }
    Close();
}

QString TNodesDatabase::CurrentDictionary()
{
    return QueryValue(u"SELECT value FROM config WHERE name='dic' LIMIT 1"_s);
}

void TNodesDatabase::SetCurrentDictionary(const QString& name)
{
    // Bound, not spliced into the SQL: a name with an apostrophe must not break
    // (or rewrite) the statement.
    Exec(u"UPDATE config SET value = ? WHERE name='dic'"_s, {name});
    // The held copy changes only after the write has succeeded.
    m_currentDictionary = name;
}

bool TNodesDatabase::IsRemovable(const QString& name)
{
    if (name == kPersonal)
        return false;
    // An unknown name gives an empty value and so counts as removable.
    return QueryValue(u"SELECT built_in FROM dicts where name=?"_s, {name}) != u"1"_s;
}

CatalogueRepair TNodesDatabase::RepairCatalogue()
{
    const bool changed = dropMissingFromList();

    // The current dictionary may be hidden, so not in the list, and gone too.
    QString current = CurrentDictionary();
    // With no config row, the held value is checked instead.
    if (current.isEmpty())
        current = m_currentDictionary;
    // EnsureAttached may attach the current dictionary here as a side effect; a failure then falls
    // back to "Auto".
    if (!current.isEmpty() && current != kAuto &&
        (!DictionaryAvailable(current) || !EnsureAttached(current))) {
        try {
            SetCurrentDictionary(kAuto);
        } catch (const StoreError& e) {
            // A read-only main store: this run uses "Auto" all the same.
            WriteLog(e.message());
            // "Auto" is held in memory even though it could not be written.
            m_currentDictionary = kAuto;
        }
    }
    return {.changed = changed, .notices = TakeNotices()};
}

Notices TNodesDatabase::TakeNotices()
{
    // Hands over every notice gathered so far, including those from the repair above, and leaves
    // the list empty.
    return std::exchange(m_notices, {});
}

} // namespace mivo
