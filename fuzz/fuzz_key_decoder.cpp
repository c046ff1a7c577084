// The terminal's bytes on arbitrary input. Whatever arrives, the game must only ever see keys
// it understands: one code page 437 byte, or a special key of byte 0 and a scan code. Nothing
// of an escape sequence may leak through as a key the echo could send back to the terminal,
// and a pause in the input must leave the decoder ready for the next key.
//
// The first byte of the input says how often the terminal pauses: after every n-th byte (0 for
// never), the decoder is told that nothing more came within the escape delay. Its lowest bit
// also says whether the decoder knows a terminal's own key strings, some of them not in any
// ECMA-48 form and some the beginnings of others, or only the ECMA-48 forms.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/keys/key_decoder.h"

namespace {

// Key strings of the kinds terminal descriptions hold: the Linux console's F1, rxvt's
// shifted Insert beside its Insert, a single-shift arrow.
platform::KeyTable terminalKeys() {
    return {
        {"\x1b[[A", platform::specialKey(';')},  {"\x1b[2~", platform::specialKey('R')},
        {"\x1b[2$", platform::specialKey('?')},  {"\x1bOA", platform::specialKey('H')},
        {"\x1b[11~", platform::specialKey(';')},
    };
}

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void checkKey(const platform::Key& key) {
    constexpr char kEscape = 0x1B;
    if (key.size() == 1) {
        return;
    }
    require(key.size() == 2, "a key is one byte or a two-byte special key");
    require(key[0] == '\0', "a two-byte key begins with byte 0");
    require(key[1] != '\0' && key[1] != kEscape, "a special key's scan code is a plain byte");
}

std::size_t drain(platform::KeyDecoder& decoder) {
    std::size_t count = 0;
    while (decoder.hasKey()) {
        checkKey(decoder.takeKey());
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t pauseEvery = data[0];
    platform::KeyDecoder decoder =
        (data[0] & 1) != 0 ? platform::KeyDecoder(terminalKeys()) : platform::KeyDecoder();
    std::size_t keys = 0;
    std::size_t pauses = 0;
    for (std::size_t i = 1; i < size; ++i) {
        decoder.feed(data[i]);
        if (pauseEvery != 0 && i % pauseEvery == 0) {
            decoder.escapeDelayPassed();
            ++pauses;
            require(!decoder.waitsForEscapeDelay(), "a pause ends every escape sequence");
        }
        keys += drain(decoder);
    }
    decoder.escapeDelayPassed();
    ++pauses;
    require(!decoder.waitsForEscapeDelay(), "a pause ends every escape sequence");
    keys += drain(decoder);
    // Each byte makes at most one key, and a pause at most one more (a lone Escape).
    require(keys <= size - 1 + pauses, "no more keys than bytes and pauses");

    // After the pause the decoder starts afresh (a character still missing bytes is broken by
    // the letter): a plain letter is just that letter.
    decoder.feed('a');
    require(decoder.hasKey(), "a letter after a pause is a key");
    require(decoder.takeKey() == "a", "a letter after a pause is itself");
    require(!decoder.hasKey() && !decoder.hasPending(), "nothing else follows the letter");
    return 0;
}
