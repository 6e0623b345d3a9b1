// Runs part of a test in a new process of the test program, for checks that
// need state no earlier test of the program can have touched (a library
// that cannot be shut down once started, a singleton that starts only once).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// Runs `body` (returning nullptr when every check held, else what failed)
// in a fresh execution of this program that runs only the current test up
// to this call; the test fails, naming the check, when the body does.
template <class Body>
void InFreshProcess(Body body) {
  // The style is process-wide: the tests after this one keep theirs.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-executes instead of forking
  EXPECT_EXIT(
      {
        const char *failed = body();
        if (failed != nullptr) std::fprintf(stderr, "failed: %s\n", failed);
        std::fflush(stderr);
        std::_Exit(failed == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace testsupport
