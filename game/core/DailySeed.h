#pragma once
// The day's seed: the same building for every player on one date (UTC).
// FNV-1a (32 bits) over "morvalen-daily-YYYY-MM-DD", in the seeds' 31 bits.
// The shared board computes it the same way, so it must never change.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace vexlo::plugin_Morvalen {

inline std::string dailyDateText(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

inline std::uint32_t dailySeedFor(int year, int month, int day) {
  const std::string key = "morvalen-daily-" + dailyDateText(year, month, day);
  std::uint32_t hash = 2166136261u;
  for (const unsigned char c : key) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash & 0x7fffffffu;
}

// Today's date in UTC as "YYYY-MM-DD", and its seed.
inline std::string utcDateText(std::time_t now) {
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  return dailyDateText(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

inline std::uint32_t dailySeedAt(std::time_t now) {
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  return dailySeedFor(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

}  // namespace vexlo::plugin_Morvalen
