#pragma once

#include <vector>

#include "platform/console/terminal.h"
#include "platform/screen/screen_model.h"

namespace platform::web {

// The page's canvas and keyboard as the game's terminal. Each presentation hands the page only
// the cells that changed since the last one; a wait for a key hands control back to the browser
// until the page has a key, so a waiting game does no work at all.
class WebTerminal : public Terminal {
  public:
    WebTerminal();

    void present(const ScreenModel& screen) override;
    Key waitForKey() override;

  private:
    ScreenModel shown_;
    bool anythingShown_ = false;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool cursorVisible_ = false;
    int cursorForeground_ = 7;
    std::vector<std::uint32_t> changed_;
};

}  // namespace platform::web
