#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace mivo {

// Creation of new, empty keyed store files with the table layouts the program
// reads. Every function creates a new file and refuses to touch an existing
// one: StoreError when the path exists, when its folder is missing or when
// SQLite fails (a half-written file is removed again). Files are keyed with the
// UTF-8 bytes of passPhrase (no key when empty), as TMivoDatabase keys them.

// dic/mivo.dic: tables dicts (did, name, built_in, num, visible, ord) and
// config (id, name, value) holding the row (1, 'dic', currentDictionary).
void CreateMainStore(const QString& path, const QString& passPhrase,
                     const QString& currentDictionary = QStringLiteral("Auto"));

// history.dat: table histories (id, title, dic_name, searched_on, result,
// learned, note DEFAULT '', user) with an index on title.
void CreateHistoryFile(const QString& path, const QString& passPhrase);

// Learned.dat: table words (id, dic_name, title, learned_on, user, note) with
// an index on (title, dic_name).
void CreateLearnedFile(const QString& path, const QString& passPhrase);

// Vocabulary.dat: table commons (id INTEGER PRIMARY KEY, title, learned) with
// an index on title, one row per common word with learned "chưa".
void CreateVocabularyFile(const QString& path, const QString& passPhrase,
                          const QStringList& commonWords = QStringList());

// An empty dictionary file: nodes with every column of the standard layout
// (original included, as the personal dictionary needs) and the title indexes
// the lookups use. Built with DictionaryWriter.
void CreateEmptyDictionary(const QString& path, const QString& passPhrase);

// A fresh program folder in dir (created when missing; '/' appended when
// absent): dir/dic/ with mivo.dic (catalogue row "Cá nhân": did 1, built_in 1,
// num 0, visible 1, ord 1; config 'dic' = "Auto"), an empty "Cá nhân.dic", and
// the pristine history.dat, Learned.dat and Vocabulary.dat. Refuses (StoreError,
// nothing written) when dir/dic/mivo.dic or any of the other files exists.
// Themes are not copied here (the caller knows where they come from).
void CreateProgramFolder(const QString& dir, const QString& passPhrase);

// ---- Building blocks shared with DictionaryWriter ---------------------------

// A name that does not exist yet beside path: path + ".part-" + random digits.
QString TemporaryPathBeside(const QString& path);

// Deletes the temporary files ("*.part-*") in folder last written more than
// maxAgeSeconds ago: what a writer killed halfway left behind. Returns how many
// went.
int RemoveStaleTemporaryFiles(const QString& folder, qint64 maxAgeSeconds);

// A writer holds its temporary file (an flock on a descriptor of its own)
// from creation until it is published or removed, so a start can tell one
// being written from one a killed writer left. Returns the descriptor, -1
// when the file cannot be held (it is then only protected by its age).
int HoldTemporaryFile(const QString& path);
void ReleaseTemporaryFile(int descriptor);

// At start: deletes the temporary files ("*.part-*", with their journals) in
// folder that no writer holds and that were last written more than
// kAbandonedGraceSeconds ago (a writer is between creating and holding its
// file for a moment), whatever killed their writer. Returns how many went.
int RemoveAbandonedTemporaryFiles(const QString& folder);
inline constexpr qint64 kAbandonedGraceSeconds = 5;

// Creates the new file path (which must not exist) and keys it; returns the
// open connection. Throws StoreError (nothing left behind) on failure.
sqlite3* CreateKeyedConnection(const QString& path, const QString& passPhrase);

// Runs one or more statements without parameters; throws StoreError.
void ExecScript(sqlite3* db, const QString& sql);

// Renames the finished file from into place as to, never replacing an existing
// file; throws StoreError (from is removed) when it cannot.
void PublishFile(const QString& from, const QString& to);

} // namespace mivo
