// A game code is sent from one machine and played on another: every golden game's code, made
// here, is the very one committed beside it (tests/golden/STEM.code, written on x86-64), and
// the committed one plays here as the same text. A build for a big-endian or 32-bit machine
// (scripts/cross-test.sh) that coded a word or a float another way fails here, naming where the
// two codes part. After a change meant to alter the codes, KAZOOTRON_UPDATE_GOLDEN=1 writes
// them again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "recording/game_code.h"
#include "support/case_names.h"
#include "support/golden_games.h"

namespace {

using testsupport::goldenStems;
using testsupport::readWholeFile;

class GoldenGameCodeBytes : public testing::TestWithParam<std::string> {};

TEST_P(GoldenGameCodeBytes, AreTheCommittedCodeOnEveryMachine) {
    const std::filesystem::path directory = testsupport::goldenDirectory();
    const std::string text = readWholeFile(directory / (GetParam() + ".kzr"));
    ASSERT_FALSE(text.empty());
    const std::string code = platform::gameCodeOf(platform::parseRecording(text));
    const std::filesystem::path codePath = directory / (GetParam() + ".code");
    if (std::getenv("KAZOOTRON_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(codePath, std::ios::binary) << code << '\n';
    }
    std::string committed = readWholeFile(codePath);
    ASSERT_TRUE(committed.ends_with('\n')) << codePath << " is missing or not one line";
    committed.pop_back();

    const auto parting =
        std::mismatch(code.begin(), code.end(), committed.begin(), committed.end());
    EXPECT_EQ(code, committed) << "the code made here parts from " << codePath << " at character "
                               << parting.first - code.begin() << " of " << code.size();
    EXPECT_EQ(platform::recordingTextOfCode(committed), text)
        << "the committed code does not play here as " << GetParam() << ".kzr";
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenGameCodeBytes, testing::ValuesIn(goldenStems()),
                         [](const auto& named) { return testsupport::caseName(named.param); });

}  // namespace
