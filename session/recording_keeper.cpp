/*
 * Reports a keeper's first stop to the notices, whichever comes first, the stop or the notices.
 */
#include "session/recording_keeper.h"

#include <utility>

#include "session/ending.h"

namespace session {

void RecordingKeeper::sayStopsIn(Notices& notices, std::string name) {
    notices_ = &notices;
    name_ = std::move(name);
    if (stopped()) {
        notices_->add(recordingStoppedLine(name_, stoppedAtLine_, whyStopped_));
    }
}

void RecordingKeeper::stop(int line, std::string why) {
    // Later stops leave the first line and reason standing. `line` must be above 0 to count as a
    // stop.
    if (stopped()) {
        return;
    }
    stoppedAtLine_ = line;
    whyStopped_ = std::move(why);
    if (notices_ != nullptr) {
        notices_->add(recordingStoppedLine(name_, stoppedAtLine_, whyStopped_));
    }
}

}  // namespace session
