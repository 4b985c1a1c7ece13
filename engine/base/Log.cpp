#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::atomic<bool> gVerbose{false};
std::atomic<bool> gTrace{false};
std::mutex gMutex;
LogSink gSink;

char levelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return 'D';
    case LogLevel::Info:
      return 'I';
    case LogLevel::Warning:
      return 'W';
    case LogLevel::Error:
      return 'E';
  }
  return '?';
}

}  // namespace

void setLogVerbose(bool verbose) {
  gVerbose = verbose;
}
bool logVerbose() {
  return gVerbose;
}
void setLogTrace(bool trace) {
  gTrace = trace;
}
bool logTrace() {
  return gTrace;
}

std::string logSafeText(std::string_view bytes, std::size_t max) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < max; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (bytes.size() > max) out += "...";
  return out;
}

void setLogSink(LogSink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}

void logLine(LogLevel level, std::string_view tag, std::string_view message) {
  // Tested before locking, so a dropped debug line costs only an atomic read.
  if (level == LogLevel::Debug && !gVerbose) return;
  std::lock_guard lock(gMutex);
  if (gSink) {
    gSink(level, tag, message);
    return;
  }
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "[%.*s] %c %.*s\n", static_cast<int>(tag.size()), tag.data(), levelLetter(level),
               static_cast<int>(message.size()), message.data());
}

}  // namespace engine
