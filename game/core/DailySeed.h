#pragma once
// The daily run's seed: everyone who plays the daily run of a UTC date plays
// the same building. The seed is FNV-1a (32 bits) over the ASCII bytes of
// "morvalen-daily-YYYY-MM-DD", kept to 31 bits so that it is a valid run seed.
// The shared board computes the same number to tell a day's runs, so it must
// never change.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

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

inline std::string dailyDateText(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// The UTC date of a moment, as the daily run counts days.
inline std::tm utcParts(std::time_t now) {
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  return parts;
}

// "YYYY-MM-DD" of a moment in UTC, and that day's seed.
inline std::string utcDateText(std::time_t now) {
  const std::tm parts = utcParts(now);
  return dailyDateText(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

inline std::uint32_t dailySeedAt(std::time_t now) {
  const std::tm parts = utcParts(now);
  return dailySeedFor(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

}  // namespace vexlo::plugin_Morvalen
