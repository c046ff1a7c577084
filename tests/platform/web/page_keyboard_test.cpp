/*
 * Hands keys to a PageKeyboard as a web page would, by browser name, by single character and by
 * pieces of UTF-16 text, and checks both the outcome told to the page and the keys that reach the
 * typeahead. The typeahead holds 15 keys, and what comes after that is lost until some are taken.
 * Each test or text case starts with a fresh typeahead and keyboard, since both carry state from
 * call to call.
 */
#include "platform/web/page_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

// Outcomes are marks joined with |. The key that takes the last place gives both, and a key lost
// for want of room gives kFull alone.
constexpr int kQueued = PageKeyboard::kQueued;
constexpr int kFull = PageKeyboard::kFull;

// Taking the keys also empties the typeahead, so the keyboard has room again afterwards.
std::vector<Key> takeAll(PageKeyboard& keyboard) {
    std::vector<Key> keys;
    while (!keyboard.typeahead().empty()) {
        keys.push_back(keyboard.typeahead().take());
    }
    return keys;
}

// What the page is told of each key it hands over, in the order a player hands them.
TEST(PageKeyboardTest, TellsThePageWhatBecameOfEachKey) {
    // A key the browser names (pressed, or only looked at), or a typed character.
    struct Step {
        // Null for a typed character; the loop chooses between the two calls by this field, and
        // press counts only when a name is given.
        const char* name;
        char32_t character;
        bool press;
        int outcome;
    };
    const Step steps[] = {
        {"F5", 0, true, PageKeyboard::kBrowsersOwn},
        {"Shift", 0, true, PageKeyboard::kBrowsersOwn},
        {"Enter", 0, false, 0},  // the game's key, while the game takes none
        {nullptr, U'B', true, kQueued},
        {nullptr, U'\U0001F600', true, 0},  // outside the code page: no key, no room taken
        {"Backspace", 0, true, kQueued},
        {"ArrowLeft", 0, true, kQueued},
    };
    Typeahead typeahead;
    PageKeyboard keyboard(typeahead);
    for (const Step& step : steps) {
        const int outcome = step.name ? keyboard.pressNamedKey(step.name, step.press)
                                      : keyboard.typeCharacter(step.character);
        EXPECT_EQ(outcome, step.outcome) << (step.name ? step.name : "a character");
    }
    // Only three keys arrive: the Enter that was merely looked at and the character outside the
    // code page leave nothing behind.
    EXPECT_EQ(takeAll(keyboard), (std::vector<Key>{"B", kBackspaceKey, Key{'\0', 'K'}}));
}

TEST(PageKeyboardTest, SaysFullOnceFifteenWaitAndLosesWhatFollows) {
    Typeahead typeahead;
    PageKeyboard keyboard(typeahead);
    // Queues 14 keys, one short of full, so that the carriage return below is the fifteenth.
    for (int key = 1; key < 15; ++key) {
        ASSERT_EQ(keyboard.typeCharacter(U'a'), kQueued) << "key " << key;
    }
    EXPECT_EQ(keyboard.typeCharacter(U'\r'), kQueued | kFull);
    EXPECT_EQ(keyboard.typeCharacter(U'b'), kFull);
    EXPECT_EQ(keyboard.pressNamedKey("Backspace", true), kFull);
    // A key only looked at is told of the full typeahead too, where with room to spare it gives 0.
    EXPECT_EQ(keyboard.pressNamedKey("Enter", false), kFull);
    const std::vector<Key> kept = takeAll(keyboard);
    EXPECT_EQ(kept.size(), 15u);
    // Enter is still last, so neither the b nor the Backspace pushed out a waiting key.
    EXPECT_EQ(kept.back(), kEnterKey);
    EXPECT_EQ(keyboard.typeCharacter(U'c'), kQueued) << "room again once the keys are taken";
}

struct PieceCase {
    const char* name;
    std::vector<std::u16string> pieces;  // as the page hands them over, one after the other
    std::vector<Key> keys;
};

TEST(PageKeyboardTest, TextInPiecesOfUtf16GivesItsCharactersKeys) {
    // The keyboard must remember a high surrogate or a CR from one piece to the next: \xD83D then
    // \xDE00 is one character with no key, and CR then LF is one Enter. Some literals are split
    // because a hex escape would otherwise swallow the letter after it, as b is a hex digit too.
    const PieceCase cases[] = {
        {"letters and a glyph", {u"Bo", u"b\u263A"}, {"B", "o", "b", "\x01"}},
        {"a pair outside the code page", {u"a\U0001F600b"}, {"a", "b"}},
        {"a pair split between pieces",
         {u"a\xD83D",
          u"\xDE00"
          u"b"},
         {"a", "b"}},
        {"lone surrogates",
         {u"\xDE00"
          u"a\xD83D"},
         {"a"}},
        {"CR LF split between pieces", {u"a\r", u"\nb"}, {"a", kEnterKey, "b"}},
    };
    for (const PieceCase& c : cases) {
        // Made anew for each case, so that the unpaired surrogate ending one case cannot join the
        // text of the next.
        Typeahead typeahead;
        PageKeyboard keyboard(typeahead);
        for (const std::u16string& piece : c.pieces) {
            keyboard.typeText(piece.data(), piece.size());
        }
        EXPECT_EQ(takeAll(keyboard), c.keys) << c.name;
    }
}

TEST(PageKeyboardTest, TextStopsBeingLookedAtOnceFifteenKeysWait) {
    Typeahead typeahead;
    PageKeyboard keyboard(typeahead);
    const std::u16string piece(1000, u'a');
    EXPECT_EQ(keyboard.typeText(piece.data(), 10), kQueued);
    // Ten keys already wait, so only 5 of these 1000 are kept; kQueued says that something was
    // kept, not that everything was.
    EXPECT_EQ(keyboard.typeText(piece.data(), piece.size()), kQueued | kFull);
    EXPECT_EQ(keyboard.typeText(piece.data(), piece.size()), kFull) << "nothing more fits";
    EXPECT_EQ(takeAll(keyboard).size(), 15u);
}

}  // namespace
}  // namespace platform::web
