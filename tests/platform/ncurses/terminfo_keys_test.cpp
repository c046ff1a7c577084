// The keys of real terminal descriptions (the Linux console's F1 is ESC [ [ A, rxvt's Home is
// ESC [ 7 ~): each is one key to the decoder, and none leaves a byte in a typed name.

#include "platform/ncurses/terminfo_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys/line_input.h"
#include "platform/testing/test_back_end.h"
#include "support/terminfo_strings.h"

namespace platform {
namespace {

// Feeds all the bytes before taking a key, through a new decoder each time, so no half-read
// sequence carries over from one call to the next.
std::vector<Key> decode(const KeyTable& table, const std::string& bytes) {
    KeyDecoder decoder(table);
    for (const char byte : bytes) {
        decoder.feed(static_cast<std::uint8_t>(byte));
    }
    std::vector<Key> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }
    return keys;
}

class TerminfoKeysTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        const auto loaded = keyTableOfTerminalType(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // filled table_. An empty one would let the loop over its entries pass without checking
        // anything.
        ASSERT_TRUE(loaded.has_value()) << "no description of " << GetParam() << " is installed";
        table_ = *loaded;
        ASSERT_FALSE(table_.empty());
    }
    KeyTable table_;
};

TEST_P(TerminfoKeysTest, EveryKeyOfTheDescriptionIsItsOwnKeyAlone) {
    for (const auto& [sequence, key] : table_) {
        // A key sent as one control byte (Backspace as ^H, say) is that control key.
        if (sequence.size() < 2 || sequence[0] != '\x1b') {
            continue;
        }
        // The "x" shows where the sequence ends: a decoder that stopped early would leave bytes
        // before it, and one that read too far would swallow it.
        EXPECT_EQ(decode(table_, sequence + "x"), (std::vector<Key>{key, "x"}))
            << "the sequence of " << sequence.size() << " bytes \"" << sequence.substr(1)
            << "\" after Escape";
        EXPECT_TRUE(isSpecialKey(key));
    }
}

TEST_P(TerminfoKeysTest, SpecialKeysInTheMiddleOfANameLeaveTheNameAsTyped) {
    const auto strings =
        testsupport::keyStringsOf(GetParam(), testsupport::commonKeyCapabilities());
    // Without this, a description that gave few or no strings would pass with hardly a check made.
    ASSERT_GE(strings.size(), 10u) << "at least the arrows and the first function keys";
    for (const auto& [capability, sequence] : strings) {
        testing::TestBackEnd backEnd;
        // The sequence falls between "Bo" and "b", so any byte of it taken as text would show up
        // inside the name. The carriage return at the end is the Enter that finishes the line.
        for (const Key& key : decode(table_, "Bo" + sequence + "b\r")) {
            backEnd.terminal.pressKey(key);
        }
        EXPECT_EQ(backEnd.console.readLine("Name"), "Bob") << capability;
        // No key left over means that Enter was the last one, so the sequence did not end the line
        // early.
        EXPECT_EQ(backEnd.terminal.keysLeft(), 0u) << capability;
    }
}

TEST_P(TerminfoKeysTest, ArrowsAreThePcsArrowKeys) {
    const auto strings =
        testsupport::keyStringsOf(GetParam(), {"kcuu1", "kcud1", "kcub1", "kcuf1"});
    // Checked first because at() throws for a capability that is missing.
    ASSERT_EQ(strings.size(), 4u);
    // H, P, K and M are the PC's scan codes for up, down, left and right, in the order of the
    // capabilities above.
    EXPECT_EQ(decode(table_, strings.at("kcuu1")), std::vector<Key>{specialKey('H')});
    EXPECT_EQ(decode(table_, strings.at("kcud1")), std::vector<Key>{specialKey('P')});
    EXPECT_EQ(decode(table_, strings.at("kcub1")), std::vector<Key>{specialKey('K')});
    EXPECT_EQ(decode(table_, strings.at("kcuf1")), std::vector<Key>{specialKey('M')});
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminfoKeysTest,
                         ::testing::Values("xterm", "linux", "screen", "rxvt", "rxvt-unicode",
                                           "xterm-256color", "vt100"),
                         [](const auto& testInfo) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "rxvt-unicode" becomes "rxvt_unicode". The names must
                             // also stay distinct after the change.
                             std::string name = testInfo.param;
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// An unknown type gives no value rather than an empty table, which is how SetUp tells a missing
// description from one without keys.
TEST(TerminfoKeys, AnUnknownTerminalTypeHasNoTable) {
    EXPECT_FALSE(keyTableOfTerminalType("nosuchterm").has_value());
}

}  // namespace
}  // namespace platform
