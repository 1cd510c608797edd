#pragma once

#include <QSet>
#include <QString>

// An installed Mivo keeps its shipped data read-only in <prefix>/share/mivo
// and gives every user a program folder of their own. Rule:
//   - the executable's folder holds dic/: it is the program folder (portable:
//     a build tree, an unpacked archive, the tests);
//   - else <executable folder>/../share/mivo holds dic/: installed; the
//     program folder is $XDG_DATA_HOME/mivo/ (default ~/.local/share/mivo/),
//     seeded from the shared folder.
namespace mivo {

// executableFolder/../share/mivo/ when it holds dic/, else empty.
QString InstalledDataFolder(const QString& executableFolder);

// $XDG_DATA_HOME/mivo/, or $HOME/.local/share/mivo/ when that is unset or
// not absolute; ends with '/'.
QString PerUserFolder();

// The files of dic/ each user owns and changes: copied from the shared folder
// once, never replaced afterwards (an upgrade does not touch them).
bool IsUserOwnedFile(const QString& fileName);

// Makes user (created 0700) a program folder over shared:
//   - user-owned files of shared/dic are copied where missing (a removed or
//     set-aside history.dat comes back pristine at the next start);
//   - every other dictionary of shared/dic is linked (a symbolic link, so an
//     upgrade's newer file is used at once) the first time it is seen; the
//     names seen are kept in user/shipped.txt, so a dictionary the user
//     deleted stays deleted while one a later package adds appears; a name
//     the package no longer ships leaves the list (its dangling link stays
//     for the store to retire with its catalogue row, so the package may
//     bring it back later);
//   - the other top-level entries (themes, the sound store, licences) are
//     linked where missing;
//   - a link into another copy of the shared data (a moved program, a
//     build's stage) is pointed at this one.
// Never overwrites or deletes anything in user. Returns an error text in
// Vietnamese, empty on success.
QString SeedUserFolder(const QString& shared, const QString& user);

// The file names ("AVA.dic") of user/shipped.txt: the shipped dictionaries
// this user has been given.
QSet<QString> SeenShippedDictionaries(const QString& user);

} // namespace mivo
