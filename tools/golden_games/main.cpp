// Writes the golden games, the recordings the unit tests replay to guard every screen, message
// and tone of the game: kazootron_golden_games [DIRECTORY] (tests/golden by default). Between
// them the games reach all ten superpower shows, Harry's mean power, both end screens and every
// roll of both sides' turns. The rolls are planned in golden_plans.cpp and steered through the
// time of day, so running it again writes the same files; each names the game's version, as
// every recording does, and a unit test checks that the committed files are what this writes.
//
// After changing the plans, or a change to the game that moves its rolls, write them again,
// then the expected screens and tones:
//   build/kazootron_golden_games tests/golden
//   KAZOOTRON_UPDATE_GOLDEN=1 build/kazootron_tests --gtest_filter='GoldenGames*'
// and look at the differences before committing them.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "tools/golden_games/game_director.h"
#include "tools/golden_games/golden_plans.h"

int main(int argc, char** argv) {
    const std::filesystem::path directory = argc > 1 ? argv[1] : "tests/golden";
    std::filesystem::create_directories(directory);
    for (const golden::PlannedRecording& plan : golden::goldenPlans()) {
        const std::filesystem::path path = directory / plan.fileName;
        try {
            std::ofstream file(path, std::ios::binary);
            file << golden::recordPlannedGames(plan, KAZOOTRON_VERSION);
            if (!file.flush()) {
                std::fprintf(stderr, "kazootron_golden_games: cannot write %s\n", path.c_str());
                return 1;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "kazootron_golden_games: %s: %s\n", path.c_str(), error.what());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
