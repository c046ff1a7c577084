/*
 * Turns the result of a wait into a verdict: came reports a miss as a failed assertion, cameOrStop
 * as an exception.
 */
#include "support/waited.h"

#include <stdexcept>
#include <string>

namespace testsupport {

::testing::AssertionResult came(const TmuxSession::WaitResult& result) {
    if (result.found) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "it never came; the screen last looked at:\n"
                                         << result.screen.dump();
}

// The screen returned is part of result, so a reference to it must not outlive result, which
// matters when a temporary is passed.
const CapturedScreen& cameOrStop(const TmuxSession::WaitResult& result,
                                 std::string_view waitedFor) {
    if (!result.found) {
        throw std::runtime_error(std::string(waitedFor) +
                                 " never came; the screen last looked at:\n" +
                                 result.screen.dump());
    }
    return result.screen;
}

}  // namespace testsupport
