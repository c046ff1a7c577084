#include "platform/web/page_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

constexpr int kQueued = PageKeyboard::kQueued;
constexpr int kFull = PageKeyboard::kFull;

std::vector<Key> takeAll(PageKeyboard& keyboard) {
    std::vector<Key> keys;
    while (!keyboard.typeahead().empty()) {
        keys.push_back(keyboard.typeahead().take());
    }
    return keys;
}

// What the page is told of each key it hands over, in the order a player hands them.
TEST(PageKeyboardTest, TellsThePageWhatBecameOfEachKey) {
    struct Step {
        const char* what;
        int outcome;
        bool named = false;
        bool press = true;
    };
    const Step steps[] = {
        {"F5", PageKeyboard::kBrowsersOwn, true},
        {"Shift", PageKeyboard::kBrowsersOwn, true},
        {"Enter", 0, true, false},  // the game's key, while the game takes none
        {"B", kQueued},
        {"\xF0\x9F\x98\x80", 0},  // outside the code page: no key, no room taken
        {"Backspace", kQueued, true},
        {"ArrowLeft", kQueued, true},
    };
    PageKeyboard keyboard;
    for (const Step& step : steps) {
        const int outcome =
            step.named ? keyboard.pressNamedKey(step.what, step.press)
                       : keyboard.typeCharacter(step.what[0] == 'B' ? U'B' : U'\U0001F600');
        EXPECT_EQ(outcome, step.outcome) << step.what;
    }
    EXPECT_EQ(takeAll(keyboard), (std::vector<Key>{"B", kBackspaceKey, Key{'\0', 'K'}}));
}

TEST(PageKeyboardTest, SaysFullOnceFifteenWaitAndLosesWhatFollows) {
    PageKeyboard keyboard;
    for (int key = 1; key < 15; ++key) {
        ASSERT_EQ(keyboard.typeCharacter(U'a'), kQueued) << "key " << key;
    }
    EXPECT_EQ(keyboard.typeCharacter(U'\r'), kQueued | kFull);
    EXPECT_EQ(keyboard.typeCharacter(U'b'), kFull);
    EXPECT_EQ(keyboard.pressNamedKey("Backspace", true), kFull);
    EXPECT_EQ(keyboard.pressNamedKey("Enter", false), kFull);
    const std::vector<Key> kept = takeAll(keyboard);
    EXPECT_EQ(kept.size(), 15u);
    EXPECT_EQ(kept.back(), kEnterKey);
    EXPECT_EQ(keyboard.typeCharacter(U'c'), kQueued) << "room again once the keys are taken";
}

}  // namespace
}  // namespace platform::web
