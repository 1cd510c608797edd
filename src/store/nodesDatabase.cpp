#include "store/nodesDatabase.h"

#include "config/fileCopy.h"
#include "config/programFolder.h"
#include "platform/dialogs.h"
#include "store/dictPaths.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

const QString kAuto = u"Auto"_s;
const QString kPersonal = u"Cá nhân"_s;

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

TDictTotal TNodesDatabase::LoadCatalogue()
{
    QString sql = u"SELECT  did, name, built_in, num FROM dicts WHERE visible = '1'"_s;
    if (!DictionaryAvailable(u"karaoke"_s))
        sql += u" AND name <> \"karaoke\" "_s;
    // Prepare first: it opens a closed store, and the limit depends on the connection.
    Statement st = Prepare(u"SELECT 1"_s);
    sql += u" AND name <> '"_s + kAuto + u"' ORDER BY ord ASC"_s + u" LIMIT "_s +
           QString::number(DictionaryLimit(*this));

    TDictTotal list;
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
        if (st.columnText(1) == wanted)
            return true;
    }
    return false;
}

void TNodesDatabase::AttachDictionaries(Dialogs& dialogs)
{
    // 1. The dictionaries of the list; the first failure ends the loop.
    const TDictTotal entries = DictionaryList();
    for (const TDictRec& rec : entries) {
        QString name = rec.name;
        name.remove(u'"');
        const QString path = DictFileName(name);
        try {
            if (name != u"mivo"_s && fileExists(path) && !IsAttached(name))
                Attach(path, name);
        } catch (const StoreError& e) {
            dialogs.showMessage(MessageKind::Error,
                                u"Lỗi hệ thống: "_s + e.message() + u". "_s + path);
            break;
        }
    }

    // 2. Core vocabulary, copied from the pristine file when missing.
    const QString vocabulary = VocabularyFileName();
    if (!fileExists(vocabulary))
        ShellCopyFile(ProgramFolder() + u"dic/Vocabulary.dat"_s, vocabulary, true);
    if (!fileExists(vocabulary)) {
        dialogs.showMessage(MessageKind::Error, u"Không tìm thấy file: Vocabulary.dat!"_s);
        return;
    }
    if (!IsAttached(u"Vocabulary"_s))
        Attach(vocabulary, u"Vocabulary"_s);

    // 3. Learned words, the same way.
    const QString learned = LearnedFileName();
    if (!fileExists(learned))
        ShellCopyFile(ProgramFolder() + u"dic/Learned.dat"_s, learned, true);
    if (!fileExists(learned)) {
        dialogs.showMessage(MessageKind::Error, u"Không tìm thấy file: Learned.dat!"_s);
        return;
    }
    if (!IsAttached(u"Learned"_s))
        Attach(learned, u"Learned"_s);
}

void TNodesDatabase::EnsureAttached(const QString& name)
{
    if (!m_attachOnDemand)
        return;
    const TDictTotal& list = DictionaryList();
    const bool listed = std::any_of(list.cbegin(), list.cend(),
                                    [&](const TDictRec& rec) { return rec.name == name; });
    if (!listed || name == u"mivo"_s)
        return;
    const QString path = DictFileName(name);
    try {
        if (fileExists(path) && !IsAttached(name))
            Attach(path, name);
    } catch (const StoreError&) {
        // Not attached: the lookup that asked finds nothing there.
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
    m_currentDictionary = name;
}

bool TNodesDatabase::IsRemovable(const QString& name)
{
    if (name == kPersonal)
        return false;
    return QueryValue(u"SELECT built_in FROM dicts where name=?"_s, {name}) != u"1"_s;
}

bool TNodesDatabase::deleteCatalogueRow(const QString& name)
{
    Exec(u"DELETE FROM dicts WHERE name=?"_s, {name});
    return changes() > 0;
}

bool TNodesDatabase::RepairCatalogue(Dialogs& dialogs)
{
    bool deleted = false;
    const TDictTotal entries = DictionaryList();
    for (const TDictRec& rec : entries) {
        if (DictionaryAvailable(rec.name) || !IsRemovable(rec.name))
            continue;
        dialogs.showMessage(MessageKind::Information,
                            u"Từ điển "_s + rec.name +
                                u" không có trong thư mục \"dic\". Nó sẽ bị xóa khỏi MIVOdic."_s);
        if (deleteCatalogueRow(rec.name))
            deleted = true;
        if (rec.name == m_currentDictionary || rec.name == CurrentDictionary())
            SetCurrentDictionary(kAuto);
    }

    // The current dictionary may be hidden, so not in the list, and gone too.
    QString current = CurrentDictionary();
    if (current.isEmpty())
        current = m_currentDictionary;
    if (!current.isEmpty() && !DictionaryAvailable(current) && IsRemovable(current)) {
        if (deleteCatalogueRow(current))
            deleted = true;
        SetCurrentDictionary(kAuto);
    }

    if (deleted)
        DictionaryList() = LoadCatalogue();
    return deleted;
}

} // namespace mivo
