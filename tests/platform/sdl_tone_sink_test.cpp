/*
 * Opens the tone sink on an SDL audio driver chosen through the environment, and checks that it
 * takes tones on the dummy driver and gives a reason when the driver is unknown. The fixture
 * restores the variable afterwards; each test has to choose its driver before it opens the sink.
 */
#include "platform/sdl/sdl_tone_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Read from the sound thread as well, so its time is atomic; it never needs to move.
class StillClock : public Clock {
  public:
    Nanoseconds now() override { return time_.load(); }
    void sleepUntil(Nanoseconds) override {}

  private:
    std::atomic<Nanoseconds> time_{5 * kNanosecondsPerSecond};
};

// Chooses the SDL audio driver for one test and puts the old choice back after.
class SdlToneSinkTest : public ::testing::Test {
  protected:
    void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    void SetUp() override {
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string, since a later setenv may invalidate the pointer getenv
            // returned.
            previous_ = previous;
        }
    }
    void TearDown() override {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

    StillClock clock_;

  private:
    std::optional<std::string> previous_;
};

TEST_F(SdlToneSinkTest, DummyDeviceOpensTakesTonesAndClosesTwice) {
    useDriver("dummy");
    // The sink is destroyed at the end of each pass, so the second pass opens the device again
    // after a close.
    for (int opening = 1; opening <= 2; ++opening) {
        std::string whyNot;
        auto sink = SdlToneSink::open(clock_, whyNot);
        ASSERT_NE(sink, nullptr) << whyNot;
        EXPECT_GT(sink->sampleRateHz(), 0);
        EXPECT_GT(sink->latency(), 0);
        EXPECT_LT(sink->latency(), kNanosecondsPerSecond / 10);
        Nanoseconds start = clock_.now();
        for (const int frequencyHz : {1000, 0, 9000, 32767, 37}) {
            const ScheduledTone tone{frequencyHz, start, 22};
            sink->play(tone);
            start = tone.end();
        }
        // Falls halfway through the last 22 sub-tick tone; the next one then starts at that tone's
        // original end.
        sink->stopAt(start - 11 * kNanosecondsPerSubTick);
        sink->play({440, start, 22});
    }
}

TEST_F(SdlToneSinkTest, UnknownDriverReportsWhyAndLeavesTheGameSilent) {
    useDriver("no-such-sound-driver");
    std::string whyNot;
    const auto sink = SdlToneSink::open(clock_, whyNot);
    EXPECT_EQ(sink, nullptr);
    EXPECT_FALSE(whyNot.empty());
}

}  // namespace
}  // namespace platform
