/*
 * Checks that a debug line reaches the sink only while verbose logging is on, and that an info
 * line passes without it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

TEST(Log, DebugLinesOnlyWhenVerbose) {
  std::vector<std::string> lines;
  engine::setLogSink([&](engine::LogLevel, std::string_view tag, std::string_view msg) {
    lines.push_back(std::string(tag) + ":" + std::string(msg));
  });
  engine::setLogVerbose(false);
  engine::logDebug("t", "hidden");
  engine::logInfo("t", "shown");
  engine::setLogVerbose(true);
  engine::logDebug("t", "now shown");
  // Verbosity and sink are global, and the sink refers to a local vector, so both are put back
  // before the test ends.
  engine::setLogVerbose(false);
  engine::setLogSink({});
  EXPECT_EQ(lines, (std::vector<std::string>{"t:shown", "t:now shown"}));
}
