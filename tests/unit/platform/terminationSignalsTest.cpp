#include "platform/terminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>

using namespace mivo;

namespace {

// A real signal sent to this process arrives on the event loop, once per
// signal; after the watcher is gone the default actions are back.
TEST(TerminationSignalsTest, SignalsArriveOnTheEventLoop)
{
    std::vector<int> received;
    {
        TerminationSignals watcher;
        ASSERT_TRUE(watcher.installed());
        QObject::connect(&watcher, &TerminationSignals::terminationRequested,
                         [&](int number) { received.push_back(number); });
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGHUP), 0);
        QElapsedTimer clock;
        clock.start();
        while (received.size() < 2 && !clock.hasExpired(10000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP}));
    struct sigaction current
    {
    };
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

} // namespace
