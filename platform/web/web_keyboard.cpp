// The page's keyboard as the page script reaches it: the calls it makes for each key, while
// the game runs or sleeps, and the game's wait for a key.

#include "platform/web/web_keyboard.h"

#include <emscripten.h>

#include "platform/web/page_keyboard.h"
#include "platform/web/web_terminal.h"

namespace platform::web {

PageKeyboard& pageKeyboard() {
    return webTerminal().keyboard();
}

}  // namespace platform::web

extern "C" {

// A character the player typed, pasted or composed: PageKeyboard's bits.
EMSCRIPTEN_KEEPALIVE int kazootronTypeCharacter(int codePoint) {
    return platform::web::pageKeyboard().typeCharacter(static_cast<char32_t>(codePoint));
}

// A piece of typed or pasted text, `count` UTF-16 units at `units`: PageKeyboard's bits.
EMSCRIPTEN_KEEPALIVE int kazootronTypeText(const char16_t* units, int count) {
    return platform::web::pageKeyboard().typeText(units,
                                                  count < 0 ? 0 : static_cast<std::size_t>(count));
}

// A key the browser names, such as "Enter" or "ArrowUp": -1 if it is the browser's own, else
// PageKeyboard's bits; typed only if `press`.
EMSCRIPTEN_KEEPALIVE int kazootronPressNamedKey(const char* name, int press) {
    return platform::web::pageKeyboard().pressNamedKey(name, press != 0);
}
}
