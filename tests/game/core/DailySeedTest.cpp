#include "game/core/DailySeed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

using vexlo::plugin_Morvalen::dailySeedFor;

namespace {
// The definition written out plainly over a formatted string, to check the
// header's digit-by-digit formatting against.
std::uint32_t fnv1aOfDate(int y, int m, int d) {
  char text[64];
  std::snprintf(text, sizeof text, "morvalen-daily-%04d-%02d-%02d", y, m, d);
  std::uint32_t h = 2166136261u;
  for (const char* c = text; *c; ++c) {
    h ^= static_cast<unsigned char>(*c);
    h *= 16777619u;
  }
  return h & 0x7fffffffu;
}
}  // namespace

TEST(DailySeed, KnownDatesGiveTheAgreedSeeds) {
  // Worked out by hand from the definition (FNV-1a over the ASCII text).
  struct Case {
    int y, m, d;
    std::uint32_t seed;
  } cases[] = {
      {2027, 1, 4, 342793396u},
      {2026, 12, 31, 1409141599u},
      {2000, 2, 29, 125411229u},
      {999, 1, 1, 520068711u},  // zero-padded to four digits
  };
  for (const Case& c : cases) EXPECT_EQ(dailySeedFor(c.y, c.m, c.d), c.seed) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DailySeed, MatchesTheFormattedDefinitionOverYearsOfDays) {
  for (int y = 2024; y <= 2030; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) ASSERT_EQ(dailySeedFor(y, m, d), fnv1aOfDate(y, m, d)) << y << m << d;
}

TEST(DailySeed, IsAValidRunSeedAndDiffersFromDayToDay) {
  static_assert(dailySeedFor(2027, 1, 4) == 342793396u, "usable at compile time");
  EXPECT_NE(dailySeedFor(2027, 1, 4), dailySeedFor(2027, 1, 5));
  EXPECT_NE(dailySeedFor(2027, 1, 4), dailySeedFor(2027, 4, 1));
  for (int d = 1; d <= 31; ++d) EXPECT_LE(dailySeedFor(2027, 3, d), 2147483647u);
}
