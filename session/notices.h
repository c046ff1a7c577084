#pragma once

#include <functional>
#include <string>
#include <vector>

namespace session {

// What the program has to say however it ends, once the terminal is given back: a recording
// that stopped, no sound. Each line is said once, in the order it arose. An edition that can
// be ended at any moment (by a signal, say) watches them, so that it has the words ready.
class Notices {
  public:
    using Watcher = std::function<void(const std::string& text)>;

    // Called with every line so far, each with its newline, whenever one is added.
    void watch(Watcher watcher);
    // A line already there is not added again.
    void add(std::string line);

    const std::vector<std::string>& lines() const { return lines_; }
    std::string text() const;

  private:
    std::vector<std::string> lines_;
    Watcher watcher_;
};

}  // namespace session
