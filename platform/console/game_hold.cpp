/*
 * Counts nested holds and, when the outermost one ends, undoes the two stops in reverse order.
 */
#include "platform/console/game_hold.h"

namespace platform {

void GameHold::hold() {
    if (holds_++ == 0) {
        clock_.hold();
        sound_.pause();
    }
}

void GameHold::release() {
    if (holds_ == 0) {
        return;
    }
    if (--holds_ == 0) {
        sound_.resume();
        clock_.release();
    }
}

}  // namespace platform
