#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/time/clock.h"

namespace platform::web {

// Where the web sound's samples go: the page's audio output, live or offline, in play; a
// recording in tests. A run is a stretch of samples counted from 0 at a clock time.
class SampleOutput {
  public:
    virtual ~SampleOutput() = default;
    // A new run begins: its sample 0 stands for this clock time.
    virtual void beginRun(Nanoseconds originClockTime) = 0;
    // Samples of the current run, from `firstSample` on; each call follows the last.
    virtual void play(std::int64_t firstSample, const float* samples, std::size_t count) = 0;
    // Whatever sounds from this sample of the run on falls silent.
    virtual void stopAt(std::int64_t sample) = 0;
    // Asks for one call of the sink's flush() at about this clock time, in place of any asked
    // for before; the offline output does without.
    virtual void flushAt(Nanoseconds clockTime) = 0;
};

}  // namespace platform::web
