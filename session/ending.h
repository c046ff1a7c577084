#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace session {

// How a game, a recording or a replay came to its end, with what there is to say about it.
// Each edition says it in its own way: the terminal as an exit status and a line on standard
// error once the terminal is given back, the page under its screen.
struct Ending {
    enum class Kind {
        quit,                 // the player typed QUIT or EXIT: nothing to say
        replayOver,           // the recording ran out, or the recorded game was quit
        replayDiverged,       // the replayed game went another way than the recorded one
        illegalFunctionCall,  // the platform refused a value out of its range
        failure,              // anything else that stopped the game
    };

    Kind kind = Kind::quit;
    // The one line to show: how many keys a replay took in how long, or what went wrong;
    // empty for a quit.
    std::string line;
    // What is to be said besides, whichever way it ended (a recording that stopped, no
    // sound), each once, in the order it arose.
    std::vector<std::string> notices;
    // The recording could not be kept to the end.
    bool recordingStopped = false;

    bool operator==(const Ending&) const = default;
};

// An ending of `kind`, with its one line.
Ending ended(Ending::Kind kind, std::string line = {});

// The ending of a game that a fault stopped, called inside the catch that holds it: a replay of
// `recordingName` that went another way, "Illegal function call", or any other failure, each
// with its one line. Anything that is no fault of these kinds goes on its way.
Ending faultEnding(const std::string& recordingName);

// A recording whose lines stopped reaching their place at `lineNumber`, and why.
std::string recordingStoppedLine(std::string_view name, int lineNumber, std::string_view problem);

}  // namespace session
