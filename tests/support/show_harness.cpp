/*
 * Runs a show against a fresh test back end and gathers what it drew, played and changed into a
 * ShowRun. The clock and the generator's draw count are read before and after the show, so elapsed
 * time and draws are differences that do not depend on where either began.
 */
#include "support/show_harness.h"

#include "platform/testing/test_back_end.h"
#include "support/known_show_state.h"

namespace testsupport {
game::GameState typicalStateBeforeShow() {
    return knownShowState();
}

ShowRun runShow(Show show, const game::GameState& before, std::uint32_t generatorState) {
    platform::testing::TestBackEnd backEnd;
    // Start the show well after time zero, as in a game, so starts on the timeline are real.
    backEnd.clock.advance(platform::kNanosecondsPerSecond);
    const std::int64_t startSubTicks = backEnd.clock.now() / platform::kNanosecondsPerSubTick;
    backEnd.console.generator().setState(generatorState);
    // Read after setState, so nothing done while seeding counts as a draw of the show's.
    const std::uint64_t drawsBefore = backEnd.console.generator().drawCount();

    game::Context context{backEnd.console, before};
    show(context);

    ShowRun run;
    run.screen = backEnd.console.screen();
    for (auto tone : backEnd.toneLog.tones()) {
        // `tone` is a copy, so the log keeps its own timeline while the run's starts count from
        // the show's first moment.
        tone.startSubTicks -= startSubTicks;
        run.tones.push_back(tone);
    }
    run.before = before;
    run.after = context.state;
    run.draws = backEnd.console.generator().drawCount() - drawsBefore;
    run.elapsedSubTicks = backEnd.clock.now() / platform::kNanosecondsPerSubTick - startSubTicks;
    run.presentCount = backEnd.terminal.presentCount();
    run.firstPresented = backEnd.terminal.firstPresented();
    return run;
}

// Both end columns are included, so 3 to 5 looks at three cells. A negative foreground matches
// every colour.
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
