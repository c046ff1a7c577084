// The planned golden games in tests/golden are what their plans give with this game: writing
// them again, as after a change to the game, must leave no difference to look through but the
// change itself. A plan edited without its file, or a version of the game the files do not
// name, shows up here with the first line that differs.

#include "tools/golden_games/golden_plans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/golden_games.h"
#include "tools/golden_games/game_director.h"

namespace golden {
namespace {

using testsupport::linesOf;

// The first line that differs, as "line 1: kept ... / written ...".
std::string firstDifference(const std::string& kept, const std::string& written) {
    const std::vector<std::string> keptLines = linesOf(kept);
    const std::vector<std::string> writtenLines = linesOf(written);
    for (std::size_t i = 0; i < std::max(keptLines.size(), writtenLines.size()); ++i) {
        const std::string keptLine = i < keptLines.size() ? keptLines[i] : "(no line)";
        const std::string writtenLine = i < writtenLines.size() ? writtenLines[i] : "(no line)";
        if (keptLine != writtenLine) {
            return "line " + std::to_string(i + 1) + ":\n  kept:    " + keptLine +
                   "\n  written: " + writtenLine;
        }
    }
    return "the same lines, other line ends";
}

TEST(GoldenPlans, WritingTheGoldenGamesAgainGivesTheCommittedFiles) {
    for (const PlannedRecording& plan : goldenPlans()) {
        SCOPED_TRACE(plan.fileName);
        const std::string kept =
            testsupport::readWholeFile(testsupport::goldenDirectory() / plan.fileName);
        ASSERT_FALSE(kept.empty()) << plan.fileName << " is missing";
        const std::string written = recordPlannedGames(plan, KAZOOTRON_VERSION);
        EXPECT_TRUE(kept == written) << "tests/golden/" << plan.fileName
                                     << " is not what build/kazootron_golden_games writes: "
                                     << firstDifference(kept, written);
    }
}

}  // namespace
}  // namespace golden
