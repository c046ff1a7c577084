#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game's texts are byte strings in code page 437, the PC's own character set. The source
// code quotes them by their glyphs in UTF-8, and the terminal shows them by their Unicode
// equivalents; these routines translate between the two.
namespace platform {

// The Unicode code point that shows the glyph of a code page 437 code. Code 0 and 255 are blanks.
char32_t unicodeForCp437(std::uint8_t code);

// The code page 437 code whose glyph is this code point, if there is one. ASCII maps to itself.
std::optional<std::uint8_t> cp437ForUnicode(char32_t codePoint);

// Converts a UTF-8 text made only of code page 437 glyphs into its code page 437 bytes.
// Used for the game's own literal texts; a code point outside the code page is a programming
// error and throws std::invalid_argument.
std::string cp437FromUtf8(std::string_view utf8);

// The UTF-8 encoding of one code point.
std::string utf8Encode(char32_t codePoint);

namespace literals {
// "▄█▀"_cp437 is the three bytes 220, 219, 223.
inline std::string operator""_cp437(const char* text, std::size_t length) {
    return cp437FromUtf8(std::string_view(text, length));
}
}  // namespace literals

}  // namespace platform
