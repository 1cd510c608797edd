#pragma once

#include "pulseAudioSession.h"

namespace mivo::test {

// The process's PulseAudio session, started before the first test and
// stopped after the last (audioTestMain.cpp).
PulseAudioSession& Pulse();

} // namespace mivo::test

// Skips a test that needs sound output when this machine cannot give it.
#define MIVO_REQUIRE_SOUND()                                                                       \
    do {                                                                                           \
        if (!::mivo::test::Pulse().running())                                                      \
            GTEST_SKIP() << "no sound output: " << ::mivo::test::Pulse().failure().toStdString();  \
    } while (false)
