/*
 * Turns the browser's name for a key into the game's key: four names have keys of their own, and
 * the others are looked up in a table of scan codes.
 */
#include "platform/web/dom_keys.h"

#include <array>
#include <utility>

namespace platform::web {

std::optional<Key> keyForNamedKey(std::string_view name) {
    // The browser keeps F5 (reload), F11 (full screen) and F12 (its tools) for itself.
    static constexpr std::array<std::pair<std::string_view, char>, 19> kScanCodes = {{
        {"ArrowUp", 'H'}, {"ArrowDown", 'P'}, {"ArrowRight", 'M'}, {"ArrowLeft", 'K'},
        {"Home", 'G'},    {"End", 'O'},       {"Insert", 'R'},     {"Delete", 'S'},
        {"PageUp", 'I'},  {"PageDown", 'Q'},  {"F1", ';'},         {"F2", '<'},
        {"F3", '='},      {"F4", '>'},        {"F6", '@'},         {"F7", 'A'},
        {"F8", 'B'},      {"F9", 'C'},        {"F10", 'D'},
    }};
    if (name == "Enter") {
        return kEnterKey;
    }
    if (name == "Backspace") {
        return kBackspaceKey;
    }
    if (name == "Tab") {
        return kTabKey;
    }
    if (name == "Escape") {
        return kEscapeKey;
    }
    // Names must match exactly, case included. One that is not in the table, such as "F5", falls
    // through to no key, which PageKeyboard reports as kBrowsersOwn.
    for (const auto& [keyName, scanCode] : kScanCodes) {
        if (name == keyName) {
            return specialKey(scanCode);
        }
    }
    return std::nullopt;
}

}  // namespace platform::web
