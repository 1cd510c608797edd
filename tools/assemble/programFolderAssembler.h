#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace mivo::databuild {

// One catalogue row of the shipped program folder.
struct ShippedDictionary
{
    QString name;
    QString source;       // ready dictionary file; empty: the user's own dictionary
    bool builtIn = false; // may not be removed by the user
};

struct ProgramFolderPlan
{
    QString programDir;                    // the ready program folder (executables live there)
    QList<ShippedDictionary> dictionaries; // catalogue order
    QString vocabulary;                    // Vocabulary.dat to ship
    QString sound;                         // sound store, copied into the program folder itself
    // Further files: target (relative to programDir) and source.
    QList<QPair<QString, QString>> files;
};

// Fills programDir for a first start, and refreshes it without losing what a
// user wrote there since:
// - dic/NAME.dic of every dictionary with a source, dic/Vocabulary.dat, the
//   sound store and the further files are written anew; the words marked
//   learned in an old Vocabulary.dat stay marked in the new one.
// - dic/NAME.dic of a dictionary without a source (empty), dic/history.dat and
//   dic/Learned.dat (pristine) are written only where none exists.
// - dic/mivo.dic, when missing: one visible row per dictionary (did and ord
//   1, 2, ... in plan order, built_in as given), config dic = "Auto". An
//   existing catalogue is updated instead: the plan's rows get their num and
//   built_in anew, plan dictionaries it lacks are appended (visible, after the
//   highest did and ord); other rows and the config stay.
// num is always the entry count of the file in dic/. The catalogue is written
// last, and every file an existing one lists stays in place throughout.
// Existing user files and catalogues must open with passPhrase: otherwise
// nothing is written (DataBuildError). Throws DataBuildError or StoreError.
void AssembleProgramFolder(const ProgramFolderPlan& plan, const QString& passPhrase);

// SELECT COUNT(*) FROM nodes of a keyed dictionary file.
qint64 CountEntries(const QString& dictionaryFile, const QString& passPhrase);

} // namespace mivo::databuild
