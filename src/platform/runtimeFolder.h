#pragma once

#include <QString>

#include <sys/types.h>

namespace mivo {

// True when path is a real folder (not a symbolic link) owned by uid that
// nobody else may read, write or enter.
bool IsPrivateFolder(const QString& path, uid_t uid);

// The current user's private folder for the instance socket and the page
// files, without a trailing '/'. In order: $XDG_RUNTIME_DIR, /run/user/<uid>
// (each only when IsPrivateFolder), then <temp>/mivo-<uid> and the cache
// folder's mivo-runtime, created 0700 and used only when IsPrivateFolder
// holds afterwards (a folder another user made first is never used). Empty
// when none qualifies; error then says why.
QString RuntimeFolder(QString* error = nullptr);

// RuntimeFolder() + "/mivo-" + a key of the canonical program folder,
// created 0700: the socket and page files of one program folder, so two
// installations (or test folders) never meet. Empty when RuntimeFolder() is.
QString InstanceRuntimeFolder(QString* error = nullptr);

} // namespace mivo
