/*
 * Checks that keyForTypedCharacter turns a Unicode character into the one-byte key of its glyph in
 * the code page, or into no key when it is a control character or has no glyph there.
 */
#include "platform/typed_key.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace platform {
namespace {

struct TypedCase {
    const char* name;
    char32_t codePoint;
    std::optional<Key> expected;
};

class TypedKeyTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedKeyTest, CharacterBecomesThisKey) {
    EXPECT_EQ(keyForTypedCharacter(GetParam().codePoint), GetParam().expected) << GetParam().name;
}

// The code point is looked up, not cut down to a byte: é is U+00E9 but its key is \x82. A glyph
// may thus have the code of a control character, as the smiling face has 1, while nul itself gives
// no key.
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedKeyTest,
    ::testing::Values(TypedCase{"ascii letter", U'B', Key("B")}, TypedCase{"blank", U' ', Key(" ")},
                      TypedCase{"accented letter", U'é', Key("\x82")},
                      TypedCase{"pound sign", U'£', Key("\x9C")},
                      TypedCase{"full block", U'█', Key("\xDB")},
                      TypedCase{"smiling face is code 1", U'☺', Key("\x01")},
                      TypedCase{"house is code 127", U'⌂', Key("\x7F")},
                      TypedCase{"C1 control", char32_t{0x85}, std::nullopt},
                      TypedCase{"no glyph in the code page", U'€', std::nullopt},
                      TypedCase{"emoji", char32_t{0x1F600}, std::nullopt},
                      TypedCase{"nul", char32_t{0}, std::nullopt}),
    [](const ::testing::TestParamInfo<TypedCase>& testCase) {
        std::string name = testCase.param.name;
        for (char& c : name) {
            // The names hold blanks, which a test name may not, so "full block" becomes
            // full_block. The cast is needed because isalnum is undefined for negative values.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

}  // namespace
}  // namespace platform
