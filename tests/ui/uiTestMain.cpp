#include "pageHarness.h"

#include "ui/definition/resourceSchemeHandler.h"

#include <QApplication>

#include <gtest/gtest.h>

// All page tests of one executable share one browser (see PageHarness::shared).
int main(int argc, char** argv)
{
    // Headless by default, also when run by hand; the sandbox cannot start as root.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mivo::ResourceSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    mivo::test::PageHarness::releaseShared();
    return result;
}
