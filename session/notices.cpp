/*
 * Collects distinct lines from several threads and passes the whole text to one listener at each
 * change. Public methods hold the flag through TakenInTurn for their full length, the listener's
 * call included. A listener that called back into the same Notices would therefore wait forever.
 */
#include "session/notices.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace session {

class Notices::TakenInTurn {
  public:
    explicit TakenInTurn(std::atomic_flag& busy) : busy_(busy) {
        // Acquire here pairs with the release in the destructor, so each holder sees the lines the
        // last one left.
        while (busy_.test_and_set(std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    ~TakenInTurn() { busy_.clear(std::memory_order_release); }
    TakenInTurn(const TakenInTurn&) = delete;
    TakenInTurn& operator=(const TakenInTurn&) = delete;

  private:
    std::atomic_flag& busy_;
};

void Notices::tellEachChangeTo(Listener listener) {
    const TakenInTurn turn(busy_);
    listener_ = std::move(listener);
    // A new listener hears at once what came before it, even if that is nothing.
    if (listener_) {
        listener_(textHeld());
    }
}

void Notices::add(std::string line) {
    const TakenInTurn turn(busy_);
    if (line.empty() || std::find(lines_.begin(), lines_.end(), line) != lines_.end()) {
        return;
    }
    lines_.push_back(std::move(line));
    if (listener_) {
        listener_(textHeld());
    }
}

std::vector<std::string> Notices::lines() const {
    const TakenInTurn turn(busy_);
    return lines_;
}

std::string Notices::text() const {
    const TakenInTurn turn(busy_);
    return textHeld();
}

// Needs the flag already held by the caller; taking it again here would never return.
std::string Notices::textHeld() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace session
