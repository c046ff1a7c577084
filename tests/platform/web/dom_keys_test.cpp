#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::web {
namespace {

struct NamedCase {
    const char* name;
    std::optional<Key> expected;
};

// The browser's names for keys give the keys the terminal edition gives for the same keys.
TEST(DomKeysTest, NamedKeysGiveTheTerminalsKeys) {
    const NamedCase cases[] = {
        {"Enter", kEnterKey},
        {"Backspace", kBackspaceKey},
        {"Tab", kTabKey},
        {"Escape", kEscapeKey},
        {"ArrowUp", Key{'\0', 'H'}},
        {"ArrowDown", Key{'\0', 'P'}},
        {"ArrowLeft", Key{'\0', 'K'}},
        {"ArrowRight", Key{'\0', 'M'}},
        {"Home", Key{'\0', 'G'}},
        {"End", Key{'\0', 'O'}},
        {"Insert", Key{'\0', 'R'}},
        {"Delete", Key{'\0', 'S'}},
        {"PageUp", Key{'\0', 'I'}},
        {"PageDown", Key{'\0', 'Q'}},
        {"F1", Key{'\0', ';'}},
        {"F4", Key{'\0', '>'}},
        {"F6", Key{'\0', '@'}},
        {"F10", Key{'\0', 'D'}},
    };
    for (const NamedCase& c : cases) {
        EXPECT_EQ(keyForNamedKey(c.name), c.expected) << c.name;
    }
}

// Keys the browser keeps for itself, and modifiers on their own, reach no game.
TEST(DomKeysTest, BrowsersOwnKeysAreNoGameKeys) {
    for (const char* name : {"F5", "F11", "F12", "Shift", "Control", "Alt", "Meta", "CapsLock",
                             "Unidentified", "Dead", ""}) {
        EXPECT_EQ(keyForNamedKey(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace platform::web
