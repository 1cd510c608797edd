// The audio tests run players, voices and downloads on a Qt event loop, with a
// PulseAudio daemon of their own (a null sink) for the whole process.

#include "audioTestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace mivo::test {
namespace {

std::unique_ptr<PulseAudioSession> session;

class PulseEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { session = std::make_unique<PulseAudioSession>(); }
    void TearDown() override { session.reset(); }
};

} // namespace

PulseAudioSession& Pulse()
{
    return *session;
}

} // namespace mivo::test

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new mivo::test::PulseEnvironment);
    return RUN_ALL_TESTS();
}
