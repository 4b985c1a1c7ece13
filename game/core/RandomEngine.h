#pragma once
// The minimal-standard linear congruential engine: x' = x * 16807 mod
// 2147483647, state in 1 .. 2147483646.
#include <cstdint>
#include <random>

namespace vexlo {

using RandomEngine = std::linear_congruential_engine<std::uint32_t, 16807u, 0u, 2147483647u>;

}  // namespace vexlo
