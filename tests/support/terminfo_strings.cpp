/*
 * Reads key strings out of the terminfo database through curses, switching its current terminal
 * for the lookup and switching it back afterwards.
 */
#include "support/terminfo_strings.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace testsupport {

std::map<std::string, std::string> keyStringsOf(const std::string& terminalType,
                                                const std::vector<std::string>& capabilities) {
    std::map<std::string, std::string> strings;
    // setupterm replaces the global cur_term, so the one in use is kept to be put back on both
    // ways out.
    TERMINAL* const inUse = cur_term;
    int error = 0;
    if (setupterm(terminalType.c_str(), STDOUT_FILENO, &error) != OK) {
        set_curterm(inUse);
        return strings;
    }
    for (const std::string& capability : capabilities) {
        const char* value = tigetstr(capability.c_str());
        // tigetstr answers null for an absent capability and -1 for a name that is not a string
        // capability.
        if (value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0') {
            strings[capability] = value;
        }
    }
    // set_curterm returns the terminal it replaces, here the one just loaded, which is then freed.
    // The strings were copied into the map before this.
    del_curterm(set_curterm(inUse));
    return strings;
}

const std::vector<std::string>& commonKeyCapabilities() {
    static const std::vector<std::string> kCapabilities = {
        "kcuu1", "kcud1", "kcuf1", "kcub1", "kf1",  "kf2",   "kf3",  "kf4",   "kf5",   "kf6", "kf7",
        "kf8",   "kf9",   "kf10",  "kf11",  "kf12", "khome", "kend", "kich1", "kdch1", "kpp", "knp",
    };
    return kCapabilities;
}

}  // namespace testsupport
