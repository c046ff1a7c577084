#include "platform/base/printable.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

bool isContinuation(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// How many bytes from `at` form one valid UTF-8 character (1 for ASCII), or 0 where the bytes
// there are no character: a stray continuation byte, a lead byte cut short, an overlong form,
// a surrogate or a code point past U+10FFFF.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : 0x80;
        highest = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : 0x80;
        highest = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    const auto second = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (second < lowest || second > highest) {
        return 0;
    }
    for (std::size_t next = at + 2; next < at + length; ++next) {
        if (!isContinuation(text, next)) {
            return 0;
        }
    }
    return length;
}

// How many bytes from `at` form a character that must not reach a terminal or a page as it is,
// or 0 for a byte that may.
std::size_t controlLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) {
        return 1;
    }
    // A byte from 0x80 to 0x9F that is no part of a UTF-8 character is a C1 control to a
    // terminal that reads bytes as Latin-1 (0x9B begins an escape sequence there).
    if (byte >= 0x80 && byte <= 0x9F && characterLength(text, at) == 0) {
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

std::string escapeControls(std::string_view text, std::string (*escape)(unsigned char byte)) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = controlLength(text, i);
        if (length == 0) {
            // A whole character at once, so that its continuation bytes are never taken for
            // stray ones; a byte that is none goes through alone.
            const std::size_t character = std::max<std::size_t>(characterLength(text, i), 1);
            shown += text.substr(i, character);
            i += character;
            continue;
        }
        for (const std::size_t end = i + length; i < end; ++i) {
            shown += escape(static_cast<unsigned char>(text[i]));
        }
    }
    return shown;
}

std::string printable(std::string_view text) {
    return escapeControls(text, [](unsigned char byte) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        return std::string{'\\', 'x', kDigits[byte >> 4], kDigits[byte & 15]};
    });
}

bool holdsControls(std::string_view text) {
    return printable(text) != text;
}

}  // namespace platform
