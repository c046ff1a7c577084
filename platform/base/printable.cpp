#include "platform/base/printable.h"

#include <array>

namespace platform {

namespace {

// How many bytes from `at` form a character that must not reach a terminal or a page as it is,
// or 0 for a byte that may.
std::size_t controlLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) {
        return 1;
    }
    // C1 controls written in UTF-8 (C2 80 to C2 9F) act like escapes on some terminals; the bidi
    // marks and overrides (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) reorder
    // what follows them wherever the text is laid out right to left.
    static constexpr std::array<std::string_view, 12> kMarks = {
        "\xD8\x9C",     "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA",
        "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
        "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"};
    const std::string_view rest = text.substr(at);
    if (byte == 0xC2 && rest.size() >= 2 && static_cast<unsigned char>(rest[1]) >= 0x80 &&
        static_cast<unsigned char>(rest[1]) <= 0x9F) {
        return 2;
    }
    for (const std::string_view mark : kMarks) {
        if (rest.starts_with(mark)) {
            return mark.size();
        }
    }
    return 0;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = controlLength(text, i);
        if (length == 0) {
            shown += text[i++];
            continue;
        }
        static constexpr char kDigits[] = "0123456789ABCDEF";
        for (const std::size_t end = i + length; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 15];
        }
    }
    return shown;
}

}  // namespace platform
