#pragma once

// The terminal edition around the session: the real terminal, clock and sound set up and
// given back, and the session's ending said as a terminal program says it.

#include <optional>
#include <string>

#include "editions/terminal/command_line.h"
#include "recording/recording_format.h"
#include "session/ending.h"
#include "session/session.h"

namespace editions {

// Why this terminal cannot run the game, as the one line to say; nothing if it can. Looks
// only at the terminal's description, so that a refused terminal is left untouched.
std::optional<std::string> terminalRefusal();

// A recording's first line for a game played in this terminal, at its present size.
platform::RecordingHeader terminalRecordingHeader(const std::string& gameVersion);
// A replay in this terminal: the player's typing thrown away as it comes, and the line at its
// end below the last picture, until the player's next key.
session::ReplaySettings terminalReplaySettings(int speed);

// Sets up the real terminal, clock and sound (none if muted, or for a replay that plays
// none), plays or replays on them in the session until it ends (a replay under the player's
// watching keys), and gives the terminal back as it was found, with the last picture left in
// it. Until then a signal that ends the program says the session's notices on its way out,
// once the terminal is given back.
session::Ending playInTerminal(const Options& options, session::Session& session,
                               const session::PlayOrReplay& what);

// Says on standard error what the ending has to say, each line once, and gives the exit
// status: 0 for a game quit or a replay to its end, 1 for a failure or a recording that
// stopped.
int sayHowItEnded(const session::Ending& ending);

}  // namespace editions
