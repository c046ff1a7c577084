// A game shared as a link: --share prints the recorded game's code and its link, and the
// code, the link or the file given to --replay plays the same game to the same last picture.
// A link that holds no good game is refused in one line before the terminal is touched, as a
// bad recording is.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

TEST_F(SharedGame, ABadLinkIsRefusedInOneLineWithStatusTwoAndTheTerminalUntouched) {
    if (!ready()) {
        return;
    }
    const std::string code = codeOfTheWholeGame();
    const std::string cut = "the game link is cut short or damaged: it holds no whole game";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {code.substr(0, code.size() / 2), cut},
        {"https://example.org/#game=" + code.substr(0, code.size() - 3), cut},
        {"kz9." + code.substr(4),
         "the game link is in version 9, not the version 1 this kazootron reads: open it with "
         "the kazootron that made it"},
        {"kz1." + std::string(70000, 'A'),
         "the game link is too long to be a game's (more than 64 kB)"},
        {"https://example.org/#game=kz1.<img src=x onerror=alert(1)>\x1b[2J",
         "the game link is damaged: it holds a character that no game link has (a link holds "
         "letters, digits, - and _)"},
    };
    for (const auto& [link, problem] : cases) {
        const ProgramRun run =
            runProgram(game(), {"--replay", link}, Stream::terminal, Stream::terminal);
        EXPECT_EQ(run.exitStatus, 2) << link.substr(0, 60);
        EXPECT_EQ(run.standardOutput, "") << "the terminal was written to";
        EXPECT_EQ(run.standardError, "kazootron: the game link:1: " + problem + "\n");
    }
}

}  // namespace
