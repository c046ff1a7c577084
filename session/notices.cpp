#include "session/notices.h"

#include <algorithm>
#include <utility>

namespace session {

void Notices::tellEachChangeTo(Listener listener) {
    const std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
    if (listener_) {
        listener_(textHeld());
    }
}

void Notices::add(std::string line) {
    const std::lock_guard lock(mutex_);
    if (line.empty() || std::find(lines_.begin(), lines_.end(), line) != lines_.end()) {
        return;
    }
    lines_.push_back(std::move(line));
    if (listener_) {
        listener_(textHeld());
    }
}

std::vector<std::string> Notices::lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

std::string Notices::text() const {
    const std::lock_guard lock(mutex_);
    return textHeld();
}

std::string Notices::textHeld() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace session
