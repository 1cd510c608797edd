#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace mivo::databuild {

// One catalogue row of the shipped program folder.
struct ShippedDictionary
{
    QString name;
    QString source;       // ready dictionary file; empty: a new empty dictionary
    bool builtIn = false; // may not be removed by the user
};

struct ProgramFolderPlan
{
    QString programDir;                    // the ready program folder (executables live there)
    QList<ShippedDictionary> dictionaries; // catalogue order
    QString vocabulary;                    // Vocabulary.dat to ship
    QString sound;                         // sound store, copied into the program folder itself
    QString themes; // folder whose content goes to themes/classic; may be empty or missing
    // Further files: target (relative to programDir) and source.
    QList<QPair<QString, QString>> files;
};

// Fills programDir for a first start: dic/NAME.dic for every dictionary,
// dic/mivo.dic with one visible catalogue row per dictionary (did and ord
// 1, 2, ... in plan order, num = the entry count of its file, built_in as
// given) and config dic = "Auto", pristine dic/history.dat and dic/Learned.dat,
// dic/Vocabulary.dat, the sound store, themes/classic/ and the further files.
// Every file named here is written anew; other files of the folder stay.
// Throws DataBuildError or StoreError.
void AssembleProgramFolder(const ProgramFolderPlan& plan, const QString& passPhrase);

// SELECT COUNT(*) FROM nodes of a keyed dictionary file.
qint64 CountEntries(const QString& dictionaryFile, const QString& passPhrase);

} // namespace mivo::databuild
