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
    // Room for every key a watcher can type or paste between two looks.
    static constexpr std::size_t kWatcherKeys = 4096;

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
        const std::string line = session::watchStateLine(state);
        if (terminal_.hasRowBelowThePicture()) {
            terminal_.showBelowThePicture(line);
        } else if (state.paused && !state.ended) {
            terminal_.showOverTheLastRow(line);
            overTheLastRow_ = true;
        } else {
            giveTheLastRowBack();
        }
    }
    // Leaves no state line behind.
    void clearState() {
        terminal_.showBelowThePicture("");
        giveTheLastRowBack();
    }

  private:
    void giveTheLastRowBack() {
        if (overTheLastRow_) {
            terminal_.showOverTheLastRow("");
            overTheLastRow_ = false;
        }
    }

    platform::NcursesTerminal& terminal_;
    platform::Clock& clock_;
    platform::Typeahead keys_{kWatcherKeys};
    bool overTheLastRow_ = false;
};

}  // namespace editions
