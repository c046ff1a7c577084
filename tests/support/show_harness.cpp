#include "support/show_harness.h"

#include <optional>

#include "platform/testing/test_back_end.h"
#include "support/known_show_state.h"

namespace testsupport {
namespace {

// The scripted terminal that also keeps the first screen it is shown.
class FirstPresentKeeper : public platform::testing::ScriptedTerminal {
  public:
    void present(const platform::ScreenModel& screen) override {
        if (!first_) {
            first_ = screen;
        }
        ScriptedTerminal::present(screen);
    }
    platform::ScreenModel first() const { return first_.value_or(platform::ScreenModel()); }

  private:
    std::optional<platform::ScreenModel> first_;
};

// The test back end with that terminal in place of the plain one.
struct ShowBackEnd {
    ShowBackEnd() : timeOfDay(clock, 12 * 3600.0), console(terminal, clock, toneLog, timeOfDay) {}

    platform::testing::VirtualClock clock;
    platform::testing::VirtualTimeOfDay timeOfDay;
    FirstPresentKeeper terminal;
    platform::testing::ToneLog toneLog;
    platform::Console console;
};

}  // namespace

game::GameState typicalStateBeforeShow() {
    return knownShowState();
}

ShowRun runShow(Show show, const game::GameState& before, std::uint32_t generatorState) {
    ShowBackEnd backEnd;
    // Start the show well after time zero, as in a game, so starts on the timeline are real.
    backEnd.clock.advance(platform::kNanosecondsPerSecond);
    const std::int64_t startSubTicks = backEnd.clock.now() / platform::kNanosecondsPerSubTick;
    backEnd.console.generator().setState(generatorState);
    const std::uint64_t drawsBefore = backEnd.console.generator().drawCount();

    game::Context context{backEnd.console, before};
    show(context);

    ShowRun run;
    run.screen = backEnd.console.screen();
    // The copies outlive the console that their scroll observer calls.
    run.screen.setScrollObserver(nullptr);
    for (auto tone : backEnd.toneLog.tones()) {
        tone.startSubTicks -= startSubTicks;
        run.tones.push_back(tone);
    }
    run.before = before;
    run.after = context.state;
    run.draws = backEnd.console.generator().drawCount() - drawsBefore;
    run.elapsedSubTicks = backEnd.clock.now() / platform::kNanosecondsPerSubTick - startSubTicks;
    run.presentCount = backEnd.terminal.presentCount();
    run.firstPresented = backEnd.terminal.first();
    run.firstPresented.setScrollObserver(nullptr);
    return run;
}

int countCells(const platform::ScreenModel& screen, int row, int firstColumn, int lastColumn,
               std::uint8_t code, int foreground) {
    int count = 0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const platform::Cell& cell = screen.cell(row, column);
        if (cell.code == code && (foreground < 0 || cell.foreground == foreground)) {
            ++count;
        }
    }
    return count;
}

}  // namespace testsupport
