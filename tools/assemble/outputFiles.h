#pragma once

#include <QString>

// File chores of the data build. Outputs are always written anew, so a build
// step that ran again leaves exactly what its inputs describe.
namespace mivo::databuild {

// Removes path when it exists; DataBuildError when it cannot.
void RemoveOutput(const QString& path);

// Makes way for a new output file: creates its folder, removes an old file.
void PrepareOutput(const QString& path);

// Copies source to target (folders created), replacing target. The copy is
// written beside the target and renamed into place. Nothing happens when both
// name the same file. DataBuildError on failure.
void CopyReplacing(const QString& source, const QString& target);

// Copies every file below source into target, keeping the sub-folders and
// replacing files of the same name; other files of target stay.
void CopyFolder(const QString& source, const QString& target);

} // namespace mivo::databuild
