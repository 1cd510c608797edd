/*
 * Checks that CurrentUserName is non-empty, at most 255 characters, and equal to the passwd login
 * name of the effective uid; without a passwd entry, it must equal $USER, or "Unknown" when that
 * is empty.
 */
#include "platform/userName.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace mivo;
using namespace Qt::StringLiterals;

namespace {

TEST(UserNameTest, IsTheLoginNameOfTheEffectiveUser)
{
    const QString name = CurrentUserName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 255);
    const passwd* entry = getpwuid(geteuid());
    if (entry)
        EXPECT_EQ(name, QString::fromLocal8Bit(entry->pw_name));
    else
        EXPECT_EQ(name, qEnvironmentVariableIsEmpty("USER") ? u"Unknown"_s
                                                            : qEnvironmentVariable("USER"));
}

} // namespace
