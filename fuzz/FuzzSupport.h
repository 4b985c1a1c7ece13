#pragma once
// What every fuzz target shares: a silent log and a check that aborts, so a
// broken promise is reported like a crash.
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzz {

inline void check(bool condition) {
  if (!condition) std::abort();
}

inline void silenceLog() {
  engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
}

}  // namespace fuzz
