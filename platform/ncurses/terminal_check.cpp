#include "platform/ncurses/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/printable.h"

namespace platform {

std::optional<std::string> terminalUnfitForGame() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        return "TERM is not set, so the terminal's type is unknown";
    }
    // Shown, never obeyed: the type comes from outside and may hold escapes.
    const std::string name = printable(type);
    int error = 0;
    // With somewhere to report the error, the library prints nothing of its own.
    if (setupterm(type, STDOUT_FILENO, &error) != OK) {
        if (error == -1) {
            return "no terminfo descriptions are installed, so \"" + name + "\" is unknown";
        }
        return "the terminal type \"" + name + "\" has no terminfo description here";
    }
    std::optional<std::string> problem;
    if (hard_copy || generic_type || cursor_address == nullptr) {
        problem = "the terminal \"" + name + "\" cannot place the cursor, which the game needs";
    }
    del_curterm(cur_term);
    return problem;
}

}  // namespace platform
