#include "platform/keys/key_decoder.h"

#include "platform/keys/typed_key.h"

namespace platform {
namespace {

constexpr std::uint8_t kEscape = 0x1B;
constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kCancel = 0x18;
constexpr std::uint8_t kSubstitute = 0x1A;
// Control sequences longer than this are not keys; their parameters are not kept.
constexpr std::size_t kLongestParameters = 16;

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
        case 7:
            return 'G';  // home
        case 2:
            return 'R';  // insert
        case 3:
            return 'S';  // delete
        case 4:
        case 8:
            return 'O';  // end
        case 5:
            return 'I';  // page up
        case 6:
            return 'Q';  // page down
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<char>(';' + number - 11);  // F1-F5
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<char>('@' + number - 17);  // F6-F10
        case 23:
            return '\x85';  // F11
        case 24:
            return '\x86';  // F12
        default:
            return '?';
    }
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

KeyDecoder::KeyDecoder(KeyTable table) {
    // Only sequences that begin with Escape can be told from typing; the rest (a Backspace
    // key's ^H, say) are control bytes with meanings of their own.
    for (auto& [sequence, key] : table) {
        if (sequence.size() >= 2 && sequence[0] == static_cast<char>(kEscape)) {
            table_.emplace_back(std::move(sequence), std::move(key));
        }
    }
}

Key KeyDecoder::takeKey() {
    Key key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool KeyDecoder::waitsForEscapeDelay() const {
    return state_ != State::ground && state_ != State::utf8;
}

void KeyDecoder::escapeDelayPassed() {
    if (state_ == State::tableSequence) {
        for (const auto& [sequence, key] : table_) {
            if (sequence == sequence_) {
                keys_.push_back(key);
                state_ = State::ground;
                return;
            }
        }
        readSequenceByItsForm();
    }
    if (state_ == State::escape) {
        keys_.push_back(kEscapeKey);
    }
    // A sequence cut short by the pause is dropped; a character still waits for its bytes.
    if (state_ != State::utf8) {
        state_ = State::ground;
    }
}

void KeyDecoder::feed(std::uint8_t byte) {
    switch (state_) {
        case State::ground:
            feedGround(byte);
            return;
        case State::tableSequence:
            sequence_.push_back(static_cast<char>(byte));
            matchTable();
            return;
        case State::escape:
            feedEscape(byte);
            return;
        case State::controlSequence:
            if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::ground;
                finishControlSequence(byte);
            } else if (byte >= 0x20 && byte <= 0x3F) {
                if (parameters_.size() < kLongestParameters) {
                    parameters_.push_back(static_cast<char>(byte));
                }
            } else {
                // Any other byte cuts the sequence off and starts afresh.
                state_ = State::ground;
                feedGround(byte);
            }
            return;
        case State::singleShift:
            if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::ground;
                keys_.push_back(specialKey(scanCodeForLetter(byte)));
            } else if (byte < 0x20 || byte > 0x3F) {
                state_ = State::ground;
                feedGround(byte);
            }
            return;
        case State::commandString:
            if (byte == kBell || byte == kCancel || byte == kSubstitute) {
                state_ = State::ground;
            } else if (byte == kEscape) {
                state_ = State::commandStringEscape;
            }
            return;
        case State::commandStringEscape:
            if (byte == '\\') {
                state_ = State::ground;  // the string terminator
            } else {
                // An Escape that is not the terminator ends the string and begins a sequence.
                state_ = State::escape;
                feedEscape(byte);
            }
            return;
        case State::utf8:
            if ((byte & 0xC0) == 0x80) {
                codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
                if (--continuationBytesLeft_ == 0) {
                    state_ = State::ground;
                    finishUtf8();
                }
                return;
            }
            // A broken character is dropped; the byte that broke it starts afresh.
            state_ = State::ground;
            altHeld_ = false;
            feedGround(byte);
            return;
    }
}

void KeyDecoder::feedGround(std::uint8_t byte) {
    const bool alt = altHeld_;
    altHeld_ = false;
    if (byte == kEscape) {
        if (table_.empty()) {
            state_ = State::escape;
        } else {
            state_ = State::tableSequence;
            sequence_.assign(1, static_cast<char>(kEscape));
        }
    } else if (byte < 0x20 || byte == 0x7F) {
        keys_.push_back(keyForControlByte(byte));
    } else if (byte < 0x80) {
        keys_.push_back(*keyForTypedCharacter(byte));
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        state_ = State::utf8;
        altHeld_ = alt;
        if (byte <= 0xDF) {
            codePoint_ = byte & 0x1F;
            continuationBytesLeft_ = 1;
            smallestAllowed_ = 0x80;
        } else if (byte <= 0xEF) {
            codePoint_ = byte & 0x0F;
            continuationBytesLeft_ = 2;
            smallestAllowed_ = 0x800;
        } else {
            codePoint_ = byte & 0x07;
            continuationBytesLeft_ = 3;
            smallestAllowed_ = 0x10000;
        }
    }
    // Any other byte cannot begin a UTF-8 character and is dropped.
}

void KeyDecoder::feedEscape(std::uint8_t byte) {
    switch (byte) {
        case '[':
            state_ = State::controlSequence;
            parameters_.clear();
            return;
        case 'O':
            state_ = State::singleShift;
            return;
        case ']':  // operating system command
        case 'P':  // device control string
        case 'X':  // start of string
        case '^':  // privacy message
        case '_':  // application program command
            state_ = State::commandString;
            return;
        case kEscape:
            // Escape twice: the first was the Escape key; the second may begin a sequence.
            keys_.push_back(kEscapeKey);
            state_ = State::ground;
            feedGround(byte);
            return;
        default:
            state_ = State::ground;
            if (byte >= 0x80) {
                // Alt with a character that has more bytes to come.
                altHeld_ = true;
                feedGround(byte);
                return;
            }
            keys_.push_back(altKeyFor(byte));
            return;
    }
}

void KeyDecoder::matchTable() {
    bool longerSequence = false;
    const Key* exact = nullptr;
    for (const auto& [sequence, key] : table_) {
        if (!startsWith(sequence, sequence_)) {
            continue;
        }
        if (sequence.size() == sequence_.size()) {
            exact = &key;
        } else {
            longerSequence = true;
        }
    }
    if (exact != nullptr && !longerSequence) {
        keys_.push_back(*exact);
        state_ = State::ground;
        return;
    }
    if (exact == nullptr && !longerSequence) {
        readSequenceByItsForm();
    }
    // Otherwise more may follow: wait for it, or for the escape delay.
}

void KeyDecoder::readSequenceByItsForm() {
    // No sequence of the table goes this way: the bytes so far are read again as ECMA-48.
    const std::string bytes = std::move(sequence_);
    sequence_.clear();
    state_ = State::escape;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        feed(static_cast<std::uint8_t>(bytes[i]));
    }
}

void KeyDecoder::finishUtf8() {
    const bool alt = altHeld_;
    altHeld_ = false;
    // Overlong forms, surrogates and code points beyond Unicode are not characters.
    if (codePoint_ < smallestAllowed_ || (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF) ||
        codePoint_ > 0x10FFFF) {
        return;
    }
    if (alt) {
        keys_.push_back(altKeyFor(0x80));
        return;
    }
    if (auto key = keyForTypedCharacter(codePoint_)) {
        keys_.push_back(std::move(*key));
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
