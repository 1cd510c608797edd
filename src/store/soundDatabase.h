#pragma once

#include "store/mivoDatabase.h"

#include <QString>

namespace mivo {

// ProgramFolder() + "mivo_" + accent + ".snd": the offline sound file of an
// accent ("us"; "uk" for drill lessons).
QString SoundFileName(const QString& accent);

// A keyed sound file: table snds (nid INTEGER PRIMARY KEY, data BLOB), one MP3
// clip per dictionary entry id; drill lesson files also hold nodes (id, title).
// Keyed with settings::SoundKey() unless setKey says otherwise. Its own
// connection (the keyed opening of TMivoDatabase), never attached to the
// dictionary store.
//
// Reads never throw: a missing, damaged or otherwise keyed file answers "no
// sound" and 0. ExtractSoundToFile and DeleteSound throw StoreError, which
// callers that only want to play something may ignore.
class TSoundDatabase
{
public:
    TSoundDatabase();
    explicit TSoundDatabase(const QString& fileName);

    void setFileName(const QString& fileName) { m_db.setFileName(fileName); }
    QString fileName() const { return m_db.fileName(); }
    void setKey(const QString& passPhrase) { m_db.setKey(passPhrase); }

    // Opens the existing file and keys it; never throws. A missing file leaves
    // the store closed.
    void Open();
    void Close();
    bool isOpen() const { return m_db.isOpen(); }

    // True when row nid holds a clip of at least one byte (an empty clip
    // would only make the player fail; the caller then uses the web sound).
    bool HasSound(qint64 nid);

    // Writes clip nid into fileName, read from the file in pieces (a clip never
    // sits in memory whole). The clip goes to a temporary file beside fileName
    // that replaces it only when complete, so a reader never sees half a clip.
    // Throws StoreError when there is no such clip or it is empty, when it
    // cannot be read or when the file cannot be written.
    void ExtractSoundToFile(const QString& fileName, qint64 nid);

    // Removes row nid; no row is no error. Throws StoreError.
    void DeleteSound(qint64 nid);

    // Drill lesson files: the id of the lesson word (NormalizeQuery applied
    // first, case kept for non-Vietnamese words); 0 when absent or unreadable.
    qint64 FindWordId(const QString& word);

    // Pieces read at a time by ExtractSoundToFile.
    static constexpr int kChunkBytes = 64 * 1024;

private:
    bool ensureOpen();

    TMivoDatabase m_db;
};

} // namespace mivo
