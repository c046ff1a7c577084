// A game shared as a link: --share prints the recorded game's code and its link, and the
// code, the link or the file given to --replay plays the same game to the same last picture.
// A link that holds no good game is refused in one line before the terminal is touched, as a
// bad recording is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_player.h"
#include "support/program_run.h"
#include "support/terminal_test.h"
#include "support/tmux_session.h"
#include "support/waited.h"

namespace {

using namespace testsupport;
using std::chrono::milliseconds;

const std::filesystem::path kWholeGame =
    std::filesystem::path(KAZOOTRON_GOLDEN_DIR) / "whole_game.kzr";
const std::string kEndLine = "End of the recording: 92 keys in ";

class SharedGame : public TerminalTest<> {
  protected:
    ProgramRun share(std::vector<std::string> arguments) const {
        return runProgram(game(), arguments, Stream::nullDevice, Stream::pipe);
    }
    std::string codeOfTheWholeGame() const {
        const ProgramRun run = share({"--share", kWholeGame.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        return run.standardOutput.substr(0, run.standardOutput.find('\n'));
    }
    // The last picture of a replay of `source` at speed 100, with its end line.
    CapturedScreen lastPictureOf(const std::string& source) const {
        TmuxSession session(gameWith({"--mute", "--speed", "100", "--replay", source}));
        const TmuxSession::WaitResult ended =
            session.waitForText(kEndLine, 25, 1, milliseconds(30000));
        return cameOrStop(ended, source + "'s end");
    }
};

TEST_F(SharedGame, SharePrintsTheCodeAndTheLinkToThePageNamed) {
    if (!ready()) {
        return;
    }
    const std::string code = codeOfTheWholeGame();
    EXPECT_TRUE(code.starts_with("kz1.")) << code;
    const ProgramRun named =
        share({"--share", kWholeGame.string(), "--page-url", "https://example.org/kazootron/#old"});
    EXPECT_EQ(named.standardOutput, code + "\nhttps://example.org/kazootron/#game=" + code + "\n");
    // The code shares as itself: a link passed on is shared on unchanged.
    const ProgramRun again = share({"--share", "https://example.org/k/#game=" + code});
    EXPECT_EQ(again.standardOutput, code + "\n") << again.standardError;
}

TEST_F(SharedGame, TheFileTheLinkAndTheCodeEndOnTheSameLastPicture) {
    if (!ready()) {
        return;
    }
    const std::string code = codeOfTheWholeGame();
    const CapturedScreen fromTheFile = lastPictureOf(kWholeGame.string());
    for (const std::string& source : {"https://example.org/kazootron/#game=" + code, code}) {
        const CapturedScreen shared = lastPictureOf(source);
        EXPECT_TRUE(shared == fromTheFile) << source.substr(0, 40) << "... ended on:\n"
                                           << shared.dump() << "the file ended on:\n"
                                           << fromTheFile.dump();
    }
}

// Every link or code a player can paste: one line and status 2 from --replay, before the
// terminal is touched, and the same line from --share, which never prints a code that would not
// open.
TEST_F(SharedGame, ABadLinkIsRefusedInOneLineWithStatusTwoAndTheTerminalUntouched) {
    if (!ready()) {
        return;
    }
    const std::string code = codeOfTheWholeGame();
    const std::string cut = "the game link is cut short or damaged: it holds no whole game";
    const std::string notACode =
        "this is not a KAZOOTRON game link (its code should begin with \"kz1.\")";
    const std::string noGame =
        "the game link holds no game: a game's link ends in #game= and its code";
    const auto holding = [](const std::string& what) {
        return "the game link is damaged: its code holds " + what +
               ", which no game code has (a code holds letters, digits, - and _ after its dot)";
    };
    const std::string tooLong = "the game link is too long to be a game's (more than 64 kB)";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {code.substr(0, code.size() / 2), cut},
        {"https://example.org/#game=" + code.substr(0, code.size() - 3), cut},
        {"kz9." + code.substr(4),
         "the game link is in version 9, not the version 1 this kazootron reads: open it with "
         "the kazootron that made it"},
        {"kz99999.x",
         "the game link is in version 99999, not the version 1 this kazootron reads: open it "
         "with the kazootron that made it"},
        {"kz1." + std::string(70000, 'A'), tooLong},
        {"https://example.org/#game=kz1." + std::string(100 * 1024, 'A'), tooLong},
        {"https://example.org/#game=kz1.<img src=x onerror=alert(1)>\x1b[2J", holding("'<'")},
        {"kz1./etc/passwd", holding("'/'")},
        {"https://example.org/#game=" + code + "#again", holding("'#'")},
        {"https://example.org/#", noGame},
        {"https://example.org/#game=", noGame},
        {"https://example.org/#game=.&x=1", notACode},
        {"kz1.", cut},
    };
    for (const auto& [link, problem] : cases) {
        for (const std::string option : {"--replay", "--share"}) {
            const ProgramRun run =
                runProgram(game(), {option, link}, Stream::terminal, Stream::terminal);
            EXPECT_EQ(run.exitStatus, 2) << option << " " << link.substr(0, 60);
            EXPECT_EQ(run.standardOutput, "") << option << ": the terminal was written to";
            EXPECT_EQ(run.standardError, "kazootron: the game link:1: " + problem + "\n") << option;
        }
    }
}

// A file is opened as a file, whatever its name looks like.
TEST_F(SharedGame, AFileNamedLikeACodeIsReplayedAsTheFile) {
    if (!ready()) {
        return;
    }
    const std::string code = codeOfTheWholeGame();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kazootron-code-named-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path named = folder / "kz1.AAAA";
    std::filesystem::copy_file(kWholeGame, named);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const ProgramRun run = share({"--share", "kz1.AAAA"});
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, code + "\n");
}

// A recording past what a link holds is refused by --share in one line, as --replay would
// refuse the code it gave.
TEST_F(SharedGame, ARecordingTooLongForALinkIsNotShared) {
    if (!ready()) {
        return;
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kazootron-long-" + std::to_string(getpid()) + ".kzr");
    {
        std::ofstream out(file);
        out << "kazootron-recording 1 game 1.0.0 terminal 80x25\n";
        for (long long second = 1; second <= 60000; ++second) {
            out << "key 20 " << second * 400 << " " << second * 1'000'000'000LL << "\n";
        }
    }
    const ProgramRun run = share({"--share", file.string()});
    std::filesystem::remove(file);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError,
              "kazootron: " + file.string() +
                  ": too long to share as a game link (its records come to more than the 1 MiB "
                  "a link may hold, where a whole game's take a few kB): send the file instead\n");
}

// The page's address is printed in the link: one with a control in it is refused, and none of
// its bytes reaches either stream as it is.
TEST_F(SharedGame, APageAddressWithAControlIsRefusedInOneLine) {
    if (!ready()) {
        return;
    }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://e.org/\x1b]0;owned\x07", "https://e.org/\\x1B]0;owned\\x07"},
        {"https://e.org/\nkz1.fake", "https://e.org/\\x0Akz1.fake"},
        {"https://e.org/\x7f", "https://e.org/\\x7F"},
        {"https://e.org/\x9b"
         "2J",
         "https://e.org/\\x9B2J"},
        {"https://e.org/\xc2\x9b"
         "2J",
         "https://e.org/\\xC2\\x9B2J"},
    };
    for (const auto& [address, shown] : cases) {
        const ProgramRun run = share({"--share", kWholeGame.string(), "--page-url", address});
        EXPECT_EQ(run.exitStatus, 2) << shown;
        EXPECT_EQ(run.standardOutput, "") << shown;
        EXPECT_EQ(run.standardError,
                  "kazootron: the page's address (--page-url) holds a control "
                  "character: '" +
                      shown + "' is no web address\n");
    }
    const ProgramRun blank = share({"--share", kWholeGame.string(), "--page-url", "http://a/ b"});
    EXPECT_EQ(blank.exitStatus, 2);
    EXPECT_EQ(blank.standardOutput, "");
    EXPECT_EQ(blank.standardError,
              "kazootron: the page's address (--page-url) holds a blank: 'http://a/ b' is no web "
              "address (a blank in one is written %20)\n");
    setenv("KAZOOTRON_PAGE_URL", "https://e.org/\x1b[2J", 1);
    const ProgramRun fromTheEnvironment = share({"--share", kWholeGame.string()});
    unsetenv("KAZOOTRON_PAGE_URL");
    EXPECT_EQ(fromTheEnvironment.exitStatus, 2);
    EXPECT_EQ(fromTheEnvironment.standardError,
              "kazootron: the page's address (KAZOOTRON_PAGE_URL) holds a control character: "
              "'https://e.org/\\x1B[2J' is no web address\n");
}

}  // namespace
