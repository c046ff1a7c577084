#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

// Whether the tests run in CI (CI=true), where ./run-tests has installed everything they need:
// a tool found missing there is a broken install step, not a machine without it.
inline bool runInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

}  // namespace testsupport

// Skips the test for a missing tool, or fails it with the same message in CI. Returns from the
// function it is used in, as GTEST_SKIP does.
#define KAZOOTRON_SKIP_FOR_MISSING(message)                                                    \
    do {                                                                                       \
        if (::testsupport::runInCi()) {                                                        \
            GTEST_FAIL() << message << " (CI=true: the install step should have provided it)"; \
        }                                                                                      \
        GTEST_SKIP() << message;                                                               \
    } while (false)
