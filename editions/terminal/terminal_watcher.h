#pragma once

#include <optional>

#include "platform/keys/typeahead.h"
#include "platform/ncurses/ncurses_terminal.h"
#include "platform/time/clock.h"
#include "session/watching.h"

namespace editions {

// The watcher's side of a replay in the terminal: the keys read from the terminal as they are
// typed into a typeahead of their own (so that none is flushed away or lost to the game's 15,
// q and Ctrl-C least of all), and the state on row 26 where the terminal has one, or over the
// last row while the replay is paused where it has not.
class TerminalWatcher : public session::Watcher {
  public:
    TerminalWatcher(platform::NcursesTerminal& terminal, platform::Clock& clock)
        : terminal_(terminal), clock_(clock) {}

    std::optional<platform::Key> keyBefore(platform::Nanoseconds deadline) override {
        return terminal_.keyBefore(clock_, deadline, keys_);
    }
    std::optional<platform::Key> keyNow() override {
        if (!keys_.empty()) {
            return keys_.take();
        }
        return terminal_.keyBefore(clock_, clock_.now(), keys_);
    }
    void showState(const session::WatchState& state) override {
        terminal_.showLineBelow(session::watchStateLine(state), state.paused && !state.ended);
    }
    // Leaves no state line behind.
    void clearState() { terminal_.showLineBelow("", false); }

  private:
    platform::NcursesTerminal& terminal_;
    platform::Clock& clock_;
    platform::Typeahead keys_{session::kWatcherKeys};
};

}  // namespace editions
