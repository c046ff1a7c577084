/*
 * Checks a queue of waiting keys and the conversion of typed or pasted text into such keys. Keys
 * reach a Typeahead from a KeyDecoder, by a direct offer or through a TypedText built on it, and
 * takeAll then drains it for comparison with the keys expected. The limit of fifteen waiting keys
 * is tested on all three paths.
 */
#include "platform/keys/typeahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/key_decoder.h"
#include "platform/keys/typed_text.h"
#include "support/case_names.h"

namespace platform {
namespace {

// Empties the queue as it reads, so a second call would give nothing.
std::vector<Key> takeAll(Typeahead& typeahead) {
    std::vector<Key> keys;
    while (!typeahead.empty()) {
        keys.push_back(typeahead.take());
    }
    return keys;
}

// Makes a one-byte key of each character, so "ab" gives {"a", "b"}; a key of several bytes has to
// be written out in the case instead.
std::vector<Key> keysOf(std::string_view characters) {
    std::vector<Key> keys;
    for (const char c : characters) {
        keys.emplace_back(1, c);
    }
    return keys;
}

TEST(TypeaheadTest, KeepsTheFirstFifteenDecodedKeysAndLosesTheRest) {
    KeyDecoder decoder;
    for (const char byte : std::string_view("abcdefghijklmnopqrstuvwxyz")) {
        decoder.feed(static_cast<std::uint8_t>(byte));
    }
    // All 26 letters are decoded before the queue exists, so one call meets more keys than fit: a
    // to o stay, and the eleven from p to z are dropped.
    Typeahead typeahead;
    typeahead.offerDecoded(decoder);
    EXPECT_FALSE(decoder.hasKey()) << "the keys that did not fit are gone, not kept for later";
    EXPECT_EQ(takeAll(typeahead), keysOf("abcdefghijklmno"));
}

TEST(TypeaheadTest, AKeyTakenMakesRoomForOneMore) {
    Typeahead typeahead;
    for (const Key& key : keysOf("abcdefghijklmno")) {
        ASSERT_TRUE(typeahead.offer(key));
    }
    EXPECT_FALSE(typeahead.offer("p")) << "lost while fifteen wait";
    EXPECT_EQ(typeahead.take(), "a");
    // Taking "a" left fourteen keys, so "q" is the fifteenth and "r" is refused again.
    EXPECT_TRUE(typeahead.offer("q"));
    EXPECT_FALSE(typeahead.offer("r"));
    EXPECT_EQ(takeAll(typeahead), keysOf("bcdefghijklmnoq")) << "in the order they were typed";
}

struct TextCase {
    const char* name;
    std::u32string text;
    std::vector<Key> keys;
};

class TypedTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TypedTextTest, GivesTheKeysAPlayerExpects) {
    // Both objects are new for each case, so a carriage return that ends one text cannot affect a
    // line feed that begins the next.
    Typeahead typeahead;
    TypedText typing(typeahead);
    typing.type(GetParam().text);
    EXPECT_EQ(takeAll(typeahead), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedTextTest,
    ::testing::Values(
        TextCase{"LettersAndDigits", U"Bob 42", keysOf("Bob 42")},
        // A clipboard's line ends: CR LF is one Enter, a lone CR or LF one each.
        TextCase{"CrLfIsOneEnter", U"a\r\nb", {"a", kEnterKey, "b"}},
        TextCase{"TwoLineFeedsAreTwoEnters", U"a\n\nb", {"a", kEnterKey, kEnterKey, "b"}},
        TextCase{"TwoCarriageReturnsAreTwoEnters", U"a\r\rb", {"a", kEnterKey, kEnterKey, "b"}},
        TextCase{"LineFeedThenCarriageReturnIsTwoEnters", U"\n\r", {kEnterKey, kEnterKey}},
        TextCase{"Tab", U"a\tb", {"a", kTabKey, "b"}},
        // Codes 1, 13, 8 and 127: glyphs of the code page, not Ctrl-A, Enter, Backspace, Delete.
        TextCase{"GlyphsOfControlCodes", U"☺♪◘⌂", {"\x01", "\x0D", "\x08", "\x7F"}},
        TextCase{"OutsideTheCodePage", U"a😀€b", keysOf("ab")},
        TextCase{"ControlCharactersAddNothing",
                 U"a\x01\x1b\x7f\x9b"
                 "b",
                 keysOf("ab")},
        TextCase{"APasteKeepsFifteen", std::u32string(1000, U'x'), keysOf(std::string(15, 'x'))},
        TextCase{"CharactersThatAreNoKeysTakeNoRoom", U"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀abc", keysOf("abc")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TypedTextTest, SaysWhenACharacterWasQueuedAndWhenNoMoreFit) {
    Typeahead typeahead;
    TypedText typing(typeahead);
    const TypedText::Outcome notInTheCodePage = typing.type(U'😀');
    EXPECT_FALSE(notInTheCodePage.queued);
    EXPECT_FALSE(notInTheCodePage.full);
    // Fourteen keys go in, numbered 1 to 14, and none may report a full queue, since one place is
    // still free.
    for (int key = 1; key < 15; ++key) {
        ASSERT_FALSE(typing.type(U'a').full) << "key " << key;
    }
    const TypedText::Outcome fifteenth = typing.type(U'b');
    // The key that takes the last place reports both: it was queued, and no more fit after it.
    EXPECT_TRUE(fifteenth.queued);
    EXPECT_TRUE(fifteenth.full);
    const TypedText::Outcome lost = typing.press(kBackspaceKey);
    EXPECT_FALSE(lost.queued);
    EXPECT_TRUE(lost.full);
}

TEST(TypedTextTest, AKeyPressedBetweenCarriageReturnAndLineFeedMakesThemTwoEnters) {
    Typeahead typeahead;
    TypedText typing(typeahead);
    // The line feed is dropped only right after a carriage return; the Backspace between them ends
    // the pair, so three keys come out.
    typing.type(U'\r');
    typing.press(kBackspaceKey);
    typing.type(U'\n');
    EXPECT_EQ(takeAll(typeahead), (std::vector<Key>{kEnterKey, kBackspaceKey, kEnterKey}));
}

}  // namespace
}  // namespace platform
