#include "platform/ncurses/terminfo_keys.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <map>
#include <string_view>

namespace platform {
namespace {

// The PC's scan codes of the keys the game could tell apart; any other key of the
// description is a special key all the same.
char scanCodeForCapability(std::string_view name) {
    static const std::map<std::string_view, char> kScanCodes = {
        {"kcuu1", 'H'},   {"kcud1", 'P'},   {"kcuf1", 'M'},   {"kcub1", 'K'}, {"khome", 'G'},
        {"kend", 'O'},    {"kich1", 'R'},   {"kdch1", 'S'},   {"kpp", 'I'},   {"knp", 'Q'},
        {"kf1", ';'},     {"kf2", '<'},     {"kf3", '='},     {"kf4", '>'},   {"kf5", '?'},
        {"kf6", '@'},     {"kf7", 'A'},     {"kf8", 'B'},     {"kf9", 'C'},   {"kf10", 'D'},
        {"kf11", '\x85'}, {"kf12", '\x86'}, {"kcbt", '\x0F'},
    };
    const auto found = kScanCodes.find(name);
    return found != kScanCodes.end() ? found->second : '?';
}

}  // namespace

KeyTable keyTableOfCurrentTerminal() {
    KeyTable table;
    if (cur_term == nullptr) {
        return table;
    }
    for (int index = 0; strnames[index] != nullptr; ++index) {
        const std::string_view name = strnames[index];
        // The mouse is never switched on, and its reports are not keys.
        if (!name.starts_with("k") || name == "kmous") {
            continue;
        }
        const char* sequence = tigetstr(strnames[index]);
        if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1) || *sequence == '\0') {
            continue;
        }
        const Key key = name == "kent" ? kEnterKey : specialKey(scanCodeForCapability(name));
        table.emplace_back(sequence, key);
    }
    return table;
}

std::optional<KeyTable> keyTableOfTerminalType(const std::string& terminalType) {
    TERMINAL* const inUse = cur_term;
    int error = 0;
    if (setupterm(terminalType.c_str(), STDOUT_FILENO, &error) != OK) {
        set_curterm(inUse);
        return std::nullopt;
    }
    KeyTable table = keyTableOfCurrentTerminal();
    del_curterm(set_curterm(inUse));
    return table;
}

}  // namespace platform
