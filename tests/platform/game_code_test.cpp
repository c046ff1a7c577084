// A game as a link's code: every golden game goes through it and back to the very same text,
// in a link short enough to send, and every code that is not a whole game of this version is
// refused in one line, as a bad recording is, whatever it holds.

#include "platform/recording/game_code.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/golden_games.h"

namespace {

using testsupport::goldenStems;
using testsupport::readWholeFile;

// Both the golden tests and the good code that the bad codes are made from read their recordings
// from here.
const std::filesystem::path kGoldenDirectory = testsupport::goldenDirectory();

// One test per golden game; the parameter is the file's name without ".kzr", which the test adds
// back.
class GoldenGameCode : public testing::TestWithParam<std::string> {};

// Text goes to a recording, to a code and back to text, and the two texts are compared byte for
// byte, so a record that came back merely equivalent, but written differently, would fail.
TEST_P(GoldenGameCode, GoesToACodeAndBackToTheSameTextInAShortLink) {
    const std::string text = readWholeFile(kGoldenDirectory / (GetParam() + ".kzr"));
    // Ends the test here, so an empty recording is reported as such and not as a fault in the code
    // made from it.
    ASSERT_FALSE(text.empty());
    const std::string code = platform::gameCodeOf(platform::parseRecording(text));
    EXPECT_EQ(platform::recordingTextOfCode(code), text);
    // The whole link after the page's address: "#game=" and the code.
    const std::string link = platform::gameLink("https://example.org/kazootron/", code);
    // The count starts at the "#" itself: for "#game=kz1.AB" it is 12, six for "#game=" and six
    // for the code. The limit of 600 thus leaves 594 characters for the code.
    const std::size_t afterTheAddress = link.size() - link.find('#');
    EXPECT_LE(afterTheAddress, 600u) << GetParam() << " takes " << afterTheAddress;
    // Only characters that pass through a link, a mail and a shell word unchanged.
    EXPECT_EQ(
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
        std::string::npos);
    // Printed on success too, so that a code growing towards the limit shows before it fails.
    std::printf("%s: %zu characters after the address\n", GetParam().c_str(), afterTheAddress);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenGameCode, testing::ValuesIn(goldenStems()),
                         [](const auto& named) { return testsupport::caseName(named.param); });

// Each of the three steps from "key 0048" to the last "key 20" adds 400 to the first number and
// 1000000000 to the second. A code that shortens repeats must still restore each record in full.
TEST(GameCode, KeepsEveryKindOfRecordExactly) {
    // Two-byte keys, the same moment twice, a day's turn at midnight, the longest play, the
    // same wait again and again.
    const std::string text =
        "kazootron-recording 1 game 2.3.1-rc1 terminal 132x43\n"
        "time 23:59:59.99\n"
        "key 001c 0 0\n"
        "key 0048 0 1\n"
        "time 00:00:00.04\n"
        "key ff 400 1000000001\n"
        "key 20 800 2000000001\n"
        "key 20 1200 3000000001\n"
        "time 00:00:00.04\n"
        "key 7f 241920000 604800000000000\n";
    EXPECT_EQ(platform::recordingTextOfCode(platform::gameCodeOf(platform::parseRecording(text))),
              text);
    // A heading with no records after it is still a whole recording and must not be refused as a
    // damaged one.
    const std::string empty = "kazootron-recording 1 game 1.0.0 terminal 80x25\n";
    EXPECT_EQ(platform::recordingTextOfCode(platform::gameCodeOf(platform::parseRecording(empty))),
              empty);
}

// An answer of nullopt means that the word is no link or code at all, so a file name can be told
// from a game link.
TEST(GameCode, IsFoundInALinkOrAsABareWord) {
    EXPECT_EQ(platform::gameCodeIn("https://example.org/k/#game=kz1.AAAA"), "kz1.AAAA");
    // The code is found among other settings in the fragment and ends at the next "&".
    EXPECT_EQ(platform::gameCodeIn("https://example.org/k/index.html#mute&game=kz1.AB&x=1"),
              "kz1.AB");
    EXPECT_EQ(platform::gameCodeIn("kz1.AAAA"), "kz1.AAAA");
    // A link that names a game but holds no code gives an empty code, not nullopt; parsing that
    // code then gives the message of the "Empty" case below.
    EXPECT_EQ(platform::gameCodeIn("#game="), "");
    // "kz1." counts only at the start of a bare word, not inside a path.
    EXPECT_EQ(platform::gameCodeIn("games/kz1.kzr/x"), std::nullopt);
    EXPECT_EQ(platform::gameCodeIn("whole_game.kzr"), std::nullopt);
    EXPECT_EQ(platform::gameCodeIn("https://example.org/#top"), std::nullopt);
    // A fragment already on the address is replaced, not added to.
    EXPECT_EQ(platform::gameLink("https://example.org/k/#old", "kz1.AB"),
              "https://example.org/k/#game=kz1.AB");
}

struct BadCode {
    std::string caseName;
    std::string code;
    std::string problem;  // what the one line says, after "kazootron: the game link:1: "
};

// Without this, gtest would describe a failing case by its contents, and one of the codes is over
// 64 kB long.
void PrintTo(const BadCode& bad, std::ostream* out) {
    *out << bad.caseName;
}

std::string goodCode() {
    return platform::gameCodeOf(
        platform::parseRecording(readWholeFile(kGoldenDirectory / "whole_game.kzr")));
}

const std::string kCut = "the game link is cut short or damaged: it holds no whole game";

// Each case spoils one thing. "NewerVersion" swaps only the four characters "kz1." for "kz2.";
// "TooLong" has 65536 characters after its prefix. The two runs of 4000 use a legal character and
// stay under the length limit, so they get as far as decoding and must be refused there.
std::vector<BadCode> badCodes() {
    const std::string good = goodCode();
    std::string flipped = good;
    // The new character differs from the old one and is still legal in a code, so the refusal
    // comes from the damage and not from the check of characters.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    return {
        {"CutInHalf", good.substr(0, good.size() / 2), kCut},
        {"LastCharacterGone", good.substr(0, good.size() - 1), kCut},
        {"OneCharacterChanged", flipped, kCut},
        {"NothingAfterTheVersion", "kz1.", kCut},
        {"Empty", "", "this is not a KAZOOTRON game link (its code should begin with \"kz1.\")"},
        {"NotACode", "hello world",
         "this is not a KAZOOTRON game link (its code should begin with \"kz1.\")"},
        {"NewerVersion", "kz2." + good.substr(4),
         "the game link is in version 2, not the version 1 this kazootron reads: open it with "
         "the kazootron that made it"},
        {"TooLong", "kz1." + std::string(64 * 1024, 'A'),
         "the game link is too long to be a game's (more than 64 kB)"},
        {"Markup", "kz1.<script>alert(1)</script>",
         "the game link is damaged: it holds a character that no game link has (a link holds "
         "letters, digits, - and _)"},
        {"ControlCharacters", "kz1.AAAA\x1b[2J",
         "the game link is damaged: it holds a character that no game link has (a link holds "
         "letters, digits, - and _)"},
        {"ZerosThatPlayForever", "kz1." + std::string(4000, 'A'), kCut},
        {"OnesThatPlayForever", "kz1." + std::string(4000, '_'), kCut},
    };
}

class BadGameCode : public testing::TestWithParam<BadCode> {};

TEST_P(BadGameCode, IsRefusedInOneLineAsABadRecordingIs) {
    // Caught by hand because the line number and the text are both needed; an exception of another
    // type escapes and fails the test.
    try {
        (void)platform::parseGameCode(GetParam().code);
        FAIL() << "the code was taken for a game";
    } catch (const platform::RecordingFormatError& error) {
        // The expected ":1:" also checks the error's line number: a code counts as a single line.
        EXPECT_EQ(
            platform::recordingFaultLine(platform::kGameCodeName, error.lineNumber(), error.what()),
            "kazootron: the game link:1: " + GetParam().problem);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, BadGameCode, testing::ValuesIn(badCodes()),
                         [](const auto& named) { return named.param.caseName; });

}  // namespace
