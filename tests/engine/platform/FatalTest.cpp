/*
 * Checks that a fatal error with no window set prints its title and message to stderr and ends the
 * process.
 */
#include <gtest/gtest.h>

#include "engine/base/Fatal.h"

namespace engine {
namespace {

TEST(FatalDeathTest, WithoutAWindowTheMessageGoesToStderrAndTheProcessAborts) {
  // This style runs the test binary anew for the child, which avoids forking a process that may
  // already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setFatalWindow(nullptr);
  EXPECT_DEATH(fatal("ERROR", "the sprite sheet is missing"), "ERROR: the sprite sheet is missing");
}

}  // namespace
}  // namespace engine
