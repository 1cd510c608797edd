#include <gtest/gtest.h>

#include <QGuiApplication>

// The clipboard needs a QGuiApplication; the offscreen platform keeps the tests
// headless, also while CTest lists them.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
