#include "platform/ncurses/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/base/printable.h"

namespace platform {
namespace {

// ncurses looks up no terminal type longer than this, and says only that it found no
// descriptions at all.
constexpr std::size_t kLongestTypeLookedUp = 512;
// As many columns of a type too long to look up as are shown: enough to tell which it is, and
// the whole sentence still fits one row.
constexpr std::size_t kColumnsShownOfTooLong = 24;

bool beginsCharacter(char byte) {
    // Every byte but a UTF-8 continuation byte begins a character.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// How many characters `text` holds.
std::size_t charactersIn(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), beginsCharacter));
}

// The start of `text` as the player is shown it, whole characters and escapes that fill at
// most `room` columns.
std::string shownStart(std::string_view text, std::size_t room) {
    std::string shown;
    std::size_t used = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start + 1;
        while (end < text.size() && !beginsCharacter(text[end])) {
            ++end;
        }
        const std::string character = printable(text.substr(start, end - start));
        // An escape written out takes a column a letter; any other character takes one.
        const bool escaped = character.starts_with('\\') && character.size() > 1;
        const std::size_t width = escaped ? character.size() : 1;
        if (used + width > room) {
            break;
        }
        shown += character;
        used += width;
        start = end;
    }
    return shown;
}

}  // namespace

std::optional<std::string> terminalUnfitForGame() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        return "TERM is not set, so the terminal's type is unknown";
    }
    if (const std::string_view whole(type); whole.size() > kLongestTypeLookedUp) {
        return "TERM \"" + shownStart(whole, kColumnsShownOfTooLong) + "...\" is too long (" +
               std::to_string(charactersIn(whole)) + " characters)";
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
