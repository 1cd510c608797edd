#pragma once

#include <QString>

// Where the vocabulary-drill program `pravo` keeps its things, and its
// settings file. The program itself is someone else's: it lives next to this
// one in the program folder, its lessons are keyed SQLite files, its settings
// sit in Pravo.ini under the user's data folder.
namespace mivo {

// The lesson the drill program starts with. Its file ships with the drill
// program into the dat/ folder of the program folder, so it may be missing.
inline const QString kDefaultLesson = QStringLiteral("Mivo");

// ProgramFolder() + "pravo".
QString PravoProgramPath();
// The drill program is an executable file next to this program.
bool PravoInstalled();

// $XDG_DATA_HOME/Pravo/ (~/.local/share/Pravo/ when the variable is unset or
// not absolute), ending with '/'. Not created here.
QString PravoAppFolder();
// Creates PravoAppFolder() when missing; false when it cannot be made.
bool CreatePravoAppFolder();
// What the user is told when CreatePravoAppFolder() failed.
QString PravoAppFolderError();

// DataDir of [App] in PravoAppFolder() + "App.ini" (absolute; default
// PravoAppFolder()), ending with "Pravo/": the folder of Pravo.ini and of the
// user's own lessons. Anything unreadable gives PravoAppFolder().
QString PravoDataDir();
// PravoDataDir() + "Pravo.ini".
QString PravoSettingsFile();

// [Preferences] of Pravo.ini. Reading never fails (defaultValue instead);
// writing answers whether the value was stored.
QString ReadPravoSetting(const QString& key, const QString& defaultValue);
bool WritePravoSetting(const QString& key, const QString& value);

// Lesson of Pravo.ini, kDefaultLesson when unset.
QString CurrentLesson();
// ProgramFolder() + "dat/" + kDefaultLesson + ".dat".
QString DefaultLessonFile();
// The default lesson's file for the default lesson; otherwise PravoDataDir() +
// lesson + ".dat", or the default lesson's file when that one does not exist
// (or the name would leave the folder).
QString CurrentLessonFile();
// ProgramFolder() + "dat/" + CurrentLesson() + "_" + accent + ".snd".
QString LessonSoundFileName(const QString& accent);

} // namespace mivo
