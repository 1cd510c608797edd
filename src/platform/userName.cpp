/*
 * Gives the login name of the effective user from the password database, falling back to $USER,
 * then "Unknown", cut to kMaxUserName UTF-16 units.
 */
#include "platform/userName.h"

#include <QByteArray>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace mivo {

namespace {

// The rows that store the name were sized for it; longer names are cut.
constexpr int kMaxUserName = 255;

QString passwordEntryName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system sets no limit; 16384 bytes are then used.
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    // An error or a missing entry gives an empty name, which sends CurrentUserName to $USER.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name)
        return {};
    return QFile::decodeName(QByteArray(found->pw_name));
}

} // namespace

QString CurrentUserName()
{
    QString name = passwordEntryName();
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        return u"Unknown"_s;
    return name.left(kMaxUserName);
}

} // namespace mivo
