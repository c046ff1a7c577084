/*
 * Collects distinct lines in order and, after each addition, hands the watcher the whole text
 * again, not just the new line.
 */
#include "session/notices.h"

#include <algorithm>
#include <utility>

namespace session {

void Notices::watch(Watcher watcher) {
    watcher_ = std::move(watcher);
    // A watcher set late is brought up to date at once, with an empty text if nothing was added
    // yet.
    if (watcher_) {
        watcher_(text());
    }
}

void Notices::add(std::string line) {
    if (line.empty() || std::find(lines_.begin(), lines_.end(), line) != lines_.end()) {
        return;
    }
    lines_.push_back(std::move(line));
    if (watcher_) {
        watcher_(text());
    }
}

std::string Notices::text() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace session
