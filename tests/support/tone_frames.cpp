#include "support/tone_frames.h"

#include "platform/console.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/testing/virtual_clock.h"
#include "platform/testing/virtual_time_of_day.h"

namespace testsupport {
namespace {

// A tone sink that keeps a snapshot of the console's screen with every tone it is given.
class FrameRecorder : public platform::ToneSink {
  public:
    void watch(const platform::Console& console) { console_ = &console; }

    void play(const platform::ScheduledTone& tone) override {
        frames_.push_back({{tone.frequencyHz, tone.start / platform::kNanosecondsPerSubTick,
                            tone.durationSubTicks},
                           console_->screen()});
    }
    void stopAt(platform::Nanoseconds) override {}

    std::vector<ToneFrame> takeFrames() { return std::move(frames_); }

  private:
    const platform::Console* console_ = nullptr;
    std::vector<ToneFrame> frames_;
};

}  // namespace

std::vector<ToneFrame> recordToneFrames(Show show, const game::GameState& before,
                                        std::uint32_t generatorState) {
    platform::testing::VirtualClock clock;
    platform::testing::VirtualTimeOfDay timeOfDay(clock, 12 * 3600.0);
    platform::testing::ScriptedTerminal terminal;
    FrameRecorder recorder;
    platform::Console console(terminal, clock, recorder, timeOfDay);
    recorder.watch(console);
    console.generator().setState(generatorState);

    game::Context context{console, before};
    show(context);
    return recorder.takeFrames();
}

}  // namespace testsupport
