#pragma once

#include <optional>

#include "platform/ncurses/ncurses_terminal.h"
#include "platform/time/clock.h"
#include "session/watching.h"

namespace editions {

// The watcher's side of a replay in the terminal: the keys read from the terminal as they are
// typed (so that none is flushed away, Ctrl-C least of all), and the state on row 26 where the
// terminal has one.
class TerminalWatcher : public session::Watcher {
  public:
    TerminalWatcher(platform::NcursesTerminal& terminal, platform::Clock& clock)
        : terminal_(terminal), clock_(clock) {}

    std::optional<platform::Key> keyBefore(platform::Nanoseconds deadline) override {
        return terminal_.keyBefore(clock_, deadline);
    }
    void showState(const session::WatchState& state) override {
        terminal_.showBelowThePicture(session::watchStateLine(state));
    }

  private:
    platform::NcursesTerminal& terminal_;
    platform::Clock& clock_;
};

}  // namespace editions
