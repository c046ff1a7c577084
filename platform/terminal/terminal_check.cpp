/*
 * Judges from TERM and its terminfo entry whether the terminal can be driven, and returns either a
 * message naming the obstacle or nothing when there is none.
 */
#include "platform/terminal/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::optional<std::string> terminalUnfitForGame() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        return "TERM is not set, so the type of this terminal is unknown; set TERM to the "
               "terminal's type (xterm-256color, say)";
    }
    const std::string name = type;
    int error = 0;
    // With somewhere to report the error, the library prints nothing of its own.
    if (setupterm(type, STDOUT_FILENO, &error) != OK) {
        // An error of -1 means no terminfo database was found; other failures concern the entry
        // for this one type.
        if (error == -1) {
            return "no terminal descriptions (terminfo) are installed here, so the terminal \"" +
                   name + "\" cannot be driven";
        }
        return "the terminal type \"" + name +
               "\" (TERM) has no description (terminfo) here; set TERM to a known type";
    }
    std::optional<std::string> problem;
    if (hard_copy || generic_type || cursor_address == nullptr) {
        problem = "the terminal \"" + name +
                  "\" cannot place the cursor (it has no cursor addressing), which the game needs";
    }
    // Freed only now, because the capability names tested above are macros that read through
    // cur_term.
    del_curterm(cur_term);
    return problem;
}

}  // namespace platform
