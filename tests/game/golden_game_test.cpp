// The golden game: a whole game recorded in a terminal and kept with the tests. Its replay must
// still show, at every key, the same message row and the same screen, place the same tones, and
// end on the same last picture. Any change to a roll, a picture, a message or a tone shows up
// here as a difference at the first key where the game is no longer the same.
//
// After a change meant to alter the game, KAZOOTRON_UPDATE_GOLDEN=1 writes the new expectation;
// look at its difference before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/recording/recording_format.h"
#include "platform/testing/screen_text.h"
#include "support/recorded_game.h"

namespace {

using platform::testing::LoggedTone;

const std::filesystem::path kGoldenDirectory = KAZOOTRON_GOLDEN_DIR;

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// FNV-1a, enough to tell two screens or two runs of tones apart.
class Digest {
  public:
    void add(std::int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ = (hash_ ^ static_cast<std::uint8_t>(value >> (8 * byte))) * 0x100000001b3ULL;
        }
    }
    std::string hex() const {
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::string screenDigest(const platform::ScreenModel& screen) {
    Digest digest;
    for (int row = 1; row <= platform::ScreenModel::kRows; ++row) {
        for (int column = 1; column <= platform::ScreenModel::kColumns; ++column) {
            const platform::Cell& cell = screen.cell(row, column);
            digest.add(cell.code | cell.foreground << 8 | cell.background << 16);
        }
    }
    return digest.hex();
}

// The tones, in a line: how many, how long in all, their lowest and highest pitch and a digest.
std::string toneSummary(const std::vector<LoggedTone>& tones, std::size_t from, std::size_t to) {
    Digest digest;
    std::int64_t subTicks = 0;
    int lowestHz = 0;
    int highestHz = 0;
    for (std::size_t i = from; i < to; ++i) {
        const LoggedTone& tone = tones[i];
        digest.add(tone.frequencyHz);
        digest.add(tone.startSubTicks);
        digest.add(tone.durationSubTicks);
        subTicks += tone.durationSubTicks;
        if (tone.frequencyHz != 0) {
            lowestHz = lowestHz == 0 ? tone.frequencyHz : std::min(lowestHz, tone.frequencyHz);
            highestHz = std::max(highestHz, tone.frequencyHz);
        }
    }
    return std::to_string(to - from) + " tones, " + std::to_string(subTicks) + " sub-ticks, " +
           std::to_string(lowestHz) + "-" + std::to_string(highestHz) + " Hz, digest " +
           digest.hex();
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "(blank)"
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What the replay showed and sounded, as text, one line for each wait for a key.
std::string transcript(const platform::Recording& recording, const testsupport::PlayedGame& game) {
    std::vector<int> keyLines;
    for (const platform::RecordedEvent& event : recording.events) {
        if (std::holds_alternative<platform::RecordedKey>(event.what)) {
            keyLines.push_back(event.lineNumber);
        }
    }
    std::ostringstream text;
    std::size_t tonesBefore = 0;
    for (std::size_t i = 0; i < game.waits.size(); ++i) {
        const testsupport::KeyWait& wait = game.waits[i];
        text << "wait " << i + 1 << " ("
             << (i < keyLines.size() ? "key on line " + std::to_string(keyLines[i])
                                     : std::string("the recording ends"))
             << "): screen " << screenDigest(wait.screen) << "; since the last wait "
             << toneSummary(game.tones, tonesBefore, wait.tonesPlaced)
             << "\n    row 18: " << trimmed(platform::testing::glyphsAt(wait.screen, 18, 1, 80))
             << "\n";
        tonesBefore = wait.tonesPlaced;
    }
    text << "after the last wait: " << toneSummary(game.tones, tonesBefore, game.tones.size())
         << "\nthe whole game: " << toneSummary(game.tones, 0, game.tones.size()) << "\n";
    return text.str();
}

std::string finalPicture(const testsupport::PlayedGame& game) {
    return "glyphs:\n" + platform::testing::glyphRows(game.finalScreen) + "colours:\n" +
           platform::testing::foregroundRows(game.finalScreen) + "backgrounds:\n" +
           platform::testing::backgroundRows(game.finalScreen);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines that differ, each with its number, the first few only: where the game first went
// another way is what tells what changed.
std::string differences(const std::string& expected, const std::string& actual) {
    constexpr int kShown = 6;
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> got = linesOf(actual);
    std::ostringstream shown;
    int differing = 0;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string wanted = i < want.size() ? want[i] : "(no line)";
        const std::string gotten = i < got.size() ? got[i] : "(no line)";
        if (wanted != gotten && differing++ < kShown) {
            shown << "line " << i + 1 << "\n  expected: " << wanted << "\n  replayed: " << gotten
                  << "\n";
        }
    }
    return std::to_string(differing) + " lines differ:\n" + shown.str();
}

void expectGolden(const std::string& name, const std::string& actual) {
    const std::filesystem::path path = kGoldenDirectory / name;
    if (std::getenv("KAZOOTRON_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << actual;
        std::printf("wrote %s\n", path.c_str());
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
    const std::string expected = readWholeFile(path);
    EXPECT_TRUE(expected == actual)
        << "the replay of the golden game is no longer the recorded game (" << name << "); "
        << differences(expected, actual);
}

TEST(GoldenGame, ItsReplayStillShowsAndSoundsTheRecordedGame) {
    const std::string text = readWholeFile(kGoldenDirectory / "whole_game.kzr");
    ASSERT_FALSE(text.empty()) << "the golden recording is missing";
    const platform::Recording recording = platform::parseRecording(text);
    const testsupport::PlayedGame game = testsupport::replayGame(recording);
    EXPECT_TRUE(game.endedByTheGame) << "the golden game ends with QUIT";
    expectGolden("whole_game_waits.txt", transcript(recording, game));
    expectGolden("whole_game_final_screen.txt", finalPicture(game));
}

}  // namespace
