#pragma once

#include <QString>

// File chores of the data build. Built files are written anew, so a build
// step that ran again leaves exactly what its inputs describe.
namespace mivo::databuild {

// Removes path when it exists; DataBuildError when it cannot.
void RemoveOutput(const QString& path);

// Makes way for a new output file: creates its folder, removes an old file.
void PrepareOutput(const QString& path);

// Copies source to target (folders created), replacing target. The copy is
// written beside the target and renamed into place (MoveReplacing). Nothing happens when both
// name the same file. DataBuildError on failure.
void CopyReplacing(const QString& source, const QString& target);

// Renames the finished file part into place as target, replacing target in
// one step (target never goes missing); part is removed when that fails. DataBuildError on failure.
void MoveReplacing(const QString& part, const QString& target);

} // namespace mivo::databuild
