/*
 * Checks NeedsSandboxOff over a table of users and environments: it must answer true only for root
 * (user 0), and only when neither QTWEBENGINE_DISABLE_SANDBOX is set nor
 * QTWEBENGINE_CHROMIUM_FLAGS already holds --no-sandbox among other flags.
 */
#include "webEngineSandbox.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(WebEngineSandboxTest, OffOnlyForRootWithoutAChoiceOfItsOwn)
{
    struct Case
    {
        const char* name;
        uid_t user;
        std::vector<std::pair<QString, QString>> variables;
        bool off;
    };
    const std::vector<Case> cases = {
        {"root", 0, {}, true},
        {"a user", 1000, {}, false},
        {"root, already off", 0, {{u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s}}, false},
        {"root, Chromium flag",
         0,
         {{u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--foo --no-sandbox"_s}},
         false},
        {"root, other flags", 0, {{u"QTWEBENGINE_CHROMIUM_FLAGS"_s, u"--foo"_s}}, true},
    };
    for (const Case& c : cases) {
        // A default QProcessEnvironment is empty, so each case sees only its own variables.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.variables)
            environment.insert(name, value);
        EXPECT_EQ(mivo::NeedsSandboxOff(c.user, environment), c.off) << c.name;
    }
}

} // namespace
