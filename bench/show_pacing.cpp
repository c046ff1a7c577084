// How closely each superpower show keeps to the pace its tones and the flood's scroll holds
// set, on the real clock. Run it on a quiet machine: the deviation is what the player would
// notice as a show dragging or rushing.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "game/game_state.h"
#include "platform/console.h"
#include "platform/screen_model.h"
#include "platform/terminal/system_clock.h"
#include "platform/testing/scripted_terminal.h"
#include "platform/tone_sink.h"
#include "shows/shows.h"

namespace {

struct PacedShow {
    std::string_view name;
    std::string_view banner;  // the show's flood banner, to count the flood's scrolls
    void (*show)(game::Context&);
};

// Other shows are added here, one line each.
constexpr std::array kShows = {
    PacedShow{"sugarlips", "SUGARLIPS! ", shows::showSugarlips},
    PacedShow{"waternose", "WATERNOSE! ", shows::showWaternose},
    PacedShow{"flatulence", " FLATULENCE! ", shows::showFlatulence},
    PacedShow{"third eye", "THIRD EYE! ", shows::showThirdEye},
    PacedShow{"vampirism", "VAMPIRISM! ", shows::showVampirism},
    PacedShow{"lava breath", "LAVA BREATH! ", shows::showLavaBreath},
    PacedShow{"attractiveness", "ATTRACTIVENESS! ", shows::showAttractiveness},
    PacedShow{"frog tongue", "FROG TONGUE! ", shows::showFrogTongue},
    PacedShow{"weird birthmark", " WEIRD  BIRTHMARK! ", shows::showWeirdBirthmark},
    PacedShow{"space-age glasses", "SPACE-AGE  GLASSES! ", shows::showSpaceAgeGlasses},
};

// No sound, but a tally of what would have sounded and when the last of it ends.
class TallyingSilentSink : public platform::SilentToneSink {
  public:
    void play(const platform::ScheduledTone& tone) override {
        if (totalSubTicks_ == 0) {
            firstStart_ = tone.start;
        }
        totalSubTicks_ += tone.durationSubTicks;
        lastEnd_ = tone.end();
    }
    std::int64_t totalSubTicks() const { return totalSubTicks_; }
    platform::Nanoseconds firstStart() const { return firstStart_; }
    platform::Nanoseconds lastEnd() const { return lastEnd_; }

  private:
    std::int64_t totalSubTicks_ = 0;
    platform::Nanoseconds firstStart_ = 0;
    platform::Nanoseconds lastEnd_ = 0;
};

// The scrolls of a flood from a cleared screen, by the screen's own writing rules.
int floodScrolls(std::string_view banner) {
    platform::ScreenModel screen;
    int scrolls = 0;
    screen.setScrollObserver([&scrolls] { ++scrolls; });
    for (int copy = 1; copy <= 1000; ++copy) {
        screen.writeText(banner);
    }
    return scrolls;
}

game::GameState stateBeforeShow() {
    game::GameState state;
    state.beanName = "Bob";
    state.beanColour = "green";
    state.roll = 8;
    state.beanHitPoints = 15;
    state.harryHitPoints = 17;
    state.turnName = "Bob";
    return state;
}

double milliseconds(platform::Nanoseconds duration) {
    return static_cast<double>(duration) / 1e6;
}

}  // namespace

int main() {
    // The flood's share of the deviation is shown apart: it is the time from the show's start to
    // its first tone against the scroll holds alone.
    std::printf("%-20s %12s %12s %12s %12s\n", "show", "measured ms", "expected ms", "deviation ms",
                "of it flood");
    for (const PacedShow& paced : kShows) {
        platform::SystemClock clock;
        platform::SystemTimeOfDay timeOfDay;
        platform::testing::ScriptedTerminal terminal;
        TallyingSilentSink sink;
        platform::Console console(terminal, clock, sink, timeOfDay);
        game::Context context{console, stateBeforeShow()};

        const platform::Nanoseconds start = clock.now();
        paced.show(context);
        // A show returns as its last tone starts; the scene lasts until that tone has ended.
        clock.sleepUntil(sink.lastEnd());
        const platform::Nanoseconds measured = clock.now() - start;

        const platform::Nanoseconds scrollHolds =
            floodScrolls(paced.banner) * platform::Console::kScrollInterval;
        const platform::Nanoseconds expected =
            sink.totalSubTicks() * platform::kNanosecondsPerSubTick + scrollHolds;
        const platform::Nanoseconds floodDeviation = sink.firstStart() - start - scrollHolds;
        std::printf("%-20.*s %12.1f %12.1f %+12.1f %+12.1f\n", static_cast<int>(paced.name.size()),
                    paced.name.data(), milliseconds(measured), milliseconds(expected),
                    milliseconds(measured - expected), milliseconds(floodDeviation));
    }
    return 0;
}
