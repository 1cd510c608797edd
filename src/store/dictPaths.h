#pragma once

#include <QString>
#include <QStringList>

namespace mivo {

// Paths of the data files, all below the data directory (config/dataDirectory.h).

// Data directory + "dic/" + name + ".dic", double quotes removed from name.
// Empty when the name could leave the dic folder (it holds '/' or is "." or
// "..") or is empty: such a name has no file.
// A dictionary name as an SQL schema identifier: in double quotes, inner double
// quotes doubled, so no catalogue name can change a statement.
QString SchemaIdentifier(const QString& name);

QString DictFileName(const QString& name);

// The dictionary name of a file name: double quotes, every "dic/" and every
// ".dic" removed (case-sensitive).
QString DictNameFromFile(const QString& fileName);

QString MainStoreFileName();  // data directory + "dic/mivo.dic"
QString HistoryFileName();    // data directory + "dic/history.dat"
QString VocabularyFileName(); // data directory + "dic/Vocabulary.dat"
QString LearnedFileName();    // data directory + "dic/Learned.dat"

// Lists the *.dic files of the data directory's dic folder except "mivo.dic",
// each as "dic/" + file name, sorted ignoring case, and makes the result the
// shared scanned-file list.
QStringList ScanDicFolder();
const QStringList& ScannedDicFiles();

// True for "Auto"; otherwise true exactly when DictFileName(name) is a file.
bool DictionaryAvailable(const QString& name);

} // namespace mivo
