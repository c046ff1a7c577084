// Writes the golden games, the recordings the unit tests replay to guard every screen, message
// and tone of the game: kazootron_golden_games [DIRECTORY] (tests/golden by default). Between
// them the games reach all ten superpower shows, Harry's mean power, both end screens and every
// roll of both sides' turns. The rolls are planned here and steered through the time of day, so
// running it again writes the same files.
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
#include <vector>

#include "tools/golden_games/game_director.h"
#include "tools/golden_games/planned_game.h"

namespace {

using golden::PlannedGame;
using golden::PlannedRecording;

// Four shows, Harry's mean power once, critical misses on both sides, wins and losses.
const PlannedRecording kSugarlipsToThirdEye{
    "sugarlips_to_third_eye.kzr",
    9 * 3600.0 + 12 * 60.0 + 5.3,
    {
        {"Tulip", "red", 5, 3, 0, {0, 8, 4}, {0, 1, 4}, true},
        {"Wally", "blue", 1, 6, 1, {5, 8}, {2, 5, 6}, false},
        {"Fizz", "brown", 7, 0, 2, {6, 8}, {3, 9}, true},
        {"Seer", "magenta", 2, 8, 3, {8, 9}, {7, 8}, false},
    }};

// Four shows: the bean's own hit points raised, the bean's second turn after ATTRACTIVENESS.
const PlannedRecording kVampirismToFrogTongue{
    "vampirism_to_frog_tongue.kzr",
    14 * 3600.0 + 47 * 60.0 + 31.9,
    {
        {"Vlad", "white", 4, 2, 4, {8, 1}, {4}, true},
        {"Ember", "yellow", 0, 5, 5, {3, 8}, {6, 0}, false},
        {"Dreamy", "cyan", 6, 4, 6, {8, 7, 5}, {5}, true},
        {"Ribbit", "green", 3, 1, 7, {2, 8}, {9, 3, 8}, false},
    }};

// The last two shows, one won and one lost.
const PlannedRecording kBirthmarkAndGlasses{
    "birthmark_and_glasses.kzr",
    21 * 3600.0 + 3 * 60.0 + 44.1,
    {
        {"Spot", "gray", 8, 7, 8, {8, 6}, {2}, true},
        {"Goggles", "purple", 1, 9, 9, {9, 8}, {1, 7}, false},
    }};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path directory = argc > 1 ? argv[1] : "tests/golden";
    std::filesystem::create_directories(directory);
    for (const PlannedRecording* plan :
         {&kSugarlipsToThirdEye, &kVampirismToFrogTongue, &kBirthmarkAndGlasses}) {
        const std::filesystem::path path = directory / plan->fileName;
        try {
            std::ofstream file(path, std::ios::binary);
            file << golden::recordPlannedGames(*plan, KAZOOTRON_VERSION);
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
