#pragma once

#include "platform/console/console.h"
#include "platform/console/game_hold.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/tone_log.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"

namespace platform::testing {

// The whole platform with test back ends: a virtual clock, a chosen time of day that moves on
// with it, scripted keys, an in-memory screen and a tone log, and the hold that stops the
// clock and the sound together as the real terminal does. A game run on it takes milliseconds
// and every screen, roll and tone can be checked.
struct TestBackEnd {
    explicit TestBackEnd(double startSecondsSinceMidnight = 12 * 3600.0)
        : timeOfDay(clock, startSecondsSinceMidnight),
          console(terminal, clock, toneLog, timeOfDay),
          gameHold(clock, toneLog) {}

    VirtualClock clock;
    VirtualTimeOfDay timeOfDay;
    ScriptedTerminal terminal;
    ToneLog toneLog;
    Console console;
    GameHold gameHold;
};

}  // namespace platform::testing
