#pragma once

#include "import/dictionaryReader.h"

#include <QString>

#include <functional>

namespace mivo {

class TNodesDatabase;

// Called now and then while entries are written: done of total units (bytes or
// entries of the source, whatever the reader counts) and entries written.
using ImportProgress = std::function<void(qint64 done, qint64 total, qint64 entries)>;

// Converts source into a new keyed dictionary file at target (which must not
// exist) through DictionaryWriter: every entry becomes a nodes row (title =
// headword, phonetic, body = BodyHtml), with nodes_kodau and the title
// indexes. Returns the number of entries. Throws ImportError for a broken,
// truncated or empty source and StoreError for a file that cannot be
// written; either way no file is left at target.
qint64 ConvertDictionary(ImportFormat format, const QString& source, const QString& target,
                         const QString& passPhrase = QString(), const ImportProgress& progress = {},
                         const ImportOptions& options = {});

// Most characters of a dictionary name (its file and temporary file must fit
// 255 bytes; at most twice as many UTF-8 bytes are allowed).
inline constexpr int kMaxDictionaryNameLength = 100;

// What a name looks like, for telling names apart as a reader does: NFKC,
// case folded, invisible format characters dropped, Cyrillic and Greek
// letters drawn like Latin ones replaced by those.
QString DictionaryNameSkeleton(const QString& name);

// Throws ImportError (Vietnamese message) when name cannot be the name of a
// new dictionary: empty, holding a quote, apostrophe, slash, '|' or control
// character, longer than kMaxDictionaryNameLength, reserved by the program,
// or looking like (DictionaryNameSkeleton) the name of a file in dic/ or of a
// catalogue row ("AVA", "ava", Cyrillic "АVA").
void CheckNewDictionaryName(TNodesDatabase& db, const QString& name);

struct ImportResult
{
    QString path;
    qint64 entries = 0;
    qint16 did = 0;
};

// The whole import: CheckNewDictionaryName; ImportError with the limit message
// when the dictionary list is full (DictionaryLimit); removal of the temporary
// files that imports killed more than ten minutes ago left in dic/;
// ConvertDictionary into DictFileName(name), then the catalogue row as the
// dictionary manager adds one (did = MaxDid + 1, visible, ord = did, num =
// entries), in one transaction. On any failure nothing stays behind: no file,
// no row. A progress callback may throw to stop the import.
ImportResult ImportDictionary(TNodesDatabase& db, ImportFormat format, const QString& name,
                              const QString& source, const ImportProgress& progress = {},
                              const ImportOptions& options = {});

} // namespace mivo
