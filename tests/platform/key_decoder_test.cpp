/*
 * Feeds terminal bytes one at a time to a KeyDecoder and checks the keys that come out: typed
 * characters as code page 437 bytes, escape sequences as single special keys. The tables of cases
 * go through decode(), which uses a fresh decoder each time, so nothing left half read passes from
 * one case to the next. A lone Escape is ambiguous until flushPending() says that no more bytes
 * are coming, so one test drives the decoder by hand to look at it before and after the flush.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace platform {
namespace {

// Keys are taken only after the last byte has been fed, so this also checks that the decoder
// queues them in order. Without flushAtEnd, whatever is still pending at the end gives no key.
std::vector<Key> decode(std::string_view bytes, bool flushAtEnd = false) {
    KeyDecoder decoder;
    for (const char byte : bytes) {
        decoder.feed(static_cast<std::uint8_t>(byte));
    }
    if (flushAtEnd) {
        decoder.flushPending();
    }
    std::vector<Key> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }
    return keys;
}

struct CharacterCase {
    const char* name;
    std::string bytes;
    std::vector<Key> expected;
};

void PrintTo(const CharacterCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDecoderCharacterTest : public ::testing::TestWithParam<CharacterCase> {};

// The whole list is compared, so a dropped character must leave no key behind, not even a
// substitute.
TEST_P(KeyDecoderCharacterTest, BytesBecomeTheseKeys) {
    EXPECT_EQ(decode(GetParam().bytes), GetParam().expected);
}

// For example, C3 A9 is U+00E9, which is code 0x82 in code page 437. In "Overlong", C0 AF and E0
// 80 AF both spell "/" in more bytes than it needs, which UTF-8 forbids, so neither may come out
// as "/".
INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyDecoderCharacterTest,
    ::testing::Values(
        CharacterCase{"Ascii", "aZ 7", {"a", "Z", " ", "7"}},
        CharacterCase{"ReturnAndLineFeedAreEnter", "\r\n", {"\r", "\r"}},
        CharacterCase{"DeleteAndBackspaceAreBackspace", "\x7f\x08", {"\b", "\b"}},
        CharacterCase{"AccentedLetter", "\xC3\xA9", {"\x82"}},
        CharacterCase{"FullBlock", "\xE2\x96\x88", {"\xDB"}},
        CharacterCase{"SmilingFace", "\xE2\x98\xBA", {"\x01"}},
        CharacterCase{"NoBreakSpace", "\xC2\xA0", {"\xFF"}},
        // Characters with no code page 437 glyph, and broken or forbidden UTF-8, are dropped.
        CharacterCase{"EuroSignHasNoGlyph", "\xE2\x82\xAC", {}},
        CharacterCase{"LoneContinuationByte", "\x80z", {"z"}},
        CharacterCase{"CutShortByTheNextCharacter", "\xC3z", {"z"}},
        CharacterCase{"CutShortByEscape", "\xE2\x96\x1bq", {"\x1b", "q"}},
        CharacterCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", {}},
        CharacterCase{"Surrogate", "\xED\xA0\x80", {}},
        CharacterCase{"BeyondUnicode", "\xF4\x90\x80\x80", {}},
        CharacterCase{"NeverInUtf8", "\xFE\xFF", {}}, CharacterCase{"RawC1Control", "\x9Bm", {"m"}},
        CharacterCase{"EncodedC1Controls", "\xC2\x85\xC2\x9B\xC2\x9F", {}},
        // The markers a terminal puts around pasted text are not keys; the text is.
        CharacterCase{"BracketedPaste", "\x1b[200~hi\x1b[201~", {"h", "i"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class KeyDecoderSpecialKeyTest : public ::testing::TestWithParam<std::string> {};

// The "x" shows where the sequence ended: a decoder that stops too early gives more than two keys,
// and one that reads too far swallows the "x".
TEST_P(KeyDecoderSpecialKeyTest, EscapeSequenceIsOneSpecialKey) {
    const std::vector<Key> keys = decode(GetParam() + "x");
    // An assertion, because the two keys are indexed below.
    ASSERT_EQ(keys.size(), 2u);
    const Key& special = keys[0];
    EXPECT_FALSE(special.empty());
    EXPECT_EQ(special.find('\x1b'), std::string::npos) << "nothing the terminal could act on";
    // The cast matters where char is signed: a byte from 128 up would be negative there, count as
    // less than 32 and pass for a control code.
    EXPECT_TRUE(special.size() > 1 || static_cast<unsigned char>(special[0]) < 32)
        << "not mistaken for a typed character";
    EXPECT_EQ(keys[1], "x") << "the byte after the sequence is a key of its own";
}

// The last sequence has a parameter of 24 digits, more than a 64-bit number can hold, and must
// still be read to its final letter as one key.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderSpecialKeyTest,
                         ::testing::Values("\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[H",
                                           "\x1b[F", "\x1bOP", "\x1bOA", "\x1b[1;5A", "\x1b[3~",
                                           "\x1b[15~", "\x1b[24~", "\x1b[5;2~", "\x1b[Z",
                                           "\x1b[123456789012345678901234A"),
                         [](const ::testing::TestParamInfo<std::string>& testInfo) {
                             // A gtest name may hold only letters, digits and underscores, so the
                             // raw sequence cannot serve as one.
                             return testsupport::caseName(testInfo.param);
                         });

// The sequence test above would pass if the four arrows shared one key; this compares all six
// pairs.
TEST(KeyDecoderTest, ArrowsGiveDistinctKeys) {
    const std::vector<Key> keys = decode("\x1b[A\x1b[B\x1b[C\x1b[D");
    ASSERT_EQ(keys.size(), 4u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_NE(keys[i], keys[j]);
        }
    }
}

// After the Escape is flushed and taken, nothing may stay pending, or the next byte would be read
// as part of a sequence.
TEST(KeyDecoderTest, LoneEscapeIsTheEscapeKeyOnceFlushed) {
    KeyDecoder decoder;
    decoder.feed(0x1b);
    EXPECT_FALSE(decoder.hasKey()) << "it may still begin a sequence";
    EXPECT_TRUE(decoder.hasPending());
    decoder.flushPending();
    ASSERT_TRUE(decoder.hasKey());
    EXPECT_EQ(decoder.takeKey(), "\x1b");
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_FALSE(decoder.hasPending());
}

// "q" cannot continue a sequence, so it settles the Escape without a flush. Of two Escapes, the
// second might still begin a sequence, which is why that case flushes.
TEST(KeyDecoderTest, EscapeThenALetterIsEscapeThenTheLetter) {
    EXPECT_EQ(decode("\x1bq"), (std::vector<Key>{"\x1b", "q"}));
    EXPECT_EQ(decode("\x1b\x1b", true), (std::vector<Key>{"\x1b", "\x1b"}));
}

// Neither half turns into an Escape or into typed characters such as "[1;".
TEST(KeyDecoderTest, FlushDropsAHalfCharacterAndAHalfSequence) {
    EXPECT_TRUE(decode("\xC3", true).empty());
    EXPECT_TRUE(decode("\x1b[1;", true).empty());
}

}  // namespace
}  // namespace platform
