#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace session {

// What the program has to say however it ends, once the terminal is given back: a recording
// that stopped, no sound. Each line is said once, in the order it arose. Whatever fails adds
// its line the moment it fails, the sound from a thread of its own; an edition that can be
// ended at any moment (by a signal, say) is told each one, so that it has the words ready.
class Notices {
  public:
    using Listener = std::function<void(const std::string& text)>;

    // Called with every line so far, each with its newline, now and whenever one is added, on
    // the thread that adds it; none: no one is told any more.
    void tellEachChangeTo(Listener listener);
    // A line already there is not added again.
    void add(std::string line);

    std::vector<std::string> lines() const;
    std::string text() const;

  private:
    class TakenInTurn;
    std::string textHeld() const;

    // The lines come from the game's thread and the sound's, one at a time: a flag taken in
    // turn, not a system mutex, whose failures would bring the C library's error formatting
    // into the web edition, which has the one thread.
    mutable std::atomic_flag busy_;
    std::vector<std::string> lines_;
    Listener listener_;
};

}  // namespace session
