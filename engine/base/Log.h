#pragma once
// Tagged log lines to stderr. Debug lines are dropped unless verbose is on.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void setLogVerbose(bool verbose);
bool logVerbose();

// Writes "[tag] L message" as one line; thread safe.
void logLine(LogLevel level, std::string_view tag, std::string_view message);

inline void logDebug(std::string_view tag, std::string_view message) { logLine(LogLevel::Debug, tag, message); }
inline void logInfo(std::string_view tag, std::string_view message) { logLine(LogLevel::Info, tag, message); }
inline void logWarning(std::string_view tag, std::string_view message) { logLine(LogLevel::Warning, tag, message); }
inline void logError(std::string_view tag, std::string_view message) { logLine(LogLevel::Error, tag, message); }

// Tests capture lines through a sink; an empty sink restores stderr.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
void setLogSink(LogSink sink);

}  // namespace engine
