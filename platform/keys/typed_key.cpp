/*
 * Works out keys by range checks and by a letter's place in its keyboard row, a lookup that Ctrl
 * and Alt share, so that either gives the same special key for a letter unless the control byte is
 * Enter, Backspace or Tab.
 */
#include "platform/keys/typed_key.h"

#include <string_view>

#include "platform/screen/cp437.h"

namespace platform {
namespace {

// The PC's scan codes of the letter keys, row by row of the keyboard.
char scanCodeOfLetter(char lowerCaseLetter) {
    constexpr std::string_view kTopRow = "qwertyuiop";    // 0x10-0x19
    constexpr std::string_view kMiddleRow = "asdfghjkl";  // 0x1E-0x26
    constexpr std::string_view kBottomRow = "zxcvbnm";    // 0x2C-0x32
    // Codes rise by one along a row: 'e' is at index 2, so its code is 0x12.
    if (const auto at = kTopRow.find(lowerCaseLetter); at != std::string_view::npos) {
        return static_cast<char>(0x10 + at);
    }
    if (const auto at = kMiddleRow.find(lowerCaseLetter); at != std::string_view::npos) {
        return static_cast<char>(0x1E + at);
    }
    if (const auto at = kBottomRow.find(lowerCaseLetter); at != std::string_view::npos) {
        return static_cast<char>(0x2C + at);
    }
    // The rows hold lower-case letters alone; anything else, such as Alt with punctuation, ends
    // here.
    return '?';
}

}  // namespace

std::optional<Key> keyForTypedCharacter(char32_t codePoint) {
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    if (control) {
        return std::nullopt;
    }
    const auto code = cp437ForUnicode(codePoint);
    if (!code) {
        return std::nullopt;
    }
    return Key(1, static_cast<char>(*code));
}

Key keyForControlByte(std::uint8_t byte) {
    switch (byte) {
        case '\r':
        case '\n':
            return kEnterKey;
        case 0x08:
        case 0x7F:
            return kBackspaceKey;
        case 0x1B:
            return kEscapeKey;
        case '\t':
            return kTabKey;
        // Byte 0x11 becomes 'q', so scan code 0x10.
        default:
            // Ctrl and a letter, reported as the PC reports Ctrl with that letter's key.
            return specialKey(scanCodeOfLetter(static_cast<char>((byte & 0x1F) + 'a' - 1)));
    }
}

Key altKeyFor(std::uint8_t byte) {
    // Folded first, since the row lookup would not find a capital: Alt+Q must become 'q' to give
    // 0x10.
    if (byte >= 'A' && byte <= 'Z') {
        byte = static_cast<std::uint8_t>(byte - 'A' + 'a');
    }
    if (byte >= '1' && byte <= '9') {
        return specialKey(static_cast<char>(0x78 + (byte - '1')));  // Alt+1 to Alt+9
    }
    // Alt+9 is 0x80, and zero, which follows 9 on the keyboard, takes the next code.
    if (byte == '0') {
        return specialKey('\x81');
    }
    return specialKey(scanCodeOfLetter(static_cast<char>(byte)));
}

}  // namespace platform
