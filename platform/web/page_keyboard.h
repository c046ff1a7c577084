#pragma once

#include <cstddef>
#include <string_view>

#include "platform/keys/typeahead.h"
#include "platform/keys/typed_text.h"

namespace platform::web {

// The page's keys on the game's side. The page hands over each key press and each character
// typed or pasted as the browser names it; the core's rules make the game's key of it, and the
// terminal's typeahead keeps it or loses it. The page learns only what became of it, as bits, so
// that it stops looking at a paste once nothing more fits and wakes the game when it waits.
class PageKeyboard {
  public:
    static constexpr int kQueued = 1;  // the key waits for the game
    static constexpr int kFull = 2;    // no more keys fit
    static constexpr int kBrowsersOwn = -1;

    // Types into this typeahead, the terminal's.
    explicit PageKeyboard(Typeahead& typeahead) : typeahead_(typeahead) {}

    int typeCharacter(char32_t codePoint);
    // A piece of typed or pasted text as the page holds it, in UTF-16, character by character
    // until no more keys fit: kQueued if any of it waits for the game, kFull once nothing more
    // fits (the rest of the text need not be handed over). A surrogate pair split between two
    // pieces, or a lone surrogate, is no character.
    int typeText(const char16_t* units, std::size_t count);
    // A key the browser names (KeyboardEvent.key). kBrowsersOwn for one the game has no use for
    // (F5, Shift, ...); otherwise the key is the game's, and with `press` it is typed.
    int pressNamedKey(std::string_view name, bool press);

    Typeahead& typeahead() { return typeahead_; }

  private:
    static int bits(TypedText::Outcome outcome);

    Typeahead& typeahead_;
    TypedText typing_{typeahead_};
};

}  // namespace platform::web
