// A game as a link's code: every golden game goes through it and back to the very same text,
// in a link short enough to send, and every code that is not a whole game of this version is
// refused in one line, as a bad recording is, whatever it holds.

#include "recording/game_code.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/golden_games.h"

namespace {

using testsupport::goldenStems;
using testsupport::readWholeFile;

const std::filesystem::path kGoldenDirectory = testsupport::goldenDirectory();

class GoldenGameCode : public testing::TestWithParam<std::string> {};

TEST_P(GoldenGameCode, GoesToACodeAndBackToTheSameTextInAShortLink) {
    const std::string text = readWholeFile(kGoldenDirectory / (GetParam() + ".kzr"));
    ASSERT_FALSE(text.empty());
    const std::string code = platform::gameCodeOf(platform::parseRecording(text));
    EXPECT_EQ(platform::recordingTextOfCode(code), text);
    // The whole link after the page's address: "#game=" and the code.
    const std::string link = platform::gameLink("https://example.org/kazootron/", code);
    const std::size_t afterTheAddress = link.size() - link.find('#');
    EXPECT_LE(afterTheAddress, 600u) << GetParam() << " takes " << afterTheAddress;
    // Only characters that pass through a link, a mail and a shell word unchanged.
    EXPECT_EQ(
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
        std::string::npos);
    std::printf("%s: %zu characters after the address\n", GetParam().c_str(), afterTheAddress);
}

// A range coder reads some altered codes back as the same records; a game has only its one code,
// so that every character changed, anywhere, is refused.
TEST_P(GoldenGameCode, IsRefusedWithAnyOneCharacterChanged) {
    const std::string code = platform::gameCodeOf(
        platform::parseRecording(readWholeFile(kGoldenDirectory / (GetParam() + ".kzr"))));
    std::vector<std::size_t> read;
    for (std::size_t at = code.find('.') + 1; at < code.size(); ++at) {
        std::string altered = code;
        altered[at] = altered[at] == 'A' ? 'B' : 'A';
        std::string fault;
        if (platform::readGameCode(altered, fault)) {
            read.push_back(at);
        }
    }
    EXPECT_TRUE(read.empty()) << read.size() << " altered codes were read, the first changed at "
                              << (read.empty() ? 0 : read.front());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenGameCode, testing::ValuesIn(goldenStems()),
                         [](const auto& named) { return testsupport::caseName(named.param); });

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
    const std::string empty = "kazootron-recording 1 game 1.0.0 terminal 80x25\n";
    EXPECT_EQ(platform::recordingTextOfCode(platform::gameCodeOf(platform::parseRecording(empty))),
              empty);
}

// A link or code as a terminal's copy brings it, wrapped, or a web address with its game in the
// wrong place: the one the page would play, or a link that holds none, never a file's name.
TEST(GameCode, IsFoundAsTheBrowserReadsAPastedLink) {
    const struct {
        const char* pasted;
        std::optional<std::string> found;
    } cases[] = {
        {"https://example.org/k/#game=kz1.AA\nAA", "kz1.AAAA"},
        {"https://example.org/k/#ga\r\nme=kz1.AB\tCD\n", "kz1.ABCD"},
        {"kz1.AB\nCD\nEF", "kz1.ABCDEF"},
        {"kz\n1.AB", "kz1.AB"},
        {"https://example.org/k/?game=kz1.AAAA", ""},
        {"file:///home/bean/kazootron.html", ""},
        {"HTTPS://EXAMPLE.ORG/", ""},
        {"games/a://b.kzr", std::nullopt},
        {"://x", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(platform::gameCodeIn(each.pasted), each.found)
            << "pasted: " << testing::PrintToString(std::string(each.pasted));
    }
}

TEST(GameCode, IsFoundInALinkOrAsABareWord) {
    EXPECT_EQ(platform::gameCodeIn("https://example.org/k/#game=kz1.AAAA"), "kz1.AAAA");
    EXPECT_EQ(platform::gameCodeIn("https://example.org/k/index.html#mute&game=kz1.AB&x=1"),
              "kz1.AB");
    EXPECT_EQ(platform::gameCodeIn("kz1.AAAA"), "kz1.AAAA");
    EXPECT_EQ(platform::gameCodeIn("#game="), "");
    // A link without a game is still a link, for the reader to refuse as one.
    EXPECT_EQ(platform::gameCodeIn("https://example.org/#top"), "");
    EXPECT_EQ(platform::gameCodeIn("#"), "");
    // A code is a code whatever follows its version, for the reader to judge.
    EXPECT_EQ(platform::gameCodeIn("kz1.AB/CD"), "kz1.AB/CD");
    EXPECT_EQ(platform::gameCodeIn("https://e.org/#game=kz1.AB#CD&x"), "kz1.AB#CD");
    // As the page reads a link: each %XX the byte it names, a % that names none kept.
    EXPECT_EQ(platform::gameCodeIn("https://e.org/#game=kz1%2EAB%2d"), "kz1.AB-");
    EXPECT_EQ(platform::gameCodeIn("#game=kz1.AB%2"), "kz1.AB%2");
    EXPECT_EQ(platform::gameCodeIn("#game=kz1.AB%zz"), "kz1.AB%zz");
    // What a paste brings around it is no part of it.
    EXPECT_EQ(platform::gameCodeIn(" kz1.AB\n"), "kz1.AB");
    EXPECT_EQ(platform::gameCodeIn("\thttps://e.org/#game=kz1.AB \r\n"), "kz1.AB");
    EXPECT_EQ(platform::gameCodeIn("  "), std::nullopt);
    EXPECT_EQ(platform::gameCodeIn("games/kz1.kzr/x"), std::nullopt);
    EXPECT_EQ(platform::gameCodeIn("whole_game.kzr"), std::nullopt);
    EXPECT_EQ(platform::gameCodeIn("kz"), std::nullopt);
    EXPECT_EQ(platform::gameLink("https://example.org/k/#old", "kz1.AB"),
              "https://example.org/k/#game=kz1.AB");
}

// A recording of `count` keys, each a second after the one before: the same again and again
// folds into a few bits a key.
platform::Recording sameKeyEverySecond(int count) {
    platform::Recording recording;
    recording.header = {"1.0.0", 80, 25};
    for (int i = 1; i <= count; ++i) {
        recording.events.push_back(
            {platform::RecordedKey{" ", i * platform::kNanosecondsPerSecond}, i + 1});
    }
    return recording;
}

// A recording of `count` keys at uneven moments: nothing to foretell, some bytes a key.
platform::Recording unevenKeys(int count) {
    platform::Recording recording;
    recording.header = {"1.0.0", 80, 25};
    std::uint64_t state = 12345;
    platform::Nanoseconds moment = 0;
    for (int i = 1; i <= count; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        moment += static_cast<platform::Nanoseconds>(state >> 34);
        const char key = static_cast<char>('!' + (state >> 20) % 90);
        recording.events.push_back({platform::RecordedKey{std::string(1, key), moment}, i + 1});
    }
    return recording;
}

struct BadCode {
    std::string caseName;
    std::string word;     // as a player pastes it: a link, or a bare code
    std::string problem;  // what the one line says, after "kazootron: the game link:1: "
};

void PrintTo(const BadCode& bad, std::ostream* out) {
    *out << bad.caseName;
}

std::string goodCode() {
    return platform::gameCodeOf(
        platform::parseRecording(readWholeFile(kGoldenDirectory / "whole_game.kzr")));
}

const std::string kCut = "the game link is cut short or damaged: it holds no whole game";
const std::string kNotACode =
    "this is not a KAZOOTRON game link (its code should begin with \"kz1.\")";
const std::string kNoGame =
    "the game link holds no game: a game's link ends in #game= and its code";
// What the coder's zeros unfold to, without a fault before the cap: the same record over and over.
const std::string kUnfolds =
    "the game link unfolds to more than 1 MiB of records, where a whole game's take a few kB: it "
    "holds no game";
std::string holding(const std::string& what) {
    return "the game link is damaged: its code holds " + what +
           ", which no game code has (a code holds letters, digits, - and _ after its dot)";
}

std::vector<BadCode> badCodes() {
    const std::string good = goodCode();
    std::string flipped = good;
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    const std::string later =
        "the version 1 this kazootron reads: open it with the kazootron "
        "that made it";
    return {
        {"CutInHalf", good.substr(0, good.size() / 2), kCut},
        {"LastCharacterGone", good.substr(0, good.size() - 1), kCut},
        {"OneCharacterChanged", flipped, kCut},
        {"NothingAfterTheVersion", "kz1.", kCut},
        {"NothingAfterTheVersionInALink", "https://e.org/#game=kz1.", kCut},
        {"EmptyFragment", "https://e.org/#", kNoGame},
        {"EmptyGame", "https://e.org/#game=", kNoGame},
        {"FragmentWithoutAGame", "https://e.org/#top&x=1", kNoGame},
        {"OnlyADot", "https://e.org/#game=.&x=1", kNotACode},
        {"PrefixCutShort", "https://e.org/#game=k.", kNotACode},
        {"NoVersion", "https://e.org/#game=kz.AAAA", kNotACode},
        {"NoDot", "kz1", kNotACode},
        {"NotACode", "https://e.org/#game=hello world", kNotACode},
        {"NewerVersion", "kz2." + good.substr(4), "the game link is in version 2, not " + later},
        {"FarLaterVersion", "kz99999.x", "the game link is in version 99999, not " + later},
        {"VersionOfManyDigits", "kz12345678901234567890.x",
         "the game link is in a later version, not " + later},
        {"TooLong", "kz1." + std::string(64 * 1024, 'A'),
         "the game link is too long to be a game's (more than 64 kB)"},
        {"HundredKilobytes", "https://e.org/#game=kz1." + std::string(100 * 1024, 'A'),
         "the game link is too long to be a game's (more than 64 kB)"},
        {"Slash", "kz1.AB/CD", holding("'/'")},
        {"SecondHash", "https://e.org/#game=" + good + "#more", holding("'#'")},
        {"Markup", "kz1.<script>alert(1)</script>", holding("'<'")},
        {"ControlCharacters", "kz1.AAAA\x1b[2J", holding("a character")},
        {"RawC1Byte",
         "kz1.AAAA\x9b"
         "2J",
         holding("a character")},
        {"ZerosThatPlayForever", "kz1." + std::string(4000, 'A'), kUnfolds},
        {"OnesThatPlayForever", "kz1." + std::string(4000, '_'), kCut},
        {"UnfoldsPastAMebibyte", platform::gameCodeOf(sameKeyEverySecond(60000)), kUnfolds},
    };
}

class BadGameCode : public testing::TestWithParam<BadCode> {};

TEST_P(BadGameCode, IsRefusedInOneLineAsABadRecordingIs) {
    const std::optional<std::string> code = platform::gameCodeIn(GetParam().word);
    ASSERT_TRUE(code.has_value()) << "not taken for a link or a code";
    std::string fault;
    EXPECT_EQ(platform::readGameCode(*code, fault), std::nullopt) << "taken for a game";
    EXPECT_EQ(fault, "kazootron: the game link:1: " + GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Codes, BadGameCode, testing::ValuesIn(badCodes()),
                         [](const auto& named) { return named.param.caseName; });

// What --share and the page's Share button give is only ever a code that opens again: a
// recording past what a code's reader takes is refused in one line, naming it.
TEST(GameCodeToShare, IsACodeThatOpensOrOneLineThatSaysWhyNot) {
    std::string fault;
    const std::optional<std::string> code =
        platform::gameCodeToShare(sameKeyEverySecond(1000), "kept.kzr", fault);
    ASSERT_TRUE(code.has_value()) << fault;
    EXPECT_EQ(platform::recordingTextOfCode(*code),
              platform::recordingText(sameKeyEverySecond(1000)));

    const std::string sendTheFile = ": send the file instead";
    EXPECT_EQ(platform::gameCodeToShare(sameKeyEverySecond(60000), "long.kzr", fault),
              std::nullopt);
    EXPECT_EQ(fault,
              "kazootron: long.kzr: too long to share as a game link (its records come to more "
              "than the 1 MiB a link may hold, where a whole game's take a few kB)" +
                  sendTheFile);
    const platform::Recording uneven = unevenKeys(30000);
    ASSERT_LT(platform::recordingText(uneven).size(), platform::kLargestGameCodeText);
    EXPECT_EQ(platform::gameCodeToShare(uneven, "uneven.kzr", fault), std::nullopt);
    EXPECT_EQ(fault,
              "kazootron: uneven.kzr: too long to share as a game link (its code would be more "
              "than the 64 kB a link may hold)" +
                  sendTheFile);
}

}  // namespace
