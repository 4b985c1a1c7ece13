#pragma once
// The daily run's seed: everyone who plays the daily run of a UTC date plays
// the same building. The seed is FNV-1a (32 bits) over the ASCII bytes of
// "morvalen-daily-YYYY-MM-DD", kept to 31 bits so that it is a valid run seed.
// The shared board computes the same number to tell a day's runs.
#include <cstdint>

namespace vexlo::plugin_Morvalen {

constexpr std::uint32_t dailySeedFor(int year, int month, int day) {
  char text[] = "morvalen-daily-0000-00-00";
  constexpr int kDate = 15;  // where "YYYY-MM-DD" starts
  const int parts[3] = {year, month, day};
  const int widths[3] = {4, 2, 2};
  int at = kDate;
  for (int p = 0; p < 3; ++p) {
    int value = parts[p] < 0 ? 0 : parts[p];
    for (int i = widths[p] - 1; i >= 0; --i) {
      text[at + i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    at += widths[p] + 1;
  }
  std::uint32_t hash = 2166136261u;
  for (int i = 0; text[i] != '\0'; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 16777619u;
  }
  return hash & 0x7fffffffu;
}

}  // namespace vexlo::plugin_Morvalen
