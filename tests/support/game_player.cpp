/*
 * Finds the programs under test and drives the game through a tmux session, from the creation
 * prompts to the first turn's outcome. Each step waits for the screen that shows the game is ready
 * before it sends the next key, so the functions must be called in the order of play. Starting a
 * fight runs creation itself, and the first turn may be played once the arena is whole. A wait
 * that fails is reported in the result, not thrown.
 */
#include "support/game_player.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string_view>
#include <system_error>

#include "support/game_screens.h"

namespace testsupport {

namespace {

// The build puts the test programs beside the game and its stand-in.
std::string besideThisProgram(const char* fileName) {
    std::error_code error;
    // On Linux this link leads to the running executable. The error code overload makes a failure
    // an empty result, not an exception.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "";
    }
    const std::filesystem::path program = self.parent_path() / fileName;
    return std::filesystem::exists(program) ? program.string() : "";
}

}  // namespace

std::string programNamedBy(const char* variable) {
    // A variable set to the empty text counts as unset here.
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
        return value;
    }
    const std::string_view name = variable;
    if (name == "KAZOOTRON_BINARY") {
        return besideThisProgram("kazootron");
    }
    if (name == "KAZOOTRON_FAILING_BINARY") {
        return besideThisProgram("kazootron_failing");
    }
    return "";
}

std::string failingProgram() {
    std::string failing = programNamedBy("KAZOOTRON_FAILING_BINARY");
    const char* game = std::getenv("KAZOOTRON_BINARY");
    // A game named explicitly takes precedence over the test program's own directory, so both
    // programs come from the same build. The path is not checked for existence.
    if (game != nullptr && *game != '\0' && std::getenv("KAZOOTRON_FAILING_BINARY") == nullptr) {
        // Built beside the game named.
        failing = (std::filesystem::path(game).parent_path() / "kazootron_failing").string();
    }
    return failing;
}

std::optional<CreatedBean> createBean(TmuxSession& session, const std::string& name,
                                      const std::string& colour) {
    if (!session.waitForText(kNamePrompt, 10, 5).found) {
        return std::nullopt;
    }
    session.type(name);
    session.pressEnter();
    if (!session.waitForText(kColourPrompt, 11, 5).found) {
        return std::nullopt;
    }
    session.type(colour);
    session.pressEnter();
    // Row 20 is the last thing creation writes: the name, then " has " and the power.
    const std::regex powerLine("(.{0,8}) has ([A-Z -]+)\\. *██");
    std::smatch match;
    const TmuxSession::WaitResult created = session.waitFor([&](const CapturedScreen& screen) {
        // Columns 5 to 80 take in the right border. The pattern must match all of it, so a line
        // still being drawn does not end the wait.
        const std::string row = screen.text(20, 5, 76);
        return std::regex_match(row, match, powerLine);
    });
    if (!created.found) {
        return std::nullopt;
    }
    CreatedBean bean;
    // The match made while waiting refers to a row string that no longer exists, so the row is
    // read and matched again before its groups are used.
    const std::string row = created.screen.text(20, 5, 76);
    std::regex_match(row, match, powerLine);
    bean.name = match[1].str();
    bean.superpower = match[2].str();
    // The hit points need no wait of their own, as they are written before row 20.
    const std::optional<int> beanHitPoints =
        numberIn(created.screen, 17, 5, ".* has (\\d+) hit points\\. *██");
    const std::optional<int> harryHitPoints =
        numberIn(created.screen, 18, 5, "Harry has (\\d+) hit points\\. *██");
    if (!beanHitPoints || !harryHitPoints) {
        return std::nullopt;
    }
    bean.beanHitPoints = *beanHitPoints;
    bean.harryHitPoints = *harryHitPoints;
    return bean;
}

std::string firstTurnPrompt(const std::string& name) {
    return "It's now " + name + "'s turn.  Press any key to view results.";
}

std::string laterTurnPrompt(const std::string& name) {
    return "It is now " + name + "'s turn.  Press any key to view results.";
}

bool showsWholeFirstArena(const CapturedScreen& screen, const std::string& name) {
    std::string bottomEdge = "█";
    for (int column = 2; column <= 79; ++column) {
        bottomEdge += "▄";
    }
    bottomEdge += "█";
    const std::string prompt = firstTurnPrompt(name);
    // The prompt's length is taken in cells because a name may hold characters of several bytes.
    if (screen.text(18, 3, cellCount(prompt)) != prompt || screen.text(22, 1, 80) != bottomEdge) {
        return false;
    }
    // The limit keeps a terminal of 23 rows from being asked for a row it lacks.
    for (int row = 23; row <= std::min(24, screen.rows()); ++row) {
        for (int column = 1; column <= screen.columns(); ++column) {
            const TerminalCell& cell = screen.cell(row, column);
            if (cell.glyph != " " || cell.foreground != shown(kBrightWhite)) {
                return false;
            }
        }
    }
    return true;
}

bool startFight(TmuxSession& session, const std::string& name, const std::string& colour,
                std::optional<CreatedBean>* created) {
    const std::optional<CreatedBean> bean = createBean(session, name, colour);
    if (created != nullptr) {
        *created = bean;
    }
    if (!bean) {
        return false;
    }
    // Any key would do for the game's prompt; what matters is that creation has ended before it is
    // sent.
    session.pressKey("Space");
    return session
        .waitFor(
            [&](const CapturedScreen& screen) { return showsWholeFirstArena(screen, bean->name); })
        .found;
}

TmuxSession::WaitResult playFirstTurn(TmuxSession& session) {
    session.pressKey("Space");
    // Losing the prompt is not enough: the row may be blank for a moment before the outcome is
    // written. Columns 2 to 79 leave out the borders, which are never blank.
    return session.waitFor([](const CapturedScreen& screen) {
        return screen.text(18, 3, 9) != "It's now " &&
               screen.text(18, 2, 78) != std::string(78, ' ');
    });
}

}  // namespace testsupport
