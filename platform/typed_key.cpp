/*
 * Gives a typed Unicode character its one-byte key, turning away zero and the C1 range before the
 * code page lookup.
 */
#include "platform/typed_key.h"

#include "platform/cp437.h"

namespace platform {

std::optional<Key> keyForTypedCharacter(char32_t codePoint) {
    if (codePoint == 0 || (codePoint >= 0x80 && codePoint < 0xA0)) {
        return std::nullopt;
    }
    if (const auto code = cp437ForUnicode(codePoint)) {
        return Key(1, static_cast<char>(*code));
    }
    return std::nullopt;
}

}  // namespace platform
