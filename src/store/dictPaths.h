#pragma once

#include <QString>
#include <QStringList>

namespace mivo {

// Paths of the data files, all below the data directory (config/dataDirectory.h).

// A dictionary name as an SQL schema identifier: in double quotes, inner double
// quotes doubled, so no catalogue name can change a statement.
QString SchemaIdentifier(const QString& name);

// Data directory + "dic/" + name + ".dic", double quotes removed from name.
// Empty when the name could leave the dic folder (it holds '/' or is "." or
// "..") or is empty: such a name has no file.
QString DictFileName(const QString& name);

// Names no dictionary file may take (ignoring case): "Auto", the main store
// "mivo", the user files attached as "Vocabulary" and "Learned", and SQLite's
// own schemas "main" and "temp".
bool IsReservedDictionaryName(const QString& name);

// The dictionary name of a file name: double quotes, every "dic/" and every
// ".dic" removed (case-sensitive).
QString DictNameFromFile(const QString& fileName);

QString MainStoreFileName();  // data directory + "dic/mivo.dic"
QString HistoryFileName();    // data directory + "dic/history.dat"
QString VocabularyFileName(); // data directory + "dic/Vocabulary.dat"
QString LearnedFileName();    // data directory + "dic/Learned.dat"
// The untouched copy of a user file that ships in the program folder:
// program folder + "dic/" + fileName ("history.dat", "Vocabulary.dat", ...).
QString PristineFileName(const QString& fileName);

// Lists the *.dic files of the data directory's dic folder except "mivo.dic",
// each as "dic/" + file name, sorted ignoring case, and makes the result the
// shared scanned-file list.
QStringList ScanDicFolder();
const QStringList& ScannedDicFiles();

// True for "Auto"; otherwise true exactly when DictFileName(name) is a file.
bool DictionaryAvailable(const QString& name);

} // namespace mivo
