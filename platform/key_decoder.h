#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/terminal.h"

namespace platform {

// Turns the bytes a terminal sends into the game's keys: UTF-8 characters into their code
// page 437 codes, escape sequences into special keys. Nothing typed is ever passed on as a
// sequence the terminal could act on: characters with no code page 437 glyph, C1 controls and
// broken UTF-8 are dropped, and every escape sequence becomes one special key or none.
class KeyDecoder {
  public:
    void feed(std::uint8_t byte);
    // The terminal sent nothing more for a while: a lone Escape was the Escape key.
    void flushPending();
    bool hasPending() const { return state_ != State::ground; }

    bool hasKey() const { return !keys_.empty(); }
    Key takeKey();

  private:
    enum class State { ground, escape, controlSequence, singleShift, utf8 };

    void finishControlSequence(std::uint8_t finalByte);
    void finishUtf8();

    State state_ = State::ground;
    std::string parameters_;
    char32_t codePoint_ = 0;
    int continuationBytesLeft_ = 0;
    char32_t smallestAllowed_ = 0;
    std::deque<Key> keys_;
};

}  // namespace platform
