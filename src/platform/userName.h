#pragma once

#include <QString>

namespace mivo {

// Login name of the user running the program, as stored in the history and
// learned-word rows: the password database entry of the effective user, else
// $USER; at most 255 characters; "Unknown" when neither can be read.
QString CurrentUserName();

} // namespace mivo
