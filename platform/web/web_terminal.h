#pragma once

#include <vector>

#include "platform/console/keyboard_terminal.h"
#include "platform/screen/screen_model.h"
#include "platform/web/page_keyboard.h"

namespace platform::web {

// The page's canvas and keyboard as the game's terminal. Each presentation hands the page only
// the cells that changed since the last one; a wait for a key hands control back to the browser
// until the page has a key, so a waiting game does no work at all. The page has one, made when
// first asked for: the page script types into its keyboard from the start.
class WebTerminal : public KeyboardTerminal {
  public:
    WebTerminal();
    WebTerminal(const WebTerminal&) = delete;
    WebTerminal& operator=(const WebTerminal&) = delete;

    void present(const ScreenModel& screen) override;
    // What the page's calls type into, also while the game is busy.
    PageKeyboard& keyboard() { return keyboard_; }

  private:
    void bringInKeys(Typeahead& typeahead) override;

    PageKeyboard keyboard_{typeahead()};
    ScreenModel shown_;
    bool anythingShown_ = false;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool cursorVisible_ = false;
    int cursorForeground_ = 7;
    std::vector<std::uint32_t> changed_;
};

// The page's one terminal.
WebTerminal& webTerminal();

}  // namespace platform::web
