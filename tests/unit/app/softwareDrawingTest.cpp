/*
 * Tests when the program draws in software and how it sets and removes the environment switch for
 * it. The decision reads only the given QProcessEnvironment: it is software unless MIVO_GPU is 1,
 * or QT_XCB_GL_INTEGRATION or QT_QUICK_BACKEND is set, even to an empty value.
 * PrepareSoftwareDrawing works on the process environment, and ForgetSoftwareDrawingEnvironment
 * removes only what it set.
 */
#include "softwareDrawing.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char* name;
    // Name and value pairs put into an otherwise empty environment.
    std::vector<std::pair<QString, QString>> variables;
    bool software;
};

TEST(SoftwareDrawingTest, OnlyWhenTheUserMadeNoGraphicsChoice)
{
    const std::vector<Case> cases = {
        {"nothing set", {}, true},
        {"other variables", {{u"DISPLAY"_s, u":0"_s}, {u"MIVO_GPU"_s, u"0"_s}}, true},
        {"GL asked for", {{u"MIVO_GPU"_s, u"1"_s}}, false},
        {"own GL integration", {{u"QT_XCB_GL_INTEGRATION"_s, u"xcb_egl"_s}}, false},
        {"own Quick backend", {{u"QT_QUICK_BACKEND"_s, u"opengl"_s}}, false},
        {"empty but set", {{u"QT_QUICK_BACKEND"_s, QString()}}, false},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.variables)
            environment.insert(name, value);
        EXPECT_EQ(mivo::WantsSoftwareDrawing(environment), c.software) << c.name;
    }
}

TEST(SoftwareDrawingTest, TheGlSwitchDoesNotReachStartedPrograms)
{
    // Clears every variable that counts as a choice, so Prepare finds none, sets none for the GL
    // integration and returns true.
    qunsetenv("QT_XCB_GL_INTEGRATION");
    qunsetenv("QT_QUICK_BACKEND");
    qunsetenv("MIVO_GPU");
    ASSERT_TRUE(mivo::PrepareSoftwareDrawing());
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "none");
    mivo::ForgetSoftwareDrawingEnvironment();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));

    // A choice of the user's own is left in place.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    // With a value of the user's own Prepare returns false, and Forget leaves that value in place.
    EXPECT_FALSE(mivo::PrepareSoftwareDrawing());
    mivo::ForgetSoftwareDrawingEnvironment();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "xcb_glx");
    qunsetenv("QT_XCB_GL_INTEGRATION");
}

} // namespace
