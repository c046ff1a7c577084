/*
 * Adapts the page's millisecond clock and local time to the game's clock interfaces.
 */
#include "platform/web/web_clock.h"

#include <cmath>

#include "platform/web/web_page.h"

namespace platform::web {

namespace {
constexpr double kNanosecondsPerMillisecond = 1e6;
}

Nanoseconds WebClock::now() {
    // Rounded down, so a fraction of a nanosecond never makes the time read early.
    return static_cast<Nanoseconds>(
        std::floor(pageClockMilliseconds() * kNanosecondsPerMillisecond));
}

void WebClock::sleepUntil(Nanoseconds deadline) {
    // A deadline already reached returns without yielding to the browser.
    if (now() < deadline) {
        sleepUntilPageClockMilliseconds(static_cast<double>(deadline) / kNanosecondsPerMillisecond);
    }
}

TimeOfDay WebTimeOfDay::now() {
    return timeOfDayAt(localSecondsSinceMidnight());
}

}  // namespace platform::web
