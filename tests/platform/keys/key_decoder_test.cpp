/*
 * Checks how terminal bytes become keys, with the keys a player types kept apart from the control
 * keys that share their codes. Bytes go into a KeyDecoder one by one and finished keys are taken
 * from its queue; a call to escapeDelayPassed() stands for the pause after an Escape, so no test
 * waits in real time. The same decoder is tried with no table, where sequences are read by their
 * form, and with a terminal's own table of key strings, which comes first. The last tests check
 * the mapping of single characters directly.
 */
#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/typed_key.h"
#include "platform/screen/cp437.h"
#include "support/case_names.h"

namespace platform {
namespace {

// Empties the queue but leaves the decoder's half-read input alone, so a test can take keys, feed
// more bytes and take again.
std::vector<Key> takeAll(KeyDecoder& decoder) {
    std::vector<Key> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }
    return keys;
}

void feedAll(KeyDecoder& decoder, std::string_view bytes) {
    for (const char byte : bytes) {
        decoder.feed(static_cast<std::uint8_t>(byte));
    }
}

// A fresh decoder for each call. With pauseAtEnd the escape delay passes after the last byte,
// which settles a sequence left open there.
std::vector<Key> decode(std::string_view bytes, bool pauseAtEnd = false) {
    KeyDecoder decoder;
    feedAll(decoder, bytes);
    if (pauseAtEnd) {
        decoder.escapeDelayPassed();
    }
    return takeAll(decoder);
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

TEST_P(KeyDecoderCharacterTest, BytesBecomeTheseKeys) {
    EXPECT_EQ(decode(GetParam().bytes), GetParam().expected);
}

// A glyph and a control key can share a code and still be different keys: E2 97 98 is U+25D8,
// whose code is 8, and gives the one-byte key "\x08", while the raw byte 08 gives kBackspaceKey.
// Alt with an accented letter takes in both of the letter's bytes and gives altKeyFor(0x80), not a
// key made from its code 0x82. An Escape inside a string ends it; if "\" does not follow, it
// begins a new sequence, as "\x1b[A" does in the last case.
INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyDecoderCharacterTest,
    ::testing::Values(
        CharacterCase{"Ascii", "aZ 7", {"a", "Z", " ", "7"}},
        CharacterCase{"ReturnAndLineFeedAreEnter", "\r\n", {kEnterKey, kEnterKey}},
        CharacterCase{"DeleteAndBackspaceAreBackspace", "\x7f\x08", {kBackspaceKey, kBackspaceKey}},
        CharacterCase{"TabAndCtrlLettersAreControlKeys",
                      "\t\x01\x17",
                      {kTabKey, keyForControlByte(0x01), keyForControlByte(0x17)}},
        CharacterCase{"AccentedLetter", "\xC3\xA9", {"\x82"}},
        CharacterCase{"FullBlock", "\xE2\x96\x88", {"\xDB"}},
        CharacterCase{"NoBreakSpace", "\xC2\xA0", {"\xFF"}},
        // A typed glyph of codes 1-31 and 127 is that code, not the control key of that byte.
        CharacterCase{"SmilingFace", "\xE2\x98\xBA", {"\x01"}},
        CharacterCase{"SectionSign", "\xC2\xA7", {"\x15"}},
        CharacterCase{"Pilcrow", "\xC2\xB6", {"\x14"}},
        CharacterCase{"InverseBulletIsNotBackspace", "\xE2\x97\x98", {"\x08"}},
        CharacterCase{"EighthNoteIsNotEnter", "\xE2\x99\xAA", {"\x0D"}},
        CharacterCase{"HouseIsNotDelete", "\xE2\x8C\x82", {"\x7F"}},
        // Characters with no code page 437 glyph, and broken or forbidden UTF-8, are dropped.
        CharacterCase{"EuroSignHasNoGlyph", "\xE2\x82\xAC", {}},
        CharacterCase{"LoneContinuationByte", "\x80z", {"z"}},
        CharacterCase{"CutShortByTheNextCharacter", "\xC3z", {"z"}},
        CharacterCase{"CutShortByAltAndALetter", "\xE2\x96\x1bq", {altKeyFor('q')}},
        CharacterCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", {}},
        CharacterCase{"Surrogate", "\xED\xA0\x80", {}},
        CharacterCase{"BeyondUnicode", "\xF4\x90\x80\x80", {}},
        CharacterCase{"NeverInUtf8", "\xFE\xFF", {}}, CharacterCase{"RawC1Control", "\x9Bm", {"m"}},
        CharacterCase{"EncodedC1Controls", "\xC2\x85\xC2\x9B\xC2\x9F", {}},
        // The markers a terminal puts around pasted text are not keys; the text is.
        CharacterCase{"BracketedPaste", "\x1b[200~hi\x1b[201~", {"h", "i"}},
        // Escape and one character is Alt with it: one key, nothing typed.
        CharacterCase{"AltAndALetter", "a\x1bxb", {"a", altKeyFor('x'), "b"}},
        CharacterCase{"AltAndAnAccentedLetter", "\x1b\xC3\xA9z", {altKeyFor(0x80), "z"}},
        // Strings for the terminal are swallowed whole, up to BEL or the string terminator.
        CharacterCase{"OperatingSystemCommandToBell", "A\x1b]0;PWNED\x07z", {"A", "z"}},
        CharacterCase{"OperatingSystemCommandToTerminator", "A\x1b]2;t,x\x1b\\z", {"A", "z"}},
        CharacterCase{"DeviceControlString", "A\x1bP+q544e\x1b\\z", {"A", "z"}},
        CharacterCase{"ApplicationProgramCommand", "\x1b_hidden\x1b\\z", {"z"}},
        CharacterCase{"CancelEndsAString", "\x1b]0;x\x18z", {"z"}},
        CharacterCase{
            "EscapeInAStringBeginsAnotherSequence", "\x1b]0;x\x1b[Az", {specialKey('H'), "z"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class KeyDecoderSpecialKeyTest : public ::testing::TestWithParam<std::string> {};

// The "x" checks the end of the sequence: it must come out as a key of its own, neither swallowed
// nor preceded by leftovers of the sequence.
TEST_P(KeyDecoderSpecialKeyTest, EscapeSequenceIsOneSpecialKey) {
    const std::vector<Key> keys = decode(GetParam() + "x");
    ASSERT_EQ(keys.size(), 2u);
    const Key& special = keys[0];
    EXPECT_TRUE(isSpecialKey(special)) << "not mistaken for a typed character";
    EXPECT_NE(special[1], '\x1b') << "nothing the terminal could act on";
    EXPECT_EQ(keys[1], "x") << "the byte after the sequence is a key of its own";
}

// In "\x1bO5P" a digit stands before the final letter; ending the sequence at the "5" would type a
// stray "P". The last one has a parameter of 24 digits, too big for a 64-bit number, and is still
// one key.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderSpecialKeyTest,
                         ::testing::Values("\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[H",
                                           "\x1b[F", "\x1bOP", "\x1bOA", "\x1b[1;5A", "\x1b[3~",
                                           "\x1b[15~", "\x1b[24~", "\x1b[5;2~", "\x1b[Z", "\x1bO5P",
                                           "\x1b[123456789012345678901234A"),
                         [](const ::testing::TestParamInfo<std::string>& testInfo) {
                             return testsupport::caseName(testInfo.param);
                         });

// That each arrow is a special key is checked above; here no two of the four may be the same one.
TEST(KeyDecoderTest, ArrowsGiveDistinctKeys) {
    const std::vector<Key> keys = decode("\x1b[A\x1b[B\x1b[C\x1b[D");
    ASSERT_EQ(keys.size(), 4u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_NE(keys[i], keys[j]);
        }
    }
}

TEST(KeyDecoderTest, LoneEscapeIsTheEscapeKeyOnceTheDelayPasses) {
    KeyDecoder decoder;
    decoder.feed(0x1b);
    EXPECT_FALSE(decoder.hasKey()) << "it may still begin a sequence";
    // Tells the caller to time the pause. Until the delay has passed or another byte comes, the
    // Escape is held back.
    EXPECT_TRUE(decoder.waitsForEscapeDelay());
    decoder.escapeDelayPassed();
    EXPECT_EQ(takeAll(decoder), std::vector<Key>{kEscapeKey});
    EXPECT_FALSE(decoder.hasPending());
    // The second Escape shows that the first began no sequence, and the pause then settles the
    // second.
    EXPECT_EQ(decode("\x1b\x1b", true), (std::vector<Key>{kEscapeKey, kEscapeKey}));
}

// Unlike a lone Escape, an unfinished sequence gives no key at all, and the text of an unfinished
// string, "title" here, is not typed.
TEST(KeyDecoderTest, ThePauseDropsAHalfSequence) {
    EXPECT_TRUE(decode("\x1b[1;", true).empty());
    EXPECT_TRUE(decode("\x1b]0;title", true).empty());
}

// Over a slow link the bytes of one character can come far apart: a character waits for its
// bytes, only escape sequences for the escape delay, and only a byte that cannot continue the
// character breaks it.
TEST(KeyDecoderTest, ACharacterWaitsForItsBytesThroughAnyPause) {
    KeyDecoder decoder;
    feedAll(decoder, "\xE2\x98");
    // A half character is pending but asks for no delay, so a caller must not take hasPending() as
    // the sign to start timing.
    EXPECT_FALSE(decoder.waitsForEscapeDelay());
    decoder.escapeDelayPassed();
    decoder.escapeDelayPassed();
    EXPECT_TRUE(decoder.hasPending());
    // Completes E2 98 BA, which is U+263A, code 1: the two delays before it took nothing away.
    decoder.feed(0xBA);
    EXPECT_EQ(takeAll(decoder), std::vector<Key>{"\x01"});

    // "z" is no continuation byte (80 to BF), so it drops the waiting C3 and is itself kept as a
    // key.
    feedAll(decoder, "\xC3");
    decoder.escapeDelayPassed();
    feedAll(decoder, "z");
    EXPECT_EQ(takeAll(decoder), std::vector<Key>{"z"});
}

// A terminal's own key strings, some in no ECMA-48 form, some the beginnings of others.
class KeyDecoderTableTest : public ::testing::Test {
  protected:
    const Key f1 = specialKey(';');
    const Key insert = specialKey('R');
    const Key shiftInsert = specialKey('?');
    // By form alone, "\x1b[[" would already be complete at its second "[", and "\x1b[2$" would
    // still wait for a final byte. "\x1b[2~" and "\x1b[2$" part only at their last byte, so the
    // decoder must hold back while more than one entry can still match.
    KeyDecoder decoder{KeyTable{{"\x1b[[A", f1}, {"\x1b[2~", insert}, {"\x1b[2$", shiftInsert}}};
};

// The letters between the sequences show that each ends exactly at its last byte.
TEST_F(KeyDecoderTableTest, TheTablesSequencesAreTheirKeys) {
    feedAll(decoder, "B\x1b[[Ao\x1b[2$b\x1b[2~");
    EXPECT_EQ(takeAll(decoder), (std::vector<Key>{"B", f1, "o", shiftInsert, "b", insert}));
}

TEST_F(KeyDecoderTableTest, WhatTheTableDoesNotNameIsReadByItsForm) {
    // "\x1b[24~" starts like the table's "\x1b[2~" and leaves it only at the "4"; the bytes
    // already held must then be read by form, not lost or typed. Alt and the swallowed string work
    // as they do without a table.
    feedAll(decoder, "\x1b[Bx\x1b[24~y\x1bqz\x1b]0;t\x07w");
    EXPECT_EQ(takeAll(decoder), (std::vector<Key>{specialKey('P'), "x", specialKey('\x86'), "y",
                                                  altKeyFor('q'), "z", "w"}));
}

// The first pause makes the Escape a key of its own, so it does not join the Escape after it. The
// second rules out "\x1b[[A"; what was read is a complete sequence by form, but one with no key of
// its own, and gives specialKey('?'). The "A" that comes later is then simply typed.
TEST_F(KeyDecoderTableTest, APauseEndsASequenceTheTableBegins) {
    feedAll(decoder, "\x1b");
    decoder.escapeDelayPassed();
    feedAll(decoder, "\x1b[[");
    decoder.escapeDelayPassed();
    feedAll(decoder, "A");
    EXPECT_EQ(takeAll(decoder), (std::vector<Key>{kEscapeKey, specialKey('?'), "A"}));
}

TEST(TypedKeyTest, EveryCodePageGlyphTypedIsItsCode) {
    // Code 0 is left out. The counter is an int because a std::uint8_t would wrap from 255 to 0
    // and never end the loop.
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = unicodeForCp437(static_cast<std::uint8_t>(code));
        // Going from code to glyph and back must give the same code, so no two of the 255 codes
        // may share a glyph.
        EXPECT_EQ(keyForTypedCharacter(glyph), Key(1, static_cast<char>(code)))
            << "code " << code << ", U+" << std::hex << static_cast<int>(glyph);
    }
}

// The counterpart of the test above: U+25D8 is typed as code 8, but U+0008 itself is no typed
// character. The list also holds Delete (7F), two C1 controls and the euro sign, which has no
// glyph in code page 437.
TEST(TypedKeyTest, ControlCharactersAndStrangersAreNoCharacters) {
    for (const char32_t codePoint : {0x00, 0x08, 0x0D, 0x1B, 0x1F, 0x7F, 0x85, 0x9B, 0x20AC}) {
        EXPECT_FALSE(keyForTypedCharacter(codePoint).has_value())
            << "U+" << std::hex << static_cast<int>(codePoint);
    }
}

}  // namespace
}  // namespace platform
