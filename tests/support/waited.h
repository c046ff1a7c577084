#pragma once

// How an end-to-end test stops at a wait that missed: at once, with the screen it last saw. A
// test that went on after a screen that never came would only wait out each later wait too.

#include <gtest/gtest.h>

#include <string_view>

#include "support/tmux_session.h"

namespace testsupport {

// For ASSERT_TRUE(came(session.waitForText(...))): a miss fails with the screen last looked at.
::testing::AssertionResult came(const TmuxSession::WaitResult& result);

// Where a helper gives a value and so cannot ASSERT: a miss throws, naming what was waited for
// with the screen last looked at, which ends the test there as its failure.
const CapturedScreen& cameOrStop(const TmuxSession::WaitResult& result, std::string_view waitedFor);

}  // namespace testsupport
