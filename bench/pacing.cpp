// How closely each scene keeps the pace its tones set, on the real clock. A scene that drags or
// rushes, or a tone handed over late, is what the player would notice; the sink here plays
// nothing, so only the game's own timing is measured.
#include "bench/pacing.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "battle/end_screens.h"
#include "battle/superpowers.h"
#include "bench/statistics.h"
#include "game/game_state.h"
#include "game/title_screen.h"
#include "platform/console/console.h"
#include "platform/posix/system_clock.h"
#include "platform/sound/tone_sink.h"
#include "platform/testing/scripted_terminal.h"
#include "support/known_show_state.h"

namespace bench {
namespace {

struct Scene {
    std::string_view name;
    void (*play)(game::Context&);
};

// The order here is the order of play and of the printed rows. The heading in measurePacing spells
// out 14 scenes and 10 shows by hand, so a scene added or removed here needs that text changed
// too.
constexpr std::array kScenes = {
    Scene{"sugarlips", battle::playBeanSuperpower<game::Superpower::sugarlips>},
    Scene{"waternose", battle::playBeanSuperpower<game::Superpower::waternose>},
    Scene{"flatulence", battle::playBeanSuperpower<game::Superpower::flatulence>},
    Scene{"third eye", battle::playBeanSuperpower<game::Superpower::thirdEye>},
    Scene{"vampirism", battle::playBeanSuperpower<game::Superpower::vampirism>},
    Scene{"lava breath", battle::playBeanSuperpower<game::Superpower::lavaBreath>},
    Scene{"attractiveness", battle::playBeanSuperpower<game::Superpower::attractiveness>},
    Scene{"frog tongue", battle::playBeanSuperpower<game::Superpower::frogTongue>},
    Scene{"weird birthmark", battle::playBeanSuperpower<game::Superpower::weirdBirthmark>},
    Scene{"space-age glasses", battle::playBeanSuperpower<game::Superpower::spaceAgeGlasses>},
    Scene{"mean power", battle::playMeanPower},
    Scene{"victory", battle::showVictory},
    Scene{"defeat", battle::showDefeat},
    Scene{"title tune", game::showTitle},
};

struct HandedTone {
    platform::ScheduledTone tone;
    platform::Nanoseconds handedAt = 0;
};

// Plays nothing; notes each tone and the moment it was handed over.
class RecordingSink : public platform::SilentToneSink {
  public:
    // Room for 4096 tones is set aside up front, so up to that many are stored without a
    // reallocation in the middle of a timed scene.
    explicit RecordingSink(platform::Clock& clock) : clock_(clock) { tones_.reserve(4096); }
    void play(const platform::ScheduledTone& tone) override {
        // The clock is read before the entry is stored, so the cost of storing it is not counted
        // in this tone's lateness.
        tones_.push_back({tone, clock_.now()});
    }
    const std::vector<HandedTone>& tones() const { return tones_; }

  private:
    platform::Clock& clock_;
    std::vector<HandedTone> tones_;
};

// CPU time of the whole process, all its threads included; only the difference between two
// readings says anything about one scene.
platform::Nanoseconds processCpuNow() {
    timespec reading{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &reading);
    return static_cast<platform::Nanoseconds>(reading.tv_sec) * platform::kNanosecondsPerSecond +
           reading.tv_nsec;
}

double ms(platform::Nanoseconds duration) {
    return static_cast<double>(duration) / 1e6;
}

struct SceneResult {
    int tones = 0;
    double expectedMs = 0;
    double measuredMs = 0;
    double largestDriftMs = 0;  // the worst tone start, or the end, against its place
    double cpuShare = 0;
};

// Plays one scene with a clock, sink and console of its own, so the tones and scroll holds read
// afterwards belong to this scene alone. Appends one lateness per tone to latenessMs; a scene with
// no tones appends nothing and returns all zeros.
SceneResult playScene(const Scene& scene, std::vector<double>& latenessMs) {
    platform::SystemClock clock;
    platform::SystemTimeOfDay timeOfDay;
    platform::testing::ScriptedTerminal terminal;
    RecordingSink sink(clock);
    platform::Console console(terminal, clock, sink, timeOfDay);
    game::Context context{console, testsupport::knownShowState()};

    const platform::Nanoseconds cpuBefore = processCpuNow();
    const platform::Nanoseconds sceneStart = clock.now();
    scene.play(context);
    // A scene returns as its last tone starts, or, for a tune, as it ends; it lasts until then.
    const std::vector<HandedTone>& tones = sink.tones();
    SceneResult result;
    if (tones.empty()) {
        return result;
    }
    // The CPU reading waits for the last tone's end so that it spans the same stretch as the wall
    // time it is divided by below.
    clock.sleepUntil(tones.back().tone.end());
    const platform::Nanoseconds cpuSpent = processCpuNow() - cpuBefore;

    // A flood scene is timed from its start, since the flood's scroll holds come first; the
    // others from their first tone.
    const bool flooded = console.scrollHolds() > 0;
    // With 25 holds of 7 ms, the first tone is due 175 ms after sceneStart. With none, the origin
    // is the first tone's own start and expected begins at 0, so that tone's drift is 0 by
    // definition.
    const platform::Nanoseconds origin = flooded ? sceneStart : tones.front().tone.start;
    platform::Nanoseconds expected = console.scrollHolds() * platform::Console::kScrollInterval;
    double largestDrift = 0;
    for (const HandedTone& handed : tones) {
        // At this point expected holds only what comes before this tone, so drift is measured from
        // the origin and small slips add up. After a 100 ms tone the next is due at 100 ms; a
        // start at 101.5 ms is a drift of 1.5 ms.
        const double drift = ms(handed.tone.start - (origin + expected));
        largestDrift = std::max(largestDrift, std::abs(drift));
        latenessMs.push_back(ms(handed.handedAt - handed.tone.start));
        expected += handed.tone.durationSubTicks * platform::kNanosecondsPerSubTick;
    }
    const platform::Nanoseconds measured = tones.back().tone.end() - origin;
    largestDrift = std::max(largestDrift, std::abs(ms(measured - expected)));

    result.tones = static_cast<int>(tones.size());
    result.expectedMs = ms(expected);
    result.measuredMs = ms(measured);
    result.largestDriftMs = largestDrift;
    // Divided by the time from sceneStart, not from origin, because the CPU count also began
    // there.
    result.cpuShare =
        static_cast<double>(cpuSpent) / static_cast<double>(tones.back().tone.end() - sceneStart);
    return result;
}

}  // namespace

// Plays the scenes one after another in real time and fills two parts of the table from that
// single pass. Lateness is pooled over all tones, so scenes with many tones weigh more in its
// percentiles, while the CPU mean counts each scene once.
void measurePacing(FigureTable& table) {
    std::printf("Pacing on the real clock (no sound device; the sink notes each hand-over)\n");
    std::printf("  %-18s %6s %12s %12s %10s %10s %8s\n", "scene", "tones", "expected ms",
                "measured ms", "drift ms", "late p99", "CPU");
    std::vector<double> allLatenessMs;
    double worstDriftMs = 0;
    std::string_view worstDriftScene;
    double showCpuShareSum = 0;
    double worstCpuShare = 0;
    int cpuScenes = 0;
    for (const Scene& scene : kScenes) {
        std::vector<double> latenessMs;
        const SceneResult result = playScene(scene, latenessMs);
        // A string_view need not end in a null character, so the name is printed with its length,
        // which printf takes as an int.
        std::printf("  %-18.*s %6d %12.1f %12.1f %10.2f %10.3f %7.2f%%\n",
                    static_cast<int>(scene.name.size()), scene.name.data(), result.tones,
                    result.expectedMs, result.measuredMs, result.largestDriftMs,
                    percentile(latenessMs, 0.99), 100 * result.cpuShare);
        std::fflush(stdout);
        // With >= a scene is named even if every drift is 0; on a tie the later scene wins.
        if (result.largestDriftMs >= worstDriftMs) {
            worstDriftMs = result.largestDriftMs;
            worstDriftScene = scene.name;
        }
        showCpuShareSum += result.cpuShare;
        worstCpuShare = std::max(worstCpuShare, result.cpuShare);
        ++cpuScenes;
        allLatenessMs.insert(allLatenessMs.end(), latenessMs.begin(), latenessMs.end());
    }

    table.beginPart(
        "1. Pacing (14 scenes: 10 shows, mean power, victory, defeat, title tune)",
        "SystemClock, scripted terminal, a sink noting clock.now() at each play(); drift = each "
        "tone's start and the scene's end against the sum of the tones before it (plus, for a "
        "show, scrolls x 7 ms of flood), from the scene's start; lateness = hand-over time - "
        "tone start (tune notes are handed over ahead, so negative)");
    // The test uses the unrounded drift: 2.004 ms prints as 2.00 ms yet misses the limit. The
    // limit's text and the number compared are separate, so change them together.
    table.add({"largest drift of a scene (" + std::string(worstDriftScene) + ")",
               format("%.2f ms", worstDriftMs), "<= 2 ms", worstDriftMs <= 2.0});
    const double p50 = percentile(allLatenessMs, 0.5);
    const double p99 = percentile(allLatenessMs, 0.99);
    const double worst = largest(allLatenessMs);
    table.add({format("tone hand-over lateness, median (%zu tones)", allLatenessMs.size()),
               format("%.3f ms", p50), "", std::nullopt});
    table.add({"tone hand-over lateness, 99th percentile", format("%.3f ms", p99), "<= 1 ms",
               p99 <= 1.0});
    table.add(
        {"tone hand-over lateness, largest", format("%.3f ms", worst), "<= 5 ms", worst <= 5.0});

    table.beginPart("2a. CPU while a scene plays",
                    "CLOCK_PROCESS_CPUTIME_ID over each scene against its wall time, from its "
                    "start to its last tone's end (game logic and screen model; the terminal is "
                    "scripted, so no ncurses output)");
    // Shares are fractions of one core: 0.01 and 0.03 over two scenes would give 2.00 %.
    table.add({"CPU share of one core, mean over scenes",
               format("%.2f %%", 100 * showCpuShareSum / cpuScenes), "", std::nullopt});
    table.add({"CPU share of one core, busiest scene", format("%.2f %%", 100 * worstCpuShare), "",
               std::nullopt});
}

}  // namespace bench
