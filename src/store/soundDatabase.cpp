/*
 * Wraps a keyed TMivoDatabase holding sound clips per entry id. The constructors set the key
 * before any file name. The lookup queries turn StoreError into false or 0. ExtractSoundToFile
 * opens the file on demand and streams a clip through SQLite's incremental blob API into a
 * QSaveFile, kChunkBytes at a time.
 */
#include "store/soundDatabase.h"

#include "config/programFolder.h"
#include "config/settings.h"
#include "text/vietnamese.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QSaveFile>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace mivo {

QString SoundFileName(const QString& accent)
{
    return ProgramFolder() + u"mivo_"_s + accent + u".snd"_s;
}

TSoundDatabase::TSoundDatabase()
{
    m_db.setKey(settings::SoundKey());
}

// Delegates to the default constructor, so a file given by name is keyed too.
TSoundDatabase::TSoundDatabase(const QString& fileName) : TSoundDatabase()
{
    m_db.setFileName(fileName);
}

void TSoundDatabase::Open()
{
    m_db.Open();
}

void TSoundDatabase::Close()
{
    m_db.Close();
}

// Opens lazily and reports whether the store is open after the attempt.
bool TSoundDatabase::ensureOpen()
{
    if (!m_db.isOpen())
        m_db.Open();
    return m_db.isOpen();
}

bool TSoundDatabase::HasSound(qint64 nid)
{
    try {
        // A NULL clip also fails the test, because length(NULL) is NULL.
        Statement st = m_db.Prepare(u"SELECT 1 FROM snds WHERE nid = ?1 AND length(data) > 0"_s);
        st.bindInt64(1, nid);
        return st.step() == StepResult::Row;
    } catch (const StoreError&) {
        return false;
    }
}

qint64 TSoundDatabase::FindWordId(const QString& word)
{
    try {
        Statement st = m_db.Prepare(u"SELECT id FROM nodes WHERE (title = ?1) LIMIT 1"_s);
        st.bindText(1, NormalizeQuery(word));
        // 0 stands for both a missing word and an unreadable file.
        return st.step() == StepResult::Row ? st.columnInt64(0) : 0;
    } catch (const StoreError&) {
        return 0;
    }
}

void TSoundDatabase::DeleteSound(qint64 nid)
{
    Statement st = m_db.Prepare(u"DELETE FROM snds WHERE nid = ?1"_s);
    st.bindInt64(1, nid);
    st.step();
}

void TSoundDatabase::ExtractSoundToFile(const QString& fileName, qint64 nid)
{
    if (!ensureOpen())
        throw StoreError(u"Cannot open the sound file "_s + m_db.fileName(), SQLITE_CANTOPEN);
    sqlite3* db = m_db.handle();
    sqlite3_blob* blob = nullptr;
    // Flags 0 open the blob read-only. nid is used as the rowid, which snds' INTEGER PRIMARY KEY
    // column is. The error is built before closing so that it describes this failure.
    const int rc = sqlite3_blob_open(db, "main", "snds", "data", nid, 0, &blob);
    if (rc != SQLITE_OK) {
        const StoreError error = MakeStoreError(db, rc);
        sqlite3_blob_close(blob);
        throw StoreError(u"Sound %1: "_s.arg(nid) + error.message(), error.code());
    }
    // Closes the blob handle however this ends.
    const std::unique_ptr<sqlite3_blob, int (*)(sqlite3_blob*)> owner(blob, sqlite3_blob_close);
    const int size = sqlite3_blob_bytes(blob);
    // A zero-length clip throws instead of writing an empty file.
    if (size <= 0)
        throw StoreError(u"Sound %1 is empty"_s.arg(nid), SQLITE_NOTFOUND);

    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        throw StoreError(u"Cannot write "_s + fileName + u": "_s + out.errorString(),
                         SQLITE_CANTOPEN);
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    // Example: a size of 150000 reads at offsets 0, 65536 and 131072, and the last piece is 18928
    // bytes.
    for (int offset = 0; offset < size; offset += kChunkBytes) {
        const int n = std::min(kChunkBytes, size - offset);
        const int readRc = sqlite3_blob_read(blob, chunk.data(), n, offset);
        if (readRc != SQLITE_OK) {
            // Cancelling leaves any existing file at fileName untouched.
            out.cancelWriting();
            const StoreError error = MakeStoreError(db, readRc);
            throw StoreError(u"Sound %1: "_s.arg(nid) + error.message(), error.code());
        }
        if (out.write(chunk.constData(), n) != n) {
            out.cancelWriting();
            throw StoreError(u"Cannot write "_s + fileName + u": "_s + out.errorString(),
                             SQLITE_IOERR);
        }
    }
    // Commit is the step that puts the finished file in place of fileName.
    if (!out.commit())
        throw StoreError(u"Cannot write "_s + fileName + u": "_s + out.errorString(), SQLITE_IOERR);
}

} // namespace mivo
