// The golden games: whole games kept with the tests as recordings. Each replay must still show,
// at every key, the same message row and the same screen, every frame of the animations in
// between, place the same tones, and end on the same last picture. Any change to a roll, a
// picture, a message, a colour or a tone shows up here as one line: the first key at which the
// game is no longer the same.
//
// whole_game.kzr was played in a terminal; the others are planned roll by roll and written by
// tools/golden_games, so that together they reach every show, both end screens and every
// outcome of both sides' turns (the last test here keeps it so). After a change meant to alter
// the game, KAZOOTRON_UPDATE_GOLDEN=1 writes the new expectations; look at their differences
// before committing them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "battle/outcome_tables.h"
#include "game/superpowers.h"
#include "platform/base/printable.h"
#include "platform/testing/screen_text.h"
#include "recording/recording_format.h"
#include "support/golden_games.h"
#include "support/recorded_game.h"
#include "support/screen_digest.h"

namespace {

using platform::testing::LoggedTone;
using testsupport::Digest;
using testsupport::KeyWait;
using testsupport::linesOf;
using testsupport::PlayedGame;
using testsupport::readWholeFile;

const std::filesystem::path kGoldenDirectory = testsupport::goldenDirectory();

struct GoldenGame {
    std::string caseName;
    std::string stem;  // <stem>.kzr, <stem>_waits.txt and <stem>_final_screen.txt
};

// Named by its recording in a failure's message.
void PrintTo(const GoldenGame& game, std::ostream* out) {
    *out << game.stem << ".kzr";
}

const std::vector<GoldenGame> kGoldenGames = {
    // Played in a terminal: ATTRACTIVENESS, Harry's mean power, a loss.
    {"AttractivenessAndMeanPowerPlayedInATerminal", "whole_game"},
    // SUGARLIPS, WATERNOSE, FLATULENCE, THIRD EYE; the mean power; both critical misses.
    {"SugarlipsToThirdEye", "sugarlips_to_third_eye"},
    // VAMPIRISM, LAVA BREATH, ATTRACTIVENESS and its second turn, FROG TONGUE.
    {"VampirismToFrogTongue", "vampirism_to_frog_tongue"},
    // WEIRD BIRTHMARK and SPACE-AGE GLASSES.
    {"BirthmarkAndGlasses", "birthmark_and_glasses"},
};

struct ReplayedGame {
    platform::Recording recording;
    PlayedGame played;
};

// Each golden game is replayed once for all the tests that look at it.
const ReplayedGame& replayed(const std::string& stem) {
    static std::map<std::string, ReplayedGame> games;
    if (auto found = games.find(stem); found != games.end()) {
        return found->second;
    }
    const std::string text = readWholeFile(kGoldenDirectory / (stem + ".kzr"));
    if (text.empty()) {
        ADD_FAILURE() << stem << ".kzr is missing";
    }
    ReplayedGame game;
    game.recording = platform::parseRecording(text);
    game.played = testsupport::replayGame(game.recording);
    return games.emplace(stem, std::move(game)).first->second;
}

// The tones, in a few words: how many, how long in all, their lowest and highest pitch and a
// digest.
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
           std::to_string(lowestHz) + "-" + std::to_string(highestHz) + " Hz, " + digest.hex();
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string messageRow(const KeyWait& wait) {
    return trimmed(platform::testing::glyphsAt(wait.screen, 18, 1, 80));
}

// The message row inside the arena's box, without its border.
std::string message(const KeyWait& wait) {
    return trimmed(platform::testing::glyphsAt(wait.screen, 18, 2, 78));
}

std::string superpowerName(int power) {
    const std::string_view message = game::creationMessage(static_cast<game::Superpower>(power));
    return std::string(message.substr(5, message.size() - 6));
}

// What a game reaches, as read off its replay.
struct Reached {
    std::set<std::pair<bool, int>> outcomes;  // (the bean's turn, the roll) whose message showed
    std::set<int> shows;                      // the bean's superpowers whose show played
    bool meanPower = false;
    bool victory = false;
    bool defeat = false;
};

bool isTurnPrompt(const KeyWait& wait) {
    return message(wait).find("'s turn.  Press any key to view results.") != std::string::npos;
}

// Reads the turns off the waits: what each wait comes after, in a few words (empty where that
// says nothing more than the screen), and what the game reaches. A turn runs from the key on
// its prompt to the wait on its outcome's message, then for a roll of 8 on to the wait after
// the show, whose last picture is the turn's result.
std::vector<std::string> readTheTurns(const std::vector<KeyWait>& waits, Reached& reached) {
    std::vector<std::string> comesAfter(waits.size());
    for (std::size_t prompt = 0; prompt + 1 < waits.size(); ++prompt) {
        if (!isTurnPrompt(waits[prompt])) {
            continue;
        }
        const game::GameState& before = waits[prompt].state;
        const bool beansTurn = before.turnName == before.beanName;
        const KeyWait& outcome = waits[prompt + 1];
        const int roll = outcome.state.roll;
        comesAfter[prompt + 1] =
            (beansTurn ? "the bean's roll " : "Harry's roll ") + std::to_string(roll);
        const battle::Outcome& row =
            (beansTurn ? battle::kBeanOutcomes
                       : battle::kHarryOutcomes)[static_cast<std::size_t>(roll)];
        if (message(outcome) != trimmed(std::string(row.message))) {
            continue;
        }
        reached.outcomes.insert({beansTurn, roll});
        std::size_t result = prompt + 1;
        if (row.superpower && prompt + 2 < waits.size()) {
            result = prompt + 2;
            comesAfter[result] = "after the " +
                                 (beansTurn ? superpowerName(waits[result].state.beanPower)
                                            : std::string("mean power")) +
                                 " show";
            if (waits[result].framesShown > 0) {
                if (beansTurn) {
                    reached.shows.insert(waits[result].state.beanPower);
                } else {
                    reached.meanPower = true;
                }
            }
        }
        // After the result, the arena and then an end screen, with frames of their own.
        if (result + 1 < waits.size() && waits[result + 1].framesShown > 0) {
            const game::GameState& after = waits[result].state;
            if (after.harryHitPoints < 1) {
                reached.victory = true;
                comesAfter[result + 1] = "after the victory screen";
            } else if (after.beanHitPoints < 1) {
                reached.defeat = true;
                comesAfter[result + 1] = "after the defeat screen";
            }
        }
    }
    return comesAfter;
}

// What the replay showed and sounded, as text, one line for each wait for a key.
std::string transcript(const ReplayedGame& game) {
    std::vector<int> keyLines;
    for (const platform::RecordedEvent& event : game.recording.events) {
        if (std::holds_alternative<platform::RecordedKey>(event.what)) {
            keyLines.push_back(event.lineNumber);
        }
    }
    const PlayedGame& played = game.played;
    Reached reached;
    const std::vector<std::string> comesAfter = readTheTurns(played.waits, reached);
    std::ostringstream text;
    std::size_t tonesBefore = 0;
    for (std::size_t i = 0; i < played.waits.size(); ++i) {
        const KeyWait& wait = played.waits[i];
        text << "wait " << i + 1 << " ("
             << (i < keyLines.size() ? "key on line " + std::to_string(keyLines[i])
                                     : std::string("the recording ends"))
             << (comesAfter[i].empty() ? "" : ", " + comesAfter[i]) << "): row 18 \""
             << messageRow(wait) << "\"; screen " << testsupport::screenDigest(wait.screen) << "; "
             << wait.framesShown << " frames " << wait.frames.hex() << "; "
             << toneSummary(played.tones, tonesBefore, wait.tonesPlaced) << "\n";
        tonesBefore = wait.tonesPlaced;
    }
    text << "after the last wait: " << toneSummary(played.tones, tonesBefore, played.tones.size())
         << "\nthe whole game: " << toneSummary(played.tones, 0, played.tones.size()) << "\n";
    return text.str();
}

std::string finalPicture(const PlayedGame& game) {
    return "glyphs:\n" + platform::testing::glyphRows(game.finalScreen) + "colours:\n" +
           platform::testing::foregroundRows(game.finalScreen) + "backgrounds:\n" +
           platform::testing::backgroundRows(game.finalScreen);
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t to = line.find("; ", from);
        fields.push_back(line.substr(from, to - from));
        if (to == std::string::npos) {
            return fields;
        }
        from = to + 2;
    }
}

// Which parts of a line of a transcript differ, in words: "the screen, the tones".
std::string whatDiffers(const std::string& wanted, const std::string& gotten) {
    const std::vector<std::string> want = fieldsOf(wanted);
    const std::vector<std::string> got = fieldsOf(gotten);
    if (want.size() != got.size() || want.size() < 2) {
        return "";
    }
    std::string parts;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == got[i]) {
            continue;
        }
        const std::string& field = want[i];
        const std::string part = field.find("row 18 \"") != std::string::npos ? "the message row"
                                 : field.rfind("screen ", 0) == 0 ? "the screen at the key"
                                 : field.find(" frames ") != std::string::npos
                                     ? "the frames shown before it"
                                 : field.find(" tones, ") != std::string::npos ? "the tones"
                                                                               : field;
        parts += (parts.empty() ? ": " : ", ") + part;
    }
    return parts + (parts.empty() ? "" : " differ");
}

// Where a line of a last picture stands: "colours, row 12". Empty for other lines.
std::string pictureRow(const std::vector<std::string>& lines, std::size_t index) {
    for (std::size_t header = index + 1; header-- > 0;) {
        const std::string& line = lines[header];
        if (line == "glyphs:" || line == "colours:" || line == "backgrounds:") {
            return header == index ? ""
                                   : " (" + line.substr(0, line.size() - 1) + ", row " +
                                         std::to_string(index - header) + ")";
        }
    }
    return "";
}

// The first line that differs, and how many do: where the game first went another way is what
// tells what changed.
std::string differences(const std::string& name, const std::string& expected,
                        const std::string& actual) {
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> got = linesOf(actual);
    std::ostringstream first;
    int differing = 0;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string wanted = i < want.size() ? want[i] : "(no line)";
        const std::string gotten = i < got.size() ? got[i] : "(no line)";
        if (wanted != gotten && differing++ == 0) {
            first << name << " line " << i + 1 << (i < want.size() ? pictureRow(want, i) : "")
                  << whatDiffers(wanted, gotten) << "\n  expected: " << wanted
                  << "\n  replayed: " << gotten << "\n";
        }
    }
    return first.str() + "(" + std::to_string(differing) + " lines differ in all)";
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
        << "the replay is no longer the recorded game: " << differences(name, expected, actual);
}

class GoldenGameTest : public testing::TestWithParam<GoldenGame> {};

TEST_P(GoldenGameTest, ItsReplayStillShowsAndSoundsTheRecordedGame) {
    const ReplayedGame& game = replayed(GetParam().stem);
    EXPECT_TRUE(game.played.endedByTheGame) << "a golden game ends with QUIT";
    expectGolden(GetParam().stem + "_waits.txt", transcript(game));
    expectGolden(GetParam().stem + "_final_screen.txt", finalPicture(game.played));
}

INSTANTIATE_TEST_SUITE_P(GoldenGames, GoldenGameTest, testing::ValuesIn(kGoldenGames),
                         [](const testing::TestParamInfo<GoldenGame>& game) {
                             return game.param.caseName;
                         });

// A golden game passed on by mail or an editor, with the blank lines or the line end either
// may add after the last record, is still the same whole game.
TEST(GoldenGames, ReplayTheSameWithBlankLinesAddedAfterTheLastRecord) {
    const std::string text = readWholeFile(kGoldenDirectory / "whole_game.kzr");
    const ReplayedGame& original = replayed("whole_game");
    for (const std::string added : {"\n", "\r\n", "\n\n\n"}) {
        SCOPED_TRACE("with \"" + platform::printable(added) + "\" added");
        try {
            const PlayedGame played =
                testsupport::replayGame(platform::parseRecording(text + added));
            EXPECT_TRUE(played.endedByTheGame) << "the replay stopped short";
            EXPECT_EQ(played.waits.size(), original.played.waits.size());
            EXPECT_EQ(finalPicture(played), finalPicture(original.played));
        } catch (const platform::RecordingFormatError& error) {
            ADD_FAILURE() << "refused: line " << error.lineNumber() << ": " << error.what();
        }
    }
}

TEST(GoldenGames, TogetherTheyReachEveryShowBothEndsAndEveryTurnOutcome) {
    Reached reached;
    for (const GoldenGame& golden : kGoldenGames) {
        readTheTurns(replayed(golden.stem).played.waits, reached);
    }
    std::vector<std::string> missing;
    for (int power = 0; power < 10; ++power) {
        if (reached.shows.count(power) == 0) {
            missing.push_back("the " + superpowerName(power) + " show");
        }
    }
    if (!reached.meanPower) {
        missing.push_back("the mean power show");
    }
    if (!reached.victory) {
        missing.push_back("the victory screen");
    }
    if (!reached.defeat) {
        missing.push_back("the defeat screen");
    }
    for (const bool beansTurn : {true, false}) {
        for (int roll = 0; roll < 10; ++roll) {
            if (reached.outcomes.count({beansTurn, roll}) == 0) {
                const auto& table = beansTurn ? battle::kBeanOutcomes : battle::kHarryOutcomes;
                missing.push_back(std::string(beansTurn ? "the bean's" : "Harry's") + " roll " +
                                  std::to_string(roll) + " (\"" +
                                  std::string(table[static_cast<std::size_t>(roll)].message) +
                                  "\")");
            }
        }
    }
    std::string list;
    for (const std::string& what : missing) {
        list += "\n  " + what;
    }
    EXPECT_TRUE(missing.empty()) << "no golden game reaches:" << list;
}

}  // namespace
