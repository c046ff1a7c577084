#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
// Control sequences longer than this are not keys; their parameters are not kept.
constexpr std::size_t kLongestParameters = 16;

Key specialKey(char scanCode) {
    return Key{'\0', scanCode};
}

// The PC's scan codes for the keys a terminal reports by their final letter.
char scanCodeForLetter(std::uint8_t letter) {
    switch (letter) {
        case 'A':
            return 'H';  // up
        case 'B':
            return 'P';  // down
        case 'C':
            return 'M';  // right
        case 'D':
            return 'K';  // left
        case 'H':
            return 'G';  // home
        case 'F':
            return 'O';  // end
        case 'P':
            return ';';  // F1
        case 'Q':
            return '<';  // F2
        case 'R':
            return '=';  // F3
        case 'S':
            return '>';  // F4
        default:
            return '?';
    }
}

// The PC's scan codes for the keys a terminal reports as ESC [ n ~.
char scanCodeForNumber(int number) {
    switch (number) {
        case 1:
            return 'G';  // home
        case 2:
            return 'R';  // insert
        case 3:
            return 'S';  // delete
        case 4:
            return 'O';  // end
        case 5:
            return 'I';  // page up
        case 6:
            return 'Q';  // page down
        default:
            return '?';
    }
}

}  // namespace

Key KeyDecoder::takeKey() {
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void KeyDecoder::flushPending() {
    if (state_ == State::escape) {
        keys_.push_back(Key(1, static_cast<char>(kEscape)));
    }
    state_ = State::ground;
}

void KeyDecoder::feed(std::uint8_t byte) {
    switch (state_) {
        case State::escape:
            if (byte == '[') {
                state_ = State::controlSequence;
                parameters_.clear();
                return;
            }
            if (byte == 'O') {
                state_ = State::singleShift;
                return;
            }
            // Escape and then something else: the Escape key, then that byte on its own.
            keys_.push_back(Key(1, static_cast<char>(kEscape)));
            state_ = State::ground;
            break;
        case State::controlSequence:
            if (byte >= 0x40 && byte <= 0x7E) {
                finishControlSequence(byte);
                state_ = State::ground;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                if (parameters_.size() < kLongestParameters) {
                    parameters_.push_back(static_cast<char>(byte));
                }
            } else {
                // A control byte inside a sequence cuts it off; the byte starts afresh.
                state_ = State::ground;
                break;
            }
            return;
        case State::singleShift:
            state_ = State::ground;
            if (byte >= 0x40 && byte <= 0x7E) {
                keys_.push_back(specialKey(scanCodeForLetter(byte)));
                return;
            }
            break;
        case State::utf8:
            if ((byte & 0xC0) == 0x80) {
                codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
                if (--continuationBytesLeft_ == 0) {
                    finishUtf8();
                    state_ = State::ground;
                }
                return;
            }
            // A broken character is dropped; the byte that broke it starts afresh.
            state_ = State::ground;
            break;
        case State::ground:
            break;
    }

    if (byte == kEscape) {
        state_ = State::escape;
    } else if (byte == '\n' || byte == '\r') {
        keys_.push_back("\r");
    } else if (byte == 0x7F || byte == 0x08) {
        keys_.push_back("\b");
    } else if (byte < 0x80) {
        keys_.push_back(Key(1, static_cast<char>(byte)));
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        state_ = State::utf8;
        codePoint_ = byte & 0x1F;
        continuationBytesLeft_ = 1;
        smallestAllowed_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        state_ = State::utf8;
        codePoint_ = byte & 0x0F;
        continuationBytesLeft_ = 2;
        smallestAllowed_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        state_ = State::utf8;
        codePoint_ = byte & 0x07;
        continuationBytesLeft_ = 3;
        smallestAllowed_ = 0x10000;
    }
    // Any other byte cannot begin a UTF-8 character and is dropped.
}

void KeyDecoder::finishUtf8() {
    // Overlong forms, surrogates and code points beyond Unicode are not characters.
    if (codePoint_ < smallestAllowed_ || (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF) ||
        codePoint_ > 0x10FFFF) {
        return;
    }
    // The C1 controls have no glyph; only code points with a code page 437 glyph are kept.
    if (codePoint_ < 0xA0) {
        return;
    }
    if (const auto code = cp437ForUnicode(codePoint_)) {
        keys_.push_back(Key(1, static_cast<char>(*code)));
    }
}

void KeyDecoder::finishControlSequence(std::uint8_t finalByte) {
    if (finalByte == '~') {
        int number = 0;
        for (const char c : parameters_) {
            if (c < '0' || c > '9') {
                break;
            }
            number = number * 10 + (c - '0');
            if (number > 999) {
                break;
            }
        }
        // The markers around a bracketed paste are not keys.
        if (number == 200 || number == 201) {
            return;
        }
        keys_.push_back(specialKey(scanCodeForNumber(number)));
        return;
    }
    keys_.push_back(specialKey(scanCodeForLetter(finalByte)));
}

}  // namespace platform
