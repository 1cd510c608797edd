/*
 * Creates new keyed SQLite store files and a fresh program folder, and deletes temporary files
 * that interrupted writers left behind. Each file is built under a random ".part-" name beside its
 * target and held with an flock while it is written. It is filled inside one transaction and then
 * renamed into place only while the target is still absent; a failure removes the temporary file.
 * CreateProgramFolder writes the personal dictionary and the user files first and the main store
 * last, and removes the files it finished when a later step throws. RemoveAbandonedTemporaryFiles
 * uses the same flock: a temporary file whose lock it can take has no writer holding it.
 */
#include "store/storeFiles.h"

#include "config/dictionaryNames.h"
#include "store/cipherDefaults.h"
#include "store/dictionaryWriter.h"
#include "store/statement.h"
#include "store/storeError.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// Used both as the personal dictionary's file name ("Cá nhân.dic") and as its row name in the main
// store's catalogue.
const QString kPersonalDictionary = u"Cá nhân"_s;

// These texts are written for the user already.
[[noreturn]] void fail(const QString& message)
{
    // The text serves as both the user message and the log message, and code 0 keeps StoreError's
    // general sentences for codes 26 and 7 from replacing it.
    throw StoreError(message, message, 0);
}

// Only a check at call time; a file that appears afterwards is still refused by PublishFile's own
// existence test.
void requireAbsent(const QString& path)
{
    if (QFileInfo::exists(path))
        fail(u"File đã có, không ghi đè: "_s + path);
}

// Writes a complete small file at a temporary name and publishes it, so a
// failure never leaves a half-made store under the real name.
void writeNewFile(const QString& path, const QString& passPhrase, const QString& script,
                  const std::function<void(sqlite3*)>& fill = {})
{
    requireAbsent(path);
    const QString temporary = TemporaryPathBeside(path);
    sqlite3* db = CreateKeyedConnection(temporary, passPhrase);
    // Taken once the connection exists. When it fails (-1) the writer still goes on, and
    // RemoveAbandonedTemporaryFiles then spares the file only while it is younger than
    // kAbandonedGraceSeconds.
    const int hold = HoldTemporaryFile(temporary);
    try {
        // BEGIN is prefixed so the schema and the rows from fill commit together or not at all.
        ExecScript(db, u"BEGIN;"_s + script);
        if (fill)
            fill(db);
        ExecScript(db, u"COMMIT"_s);
    } catch (...) {
        // The connection closes before the file is removed, and the hold is released only after
        // removal.
        sqlite3_close_v2(db);
        QFile::remove(temporary);
        ReleaseTemporaryFile(hold);
        throw;
    }
    sqlite3_close_v2(db);
    try {
        PublishFile(temporary, path);
    } catch (...) {
        // PublishFile has already removed the temporary file on failure, so only the hold is left
        // to release.
        ReleaseTemporaryFile(hold);
        throw;
    }
    ReleaseTemporaryFile(hold);
}

Statement prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    // The length is in bytes: size() counts UTF-16 units, so a 10-unit statement is passed as 20
    // bytes.
    const int rc =
        sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * sizeof(char16_t)), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // On failure the error is built from db's message before throwing.
        sqlite3_finalize(stmt);
        throw MakeStoreError(db, rc);
    }
    return Statement(stmt);
}

QString withSlash(const QString& folder)
{
    // "/data" becomes "/data/", while "/data/" stays as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// personalRow: the catalogue row of the personal dictionary (did 1, built_in 1,
// num 0, visible 1, ord 1).
void createMainStore(const QString& path, const QString& passPhrase,
                     const QString& currentDictionary, bool personalRow)
{
    writeNewFile(path, passPhrase,
                 u"CREATE TABLE dicts (did INTEGER, name TEXT, built_in INTEGER, num INTEGER, "
                 u"visible INTEGER, ord INTEGER);"
                 u"CREATE TABLE config (id INTEGER, name TEXT, value TEXT);"_s,
                 [&](sqlite3* db) {
                     Statement config = prepare(
                         db, u"INSERT INTO config (id, name, value) VALUES (1, 'dic', ?)"_s);
                     config.bindText(1, currentDictionary);
                     config.step();
                     // True only from CreateProgramFolder, whose folder also gets the personal
                     // dictionary file that this row lists.
                     if (personalRow) {
                         Statement row =
                             prepare(db, u"INSERT INTO dicts (did, name, built_in, num, "
                                         u"visible, ord) VALUES (1, ?, 1, 0, 1, 1)"_s);
                         row.bindText(1, kPersonalDictionary);
                         row.step();
                     }
                 });
}

} // namespace

// Age is lastModified measured against now, so a file exactly maxAgeSeconds old stays. There is no
// hold check here, and journals such as "x.part-k3-journal" match the pattern too.
int RemoveStaleTemporaryFiles(const QString& folder, qint64 maxAgeSeconds)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList({u"*.part-*"_s}, QDir::Files);
    for (const QFileInfo& file : files) {
        if (file.lastModified().secsTo(now) > maxAgeSeconds && QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}

int HoldTemporaryFile(const QString& path)
{
    // O_NOFOLLOW refuses a symbolic link, and O_CLOEXEC keeps the descriptor, and so the lock, out
    // of child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    // LOCK_NB makes this fail at once when another descriptor holds the lock, instead of waiting
    // for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void ReleaseTemporaryFile(int descriptor)
{
    // A failed hold (-1) is ignored, so callers can pass back whatever HoldTemporaryFile returned.
    if (descriptor >= 0)
        ::close(descriptor);
}

int RemoveAbandonedTemporaryFiles(const QString& folder)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList journals = {u"-journal"_s, u"-wal"_s, u"-shm"_s};
    int removed = 0;
    const QFileInfoList files = QDir(folder).entryInfoList({u"*.part-*"_s}, QDir::Files);
    for (const QFileInfo& file : files) {
        // Files written within the grace period are skipped: a writer may not have taken its hold
        // yet.
        if (file.lastModified().secsTo(now) <= kAbandonedGraceSeconds)
            continue;
        const QString path = file.filePath();
        const auto journal = std::find_if(journals.cbegin(), journals.cend(),
                                          [&path](const QString& s) { return path.endsWith(s); });
        // For example "mivo.dic.part-k3-journal" minus its 8-character suffix gives
        // "mivo.dic.part-k3"; while that file exists, the journal is kept.
        if (journal != journals.cend()) {
            // Decided with its database file; alone, it is left over.
            if (!QFileInfo::exists(path.chopped(journal->size())) && QFile::remove(path))
                ++removed;
            continue;
        }
        // Taking the hold succeeds only when no writer has it.
        const int hold = HoldTemporaryFile(path);
        // Held by a live writer (or not openable): left alone.
        if (hold < 0)
            continue;
        if (QFile::remove(path))
            ++removed;
        // Every suffix is tried; a journal that does not exist fails to remove and is not counted.
        for (const QString& suffix : journals) {
            if (QFile::remove(path + suffix))
                ++removed;
        }
        ReleaseTemporaryFile(hold);
    }
    return removed;
}

QString TemporaryPathBeside(const QString& path)
{
    for (;;) {
        // The random 64-bit value is written in base 36, which is at most 13 characters; the loop
        // draws again only when the name is taken.
        const QString candidate =
            path + u".part-"_s + QString::number(QRandomGenerator::global()->generate64(), 36);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

sqlite3* CreateKeyedConnection(const QString& path, const QString& passPhrase)
{
    requireAbsent(path);
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        fail(u"Không có thư mục: "_s + QFileInfo(path).absolutePath());
    UseStoreCipherDefaults();
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc =
        sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // With an empty pass phrase no key is set and the file stays plain.
    if (rc == SQLITE_OK && !passPhrase.isEmpty()) {
        const QByteArray key = passPhrase.toUtf8();
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    }
    if (rc != SQLITE_OK) {
        // The error is read from the handle before closing it, since sqlite3_open_v2 can fail yet
        // still return a handle. The file is then removed so nothing is left behind.
        const StoreError error = MakeStoreError(db, rc);
        sqlite3_close_v2(db);
        QFile::remove(path);
        throw StoreError(error.message() + u". "_s + path, error.code());
    }
    return db;
}

void ExecScript(sqlite3* db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    char* message = nullptr;
    const int rc = sqlite3_exec(db, text.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString detail = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        // rc & 0xff reduces an extended code to its primary one, for example 266 to 10, so code 26
        // or 7 selects StoreError's damaged-file message.
        throw StoreError(detail + u" (Error "_s + QString::number(rc & 0xff) + u')', rc & 0xff);
    }
}

// The existence test comes first because the rename alone does not prevent replacement on every
// platform that rename may use; on either failure from is removed.
void PublishFile(const QString& from, const QString& to)
{
    // QFile::rename never replaces an existing target.
    if (QFileInfo::exists(to) || !QFile::rename(from, to)) {
        QFile::remove(from);
        fail(u"Không đặt được file vào chỗ (có thể file đã có): "_s + to);
    }
}

void CreateMainStore(const QString& path, const QString& passPhrase,
                     const QString& currentDictionary)
{
    // Without the personal catalogue row; only the config row is written.
    createMainStore(path, passPhrase, currentDictionary, false);
}

void CreateHistoryFile(const QString& path, const QString& passPhrase)
{
    writeNewFile(path, passPhrase,
                 u"CREATE TABLE histories (id INTEGER, title TEXT, dic_name TEXT, "
                 u"searched_on DATETIME, result TEXT, learned TEXT, note TEXT DEFAULT '', "
                 u"user TEXT);"
                 u"CREATE INDEX histories_title ON histories(title);"_s);
}

void CreateLearnedFile(const QString& path, const QString& passPhrase)
{
    writeNewFile(path, passPhrase,
                 u"CREATE TABLE words (id INTEGER, dic_name TEXT, title TEXT, learned_on TEXT, "
                 u"user TEXT, note TEXT);"
                 u"CREATE INDEX words_title ON words(title, dic_name);"_s);
}

void CreateVocabularyFile(const QString& path, const QString& passPhrase,
                          const QStringList& commonWords)
{
    // Each word becomes one row with learned "chưa", and its id is assigned by the INTEGER PRIMARY
    // KEY. An empty list leaves only the table and index.
    writeNewFile(path, passPhrase,
                 u"CREATE TABLE commons (id INTEGER PRIMARY KEY, title TEXT, learned TEXT);"
                 u"CREATE INDEX commons_title ON commons(title);"_s,
                 [&](sqlite3* db) {
                     Statement st =
                         prepare(db, u"INSERT INTO commons (title, learned) VALUES (?, ?)"_s);
                     for (const QString& word : commonWords) {
                         // Reset before each bind so one prepared statement serves every row.
                         st.reset();
                         st.bindText(1, word);
                         st.bindText(2, u"chưa"_s);
                         st.step();
                     }
                 });
}

void CreateEmptyDictionary(const QString& path, const QString& passPhrase)
{
    DictionaryWriter::Options options;
    options.tables = DictionaryWriter::NoTables;
    DictionaryWriter writer(path, passPhrase, options);
    writer.finish();
}

void CreateProgramFolder(const QString& dir, const QString& passPhrase)
{
    const QString dic = withSlash(dir) + u"dic/"_s;
    const QString mainStore = dic + u"mivo.dic"_s;
    const QString personal = dic + kPersonalDictionary + u".dic"_s;
    const QStringList files{mainStore, personal, dic + u"history.dat"_s, dic + u"Learned.dat"_s,
                            dic + u"Vocabulary.dat"_s};
    // All five paths are checked before the folder is made, so an existing file stops the call
    // before anything is created.
    for (const QString& file : files)
        requireAbsent(file);
    if (!QDir().mkpath(dic))
        fail(u"Không tạo được thư mục: "_s + dic);

    // Only finished files go in here, and the catch removes just these. The main store is not
    // listed because it comes last and writeNewFile removes its own temporary file. The dic folder
    // itself stays.
    QStringList written;
    try {
        CreateEmptyDictionary(personal, passPhrase);
        written << personal;
        CreateHistoryFile(dic + u"history.dat"_s, passPhrase);
        written << dic + u"history.dat"_s;
        CreateLearnedFile(dic + u"Learned.dat"_s, passPhrase);
        written << dic + u"Learned.dat"_s;
        CreateVocabularyFile(dic + u"Vocabulary.dat"_s, passPhrase);
        written << dic + u"Vocabulary.dat"_s;
        // The main store comes last: a folder without it is plainly unfinished.
        createMainStore(mainStore, passPhrase, kAuto, true);
    } catch (...) {
        for (const QString& file : std::as_const(written))
            QFile::remove(file);
        throw;
    }
}

} // namespace mivo
