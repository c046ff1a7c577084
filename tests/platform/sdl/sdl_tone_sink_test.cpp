#include "platform/sdl/sdl_tone_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Read from the sound threads as well, so its time is atomic; it moves only when told.
class StillClock : public Clock {
  public:
    Nanoseconds now() override { return time_.load(); }
    void sleepUntil(Nanoseconds) override {}
    void advance(Nanoseconds by) { time_ += by; }

  private:
    std::atomic<Nanoseconds> time_{5 * kNanosecondsPerSecond};
};

// The notices a sink's silence listener was given, from whichever thread gave them.
class ToldOfSilence {
  public:
    SdlToneSink::SilenceListener listener() {
        return [this](const std::string& notice) {
            const std::lock_guard lock(mutex_);
            told_.push_back(notice);
        };
    }
    std::vector<std::string> told() const {
        const std::lock_guard lock(mutex_);
        return told_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> told_;
};

// Chooses the SDL audio driver for one test and puts the old choice back after.
class SdlToneSinkTest : public ::testing::Test {
  protected:
    void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    void SetUp() override {
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            previous_ = previous;
        }
    }
    void TearDown() override {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        unsetenv("SDL_DISKAUDIOFILE");
    }

    StillClock clock_;

  private:
    std::optional<std::string> previous_;
};

TEST_F(SdlToneSinkTest, DummyDeviceOpensTakesTonesAndClosesTwice) {
    useDriver("dummy");
    for (int opening = 1; opening <= 2; ++opening) {
        std::string whyNot;
        auto sink = SdlToneSink::open(clock_, "KAZOOTRON tests", whyNot);
        ASSERT_NE(sink, nullptr) << whyNot;
        ASSERT_TRUE(sink->waitUntilAnswered(std::chrono::seconds(5))) << sink->silenceNotice();
        EXPECT_FALSE(sink->deviceLost());
        EXPECT_EQ(sink->silenceNotice(), "");
        EXPECT_GT(sink->sampleRateHz(), 0);
        EXPECT_GT(sink->latency(), 0);
        EXPECT_LT(sink->latency(), kNanosecondsPerSecond / 10);
        Nanoseconds start = clock_.now();
        for (const int frequencyHz : {1000, 0, 9000, 32767, 37}) {
            const ScheduledTone tone{frequencyHz, start, 22};
            sink->play(tone);
            start = tone.end();
        }
        sink->stopAt(start - 11 * kNanosecondsPerSubTick);
        sink->play({440, start, 22});
    }
}

TEST_F(SdlToneSinkTest, UnknownDriverReportsWhyAndLeavesTheGameSilent) {
    useDriver("no-such-sound-driver");
    std::string whyNot;
    const auto sink = SdlToneSink::open(clock_, "KAZOOTRON tests", whyNot);
    ASSERT_NE(sink, nullptr) << whyNot;
    // Told from the sink's thread as it finds no device, or at once if it had already.
    ToldOfSilence toldFirst;
    sink->tellWhenSilent(toldFirst.listener());
    EXPECT_FALSE(sink->waitUntilAnswered(std::chrono::seconds(5)));
    EXPECT_TRUE(sink->deviceLost());
    EXPECT_EQ(toldFirst.told(), std::vector<std::string>{sink->silenceNotice()});
    ToldOfSilence toldLate;
    sink->tellWhenSilent(toldLate.listener());
    EXPECT_EQ(toldLate.told(), std::vector<std::string>{sink->silenceNotice()});
    // The player's sentence first, then SDL's own words for whoever looks into it.
    const std::string notice = sink->silenceNotice();
    EXPECT_TRUE(
        notice.starts_with("no sound device could be opened, so the game played silent. "
                           "To hear it, play where the machine has sound"))
        << notice;
    EXPECT_NE(notice.find(". SDL said: "), std::string::npos) << notice;
    EXPECT_NE(notice.find("no-such-sound-driver"), std::string::npos) << notice;
    sink->play({440, clock_.now(), 22});  // taken, and dropped
}

// SDL's disk driver writing into a pipe that nobody reads: opening it blocks until a reader
// comes. The game must never wait for that.
TEST_F(SdlToneSinkTest, ADeviceThatDoesNotAnswerIsGivenUpAfterASecondOfTheClock) {
    const std::filesystem::path fifo = std::filesystem::temp_directory_path() /
                                       ("kazootron-sink-" + std::to_string(getpid()) + ".fifo");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    useDriver("disk");
    setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    std::string whyNot;
    auto sink = SdlToneSink::open(clock_, "KAZOOTRON tests", whyNot);
    ASSERT_NE(sink, nullptr) << whyNot;
    ToldOfSilence told;
    sink->tellWhenSilent(told.listener());
    // Every call returns while the device hangs; the tones wait for it.
    sink->play({440, clock_.now(), 22});
    sink->stopAt(clock_.now() + kNanosecondsPerSubTick);
    sink->pause();
    sink->resume();
    EXPECT_FALSE(sink->waitUntilAnswered(std::chrono::milliseconds(50)));
    EXPECT_FALSE(sink->deviceLost()) << "given up before its second was over";
    clock_.advance(kNanosecondsPerSecond - 1);
    EXPECT_FALSE(sink->deviceLost());
    EXPECT_TRUE(told.told().empty()) << "told of a silence before its second was over";
    clock_.advance(1);
    // The next tone finds it given up, and says so that moment.
    sink->play({440, clock_.now(), 22});
    EXPECT_EQ(told.told().size(), 1U);
    EXPECT_TRUE(sink->deviceLost());
    EXPECT_EQ(told.told().size(), 1U) << "told of the same silence twice";
    EXPECT_EQ(sink->silenceNotice(),
              "the sound device did not answer within a second, so the game played silent. To "
              "hear it, check that the sound system is running, then play again.");
    sink->play({440, clock_.now(), 22});  // dropped
    // A reader lets the opening finish; the sink, having given it up, closes it and stays
    // silent.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader, 0);
    EXPECT_FALSE(sink->waitUntilAnswered(std::chrono::milliseconds(50)));
    sink.reset();
    close(reader);
    std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace platform
