#pragma once
// Tagged log lines to stderr. Debug lines are dropped unless verbose is on.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void setLogVerbose(bool verbose);
bool logVerbose();
// Per-frame lines (the frame log, input as it arrives) are traced apart from
// the debug lines, so a verbose run stays readable.
void setLogTrace(bool trace);
bool logTrace();

// Writes "[tag] L message" as one line; thread safe.
void logLine(LogLevel level, std::string_view tag, std::string_view message);

inline void logDebug(std::string_view tag, std::string_view message) {
  logLine(LogLevel::Debug, tag, message);
}
inline void logInfo(std::string_view tag, std::string_view message) {
  logLine(LogLevel::Info, tag, message);
}
inline void logWarning(std::string_view tag, std::string_view message) {
  logLine(LogLevel::Warning, tag, message);
}
inline void logTraceLine(std::string_view tag, std::string_view message) {
  if (logTrace()) logLine(LogLevel::Info, tag, message);
}
inline void logError(std::string_view tag, std::string_view message) {
  logLine(LogLevel::Error, tag, message);
}

// Bytes from a file or another program, fit for one log line: printable
// ASCII stays, anything else (and \ and ") is written as \xNN; at most
// `max` bytes are shown, "..." marks the rest.
std::string logSafeText(std::string_view bytes, std::size_t max = 32);

// Tests capture lines through a sink; an empty sink restores stderr.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
void setLogSink(LogSink sink);

}  // namespace engine
