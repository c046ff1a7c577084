// The game's wait for a key on any back end with a keyboard: what was typed meanwhile joins the
// keys already waiting, and what finds fifteen waiting is lost, as in the PC's keyboard buffer.

#include "platform/console/keyboard_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// A keyboard whose player types between the game's waits: each wait brings in what was typed
// since the last one, whether or not keys are still waiting.
class TypedBetweenWaits : public KeyboardTerminal {
  public:
    void present(const ScreenModel&) override {}
    void type(std::string_view characters) {
        for (const char c : characters) {
            typed_.emplace_back(1, c);
        }
    }

  private:
    void bringInKeys(Typeahead& typeahead) override {
        for (Key& key : typed_) {
            typeahead.offer(std::move(key));
        }
        typed_.clear();
    }

    std::vector<Key> typed_;
};

std::string take(KeyboardTerminal& terminal, int keys) {
    std::string taken;
    for (int key = 0; key < keys; ++key) {
        taken += terminal.waitForKey();
    }
    return taken;
}

TEST(KeyboardTerminalTest, KeysTypedWhileKeysWaitJoinThemUpToFifteen) {
    TypedBetweenWaits terminal;
    terminal.type("abcdefghijklmnopq");  // 17 keys while the game was busy: q and p are lost
    EXPECT_EQ(take(terminal, 1), "a");
    terminal.type("RSTUV");  // 14 still wait, so only R fits
    EXPECT_EQ(take(terminal, 15), "bcdefghijklmnoR")
        << "the keys taken after a second burst typed while fourteen waited";
    terminal.type("W");
    EXPECT_EQ(take(terminal, 1), "W") << "S, T, U and V found fifteen waiting and are lost";
}

}  // namespace
}  // namespace platform
