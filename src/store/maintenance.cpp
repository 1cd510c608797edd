#include "store/maintenance.h"

#include "platform/dialogs.h"
#include "store/catalogue.h"
#include "store/dictPaths.h"
#include "store/nodesDatabase.h"
#include "store/storeError.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QString kPersonal = u"Cá nhân"_s;

// SQLite's "file is not a database"; also what a file keyed differently gives.
constexpr int kNotADatabase = 26;

void stepOnce(Statement& st)
{
    while (st.step() == StepResult::Row) {
    }
}

} // namespace

// ---- Entries -------------------------------------------------------------

qint64 AddWord(TNodesDatabase& db, const TNodeRec& rec)
{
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
    return st.step() == StepResult::Row && st.columnInt(0) != 0;
}

int MaxNid(TNodesDatabase& db, const QString& name)
{
    return db.QueryValue(u"SELECT MAX(nid) FROM "_s + SchemaIdentifier(name) + u".nodes LIMIT 1"_s)
        .toInt();
}

void SetSongField(TNodesDatabase& db, const QString& column, const QString& value, int nid)
{
    // The column name is part of the statement, so only known ones get in.
    static const QStringList kSongColumns = {u"favourite"_s};
    if (!kSongColumns.contains(column))
        throw StoreError(u"Unknown song column: "_s + column);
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
    if (CatalogueHas(db, rec.name))
        return 0;
    Statement st = db.Prepare(u"INSERT INTO dicts (did, name, built_in, num, visible, ord) "
                              u"VALUES (?, ?, ? ,?,?, ?);"_s);
    st.bindInt(1, rec.did);
    st.bindText(2, rec.name);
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
    return !db.QueryValue(u"SELECT 1 FROM config WHERE name = 'errorMsg' AND value = ?1 LIMIT 1"_s,
                          {location})
                .isEmpty();
}

void IgnoreError(TNodesDatabase& db, const QString& location)
{
    const qint16 id = static_cast<qint16>(MaxConfigId(db) + 1);
    db.Exec(u"INSERT INTO config (id, name, value) VALUES (?1, 'errorMsg', ?2)"_s,
            {QString::number(id), location});
}

QString TotalEntries(TNodesDatabase& db)
{
    return db.QueryValue(u"SELECT SUM(num) FROM dicts"_s);
}

int CountEntries(TNodesDatabase& db, const QString& name)
{
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + SchemaIdentifier(name) + u".nodes"_s).toInt();
}

void SetEntryCount(TNodesDatabase& db, const QString& name, int count)
{
    db.Exec(u"UPDATE dicts SET num = "_s + QString::number(count) + u"  WHERE name=?"_s, {name});
}

void SaveOrder(TNodesDatabase& db, const QStringList& names)
{
    Statement st = db.Prepare(u"UPDATE dicts SET ord = ? WHERE name=?"_s);
    for (int i = 0; i < names.size(); ++i) {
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
    return db.QueryValue(u"SELECT visible FROM dicts where name=?"_s, {name}) != u"1"_s;
}

bool DeleteDictionary(TNodesDatabase& db, const QString& name, Dialogs& dialogs)
{
    if (!db.IsRemovable(name)) {
        dialogs.showMessage(
            MessageKind::Plain,
            u"Xóa từ điển \""_s + name +
                u"\" sẽ làm MIVOdic hoạt động sai. Bạn không thể xóa từ điển này!"_s);
        return false;
    }

    const QString deleteRow = u"DELETE FROM dicts WHERE name=?"_s;
    const QString path = DictFileName(name);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        db.Exec(deleteRow, {name});
        return true;
    }

    if (IsHidden(db, name)) {
        // A deleted file that stays attached leaves a schema whose pages are gone.
        const bool attached = db.IsAttached(name);
        if (attached) {
            try {
                db.Detach(name);
            } catch (const StoreError&) {
                return false;
            }
        }
        if (!QFile::remove(path)) {
            if (attached) {
                try {
                    db.Attach(path, name);
                } catch (const StoreError&) {
                    // Still in the catalogue; the next start attaches it again.
                }
            }
            return false;
        }
        db.Exec(deleteRow, {name});
        return true;
    }

    dialogs.showMessage(
        MessageKind::Plain,
        u"Bạn không thể xóa từ điển đang sử dụng. Bạn chỉ xóa được từ điển đã ẩn.\n\rHướng dẫn: "
        u"Bạn phải làm ẩn từ điển \""_s +
            name + u"\" trước khi xóa nó."_s);
    return false;
}

QList<ManagerRow> FillManagerList(TNodesDatabase& db)
{
    QString sql = u"SELECT did, ord, name, num, visible FROM dicts WHERE 1=1"_s;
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

bool DictionaryLimitReached(TNodesDatabase& db, Dialogs& dialogs)
{
    // Fewer than kDictionaryLimit when the SQLite library attaches fewer files.
    const int limit = DictionaryLimit(db);
    if (DictionaryList().size() < limit)
        return false;
    dialogs.showMessage(MessageKind::Plain, DictionaryLimitMessage(limit));
    return true;
}

bool AttachNewDictionary(TNodesDatabase& db, const QString& name, Dialogs& dialogs)
{
    if (DictionaryLimitReached(db, dialogs))
        return false;
    // An empty file name would attach a fresh temporary database.
    const QString path = DictFileName(name);
    if (path.isEmpty())
        return false;
    try {
        db.Attach(path, name);
        return true;
    } catch (const StoreError& e) {
        if (e.code() == kNotADatabase) {
            dialogs.showMessage(MessageKind::Error, u"Không thể thêm từ điển.\n\rLý do: File \""_s +
                                                        name +
                                                        u"\" không chứa đúng dữ liệu từ điển."_s);
            QFile::remove(path);
        }
        return false;
    }
}

bool ProbeDictionaryFile(TNodesDatabase& db, const QString& path, Dialogs& dialogs)
{
    if (DictionaryLimitReached(db, dialogs))
        return false;
    if (path.isEmpty())
        return false;
    const QString name = QFileInfo(path).fileName();
    try {
        db.Attach(path, name);
        db.Detach(name);
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

bool AddDictionaryFile(TNodesDatabase& db, const QString& path, Dialogs& dialogs)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString name = DictNameFromFile(fileName);
    // '|' separates dictionary and word in the page's links: such a tab would be dead.
    if (path.contains(u'\'') || path.contains(u'"') || name.isEmpty() || name.contains(u'|') ||
        IsReservedDictionaryName(name)) {
        dialogs.showMessage(MessageKind::Error, u"Tên từ điển không hợp lệ - Vui lòng sửa lại"_s);
        return false;
    }
    const QString target = DictFileName(name);
    const bool sameFile =
        QFileInfo(path).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    if (QFileInfo::exists(target) && !sameFile &&
        !dialogs.askYesNo(
            MessageKind::Warning,
            u"File từ điển \""_s + fileName + u"\" đã tồn tại."_s + u"\n\r"_s +
                u"Bạn có chắc chắn muốn thêm từ điển này không?"_s + u"\n\r\n\r"_s +
                u"Nếu bạn chọn [Yes], file dữ liệu cũ của từ điển này sẽ bị thay thế."_s +
                u"\n\r"_s + u"Chọn [No] nếu bạn đổi ý."_s))
        return false;
    const bool known = CatalogueHas(db, name);
    if (!known && DictionaryLimitReached(db, dialogs))
        return false;
    if (!sameFile) {
        // A file the key cannot read never replaces anything.
        if (!ProbeDictionaryFile(db, path, dialogs)) {
            dialogs.showMessage(MessageKind::Error, u"Không thể thêm từ điển.\n\rLý do: File \""_s +
                                                        path +
                                                        u"\" không chứa đúng dữ liệu từ điển."_s);
            return false;
        }
        if (db.IsAttached(name))
            db.Detach(name);
        const QString temporary = target + u".adding"_s;
        QFile::remove(temporary);
        if (!QFile::copy(path, temporary) ||
            !(QFile::remove(target) || !QFileInfo::exists(target)) ||
            !QFile::rename(temporary, target)) {
            QFile::remove(temporary);
            dialogs.showMessage(MessageKind::Error,
                                u"Không chép được file từ điển vào "_s + target + u"."_s);
            return false;
        }
    }
    if (!db.IsAttached(name) && !AttachNewDictionary(db, name, dialogs))
        return false;
    if (known) {
        ShowDictionary(db, name);
        dialogs.showMessage(MessageKind::Information,
                            u"Từ điển \""_s + name +
                                u"\" đã được thêm vào hệ thống. Bạn có thể sử dụng tối đa "_s +
                                QString::number(kDictionaryLimit) + u" từ điển một lúc!"_s);
        return true;
    }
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
        DeleteDictionary(db, name, dialogs);
        dialogs.showMessage(
            MessageKind::Error,
            u"File \""_s + name +
                u"\".dic chứa dữ liệu không hợp lệ và không phải là dữ liệu của MIVOdic."_s +
                u"\n\r"_s + u"Bạn vui lòng liên hệ nơi cung cấp file này để được giải đáp!"_s);
        return false;
    }
    return true;
}

} // namespace mivo
