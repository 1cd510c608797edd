// The program's last error handler: an exception out of a slot or an event
// handler reaches the error report and the program goes on.

#include "mivoApplication.h"

#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

mivo::MivoApplication* application = nullptr;

TEST(MivoApplicationTest, AThrowingSlotIsReportedAndTheLoopGoesOn)
{
    QStringList reported;
    application->setErrorHandler([&](const QString& message) {
        reported.append(message);
        // An error while the report is open is only logged, never recursed into.
        throw std::runtime_error("in the handler");
    });
    int after = 0;
    QTimer::singleShot(0, [] { throw std::runtime_error("Lỗi trong một khe"); });
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(10, [&] {
        ++after;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_EQ(reported, (QStringList{u"Lỗi trong một khe"_s, u"Lỗi không rõ nguyên nhân."_s}));
    EXPECT_EQ(after, 1);
    application->setErrorHandler(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mivo::MivoApplication app(argc, argv);
    application = &app;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
