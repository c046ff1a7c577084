// The page's keys on arbitrary events, as a browser hands them over: key presses and releases
// by the name KeyboardEvent.key gives (any text at all), characters typed, pieces of pasted
// UTF-16 with pairs split anywhere, and the game taking keys in between. Whatever comes, the
// game sees only keys it understands (one code page 437 byte, or byte 0 and a scan code), the
// typeahead never holds more than 15, a name the game has no key for stays the browser's and
// types nothing, and what the page is told ("queued", "full") is what became of the key.
//
// Each event is a byte saying which, then its bytes: a name or a text as a length byte and
// that many bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/keys/typeahead.h"
#include "platform/web/dom_keys.h"
#include "platform/web/page_keyboard.h"

namespace {

using platform::web::PageKeyboard;

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

class Events {
  public:
    Events(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return done() ? 0 : data_[at_++]; }
    std::string bytes() {
        const std::size_t length = byte();
        std::string taken;
        while (taken.size() < length && !done()) {
            taken += static_cast<char>(byte());
        }
        return taken;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void checkKey(const platform::Key& key) {
    if (key.size() == 1) {
        return;
    }
    require(key.size() == 2, "a key is one byte or a two-byte special key");
    require(key[0] == '\0' && key[1] != '\0', "a two-byte key is byte 0 and a scan code");
}

// What the page is told, against the typeahead before and after.
void checkTold(int told, std::size_t before, const platform::Typeahead& typeahead) {
    require(told >= 0 && told <= (PageKeyboard::kQueued | PageKeyboard::kFull),
            "the page is told only of queued and full");
    const bool queued = (told & PageKeyboard::kQueued) != 0;
    require(typeahead.size() == before + (queued ? 1 : 0),
            "a key said queued waits for the game, and one not said so does not");
    require(((told & PageKeyboard::kFull) != 0) == typeahead.full(),
            "full is said exactly when no more keys fit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Typeahead typeahead;
    PageKeyboard keyboard(typeahead);
    Events events(data, size);
    while (!events.done()) {
        const std::size_t before = typeahead.size();
        switch (events.byte() % 5) {
            case 0:
            case 1: {
                const std::string name = events.bytes();
                const int told = keyboard.pressNamedKey(name, true);
                const bool games = platform::web::keyForNamedKey(name).has_value();
                require((told == PageKeyboard::kBrowsersOwn) == !games,
                        "a name is the browser's exactly when the game has no key for it");
                if (games) {
                    checkTold(told, before, typeahead);
                } else {
                    require(typeahead.size() == before, "the browser's key types nothing");
                }
                break;
            }
            case 2: {
                const std::string name = events.bytes();
                const int told = keyboard.pressNamedKey(name, false);
                require(
                    told == PageKeyboard::kBrowsersOwn || told == 0 || told == PageKeyboard::kFull,
                    "a release only says whether keys still fit");
                require(typeahead.size() == before, "a release types nothing");
                break;
            }
            case 3: {
                char32_t codePoint = 0;
                for (int i = 0; i < 3; ++i) {
                    codePoint = (codePoint << 8) | events.byte();
                }
                checkTold(keyboard.typeCharacter(codePoint % 0x110000), before, typeahead);
                break;
            }
            default: {
                const std::string text = events.bytes();
                std::u16string units;
                for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
                    units += static_cast<char16_t>((static_cast<unsigned char>(text[i]) << 8) |
                                                   static_cast<unsigned char>(text[i + 1]));
                }
                const int told = keyboard.typeText(units.data(), units.size());
                require(told >= 0 && told <= (PageKeyboard::kQueued | PageKeyboard::kFull),
                        "a paste is told only of queued and full");
                require(((told & PageKeyboard::kQueued) != 0) == (typeahead.size() > before),
                        "a paste is said queued when keys of it wait");
                break;
            }
        }
        require(typeahead.size() <= platform::Typeahead::kKeys, "at most 15 keys wait");
        // The game takes a key now and then, as it would when it waits for one.
        if (events.byte() % 3 == 0 && !typeahead.empty()) {
            checkKey(typeahead.take());
        }
    }
    while (!typeahead.empty()) {
        checkKey(typeahead.take());
    }
    return 0;
}
