#include "platform/web/dom_keys.h"

#include <array>
#include <utility>

namespace platform::web {
namespace {

Key specialKey(char scanCode) {
    return Key{'\0', scanCode};
}

}  // namespace

std::optional<Key> keyForNamedKey(std::string_view name) {
    if (name == "Enter") {
        return Key("\r");
    }
    if (name == "Backspace") {
        return Key("\b");
    }
    if (name == "Tab") {
        return Key("\t");
    }
    if (name == "Escape") {
        return Key("\x1b");
    }
    static constexpr std::array<std::pair<std::string_view, char>, 14> kScanCodes = {{
        {"ArrowUp", 'H'},
        {"ArrowDown", 'P'},
        {"ArrowRight", 'M'},
        {"ArrowLeft", 'K'},
        {"Home", 'G'},
        {"End", 'O'},
        {"Insert", 'R'},
        {"Delete", 'S'},
        {"PageUp", 'I'},
        {"PageDown", 'Q'},
        {"F1", ';'},
        {"F2", '<'},
        {"F3", '='},
        {"F4", '>'},
    }};
    for (const auto& [keyName, scanCode] : kScanCodes) {
        if (name == keyName) {
            return specialKey(scanCode);
        }
    }
    return std::nullopt;
}

}  // namespace platform::web
