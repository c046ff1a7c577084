// A terminal closed under the game (its window shut, its pane killed) ends the game at once:
// it neither hangs on a terminal that is gone nor spins on one.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "support/game_player.h"
#include "support/game_screens.h"
#include "support/process_state.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

// Where the game stands when its terminal goes.
enum class Stage { namePrompt, turnPrompt, titleTune };

struct ClosedCase {
    const char* name;
    Stage stage;
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.name;
}

class ClosedTerminal : public TerminalTest<::testing::TestWithParam<ClosedCase>> {};

TEST_P(ClosedTerminal, EndsTheGameWithinASecond) {
    TmuxSession session(game());
    const std::optional<pid_t> pid = session.programPid();
    ASSERT_TRUE(pid.has_value()) << "the game did not start";
    switch (GetParam().stage) {
        case Stage::titleTune:
            break;
        case Stage::namePrompt: {
            ASSERT_TRUE(came(session.waitForText(kNamePrompt, 10, 5)));
            // Waiting for a key costs no processor time.
            const milliseconds before = processorTime(*pid);
            std::this_thread::sleep_for(milliseconds(500));
            EXPECT_LT((processorTime(*pid) - before).count(), 100) << "busy while waiting";
            break;
        }
        case Stage::turnPrompt:
            ASSERT_TRUE(startFight(session, "Bob", "red")) << session.capture().dump();
            break;
    }
    session.killPane();
    const std::optional<milliseconds> took = waitForProcessEnd(*pid, milliseconds(1000));
    EXPECT_TRUE(took.has_value()) << "the game still runs a second after its terminal closed";
}

INSTANTIATE_TEST_SUITE_P(Stages, ClosedTerminal,
                         ::testing::Values(ClosedCase{"DuringTheTitleTune", Stage::titleTune},
                                           ClosedCase{"AtTheNamePrompt", Stage::namePrompt},
                                           ClosedCase{"AtATurnPrompt", Stage::turnPrompt}),
                         [](const ::testing::TestParamInfo<ClosedCase>& testInfo) {
                             return testInfo.param.name;
                         });

}  // namespace
