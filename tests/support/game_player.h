#pragma once

// Plays the game in a tmux session the way a player does: answers the creation prompts and
// reads what creation rolled.

#include <optional>
#include <string>

#include "support/tmux_session.h"

namespace testsupport {

// The program a variable of the test's environment names ("KAZOOTRON_BINARY" for the game,
// "KAZOOTRON_FAILING_BINARY" for its failing stand-in), or where it is not set the program of
// that kind beside the test program itself, as the build puts them; empty if there is none.
std::string programNamedBy(const char* variable);

// The failing stand-in for the game, named by KAZOOTRON_FAILING_BINARY, or else found beside
// the game KAZOOTRON_BINARY names, or else beside the test program.
std::string failingProgram();

// What creation showed: the bean's name as the game cut it, both hit points and the power.
struct CreatedBean {
    std::string name;
    int beanHitPoints = 0;
    int harryHitPoints = 0;
    std::string superpower;
};

// Waits for the name prompt, types the name and the colour, and waits for the superpower line
// that ends creation. Nothing if a prompt or the line did not come.
std::optional<CreatedBean> createBean(TmuxSession& session, const std::string& name,
                                      const std::string& colour);

// The battle's prompts on row 18, from column 3, without their trailing blanks.
std::string firstTurnPrompt(const std::string& name);
std::string laterTurnPrompt(const std::string& name);

// Whether the arena of the first turn has reached the terminal whole. Its update reaches the
// terminal from the top row down, and it ends with rows 23 and 24, which the arena's clear
// leaves blank in the colour set last, creation's bright white: they differ from the title's
// blanks only in colour, so a picture with the prompt and the bottom edge on the screen may
// still have the title's blanks below. A picture taken then is not the one the game shows.
bool showsWholeFirstArena(const CapturedScreen& screen, const std::string& name);

// Presses the key the first turn's prompt waits for, and waits for the turn's outcome to
// replace the prompt on the message row.
TmuxSession::WaitResult playFirstTurn(TmuxSession& session);

// Creates a bean and presses the key that leads to the arena; true once the arena of the
// first turn is on the screen whole.
bool startFight(TmuxSession& session, const std::string& name, const std::string& colour,
                std::optional<CreatedBean>* created = nullptr);

}  // namespace testsupport
