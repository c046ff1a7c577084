#pragma once

#include "platform/web/page_keyboard.h"

namespace platform::web {

// The page's one keyboard, the page's terminal's, which the page script's calls fill and the
// game takes its keys from.
PageKeyboard& pageKeyboard();

}  // namespace platform::web
