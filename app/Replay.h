#pragma once
// Recorded sessions. A replay is an input script with a first line of its
// own:
//   morvalen-replay <format> seed <N> floors <F> version <game version>
// then "# store <hex>" (the stored data the session started from, or
// "none"), then every input event with its frame, ending with "<frame> quit"
// where the session ended. Played with the same build from the same seed and
// the same stored data, it repeats the session exactly.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InputScript.h"

// Bumped whenever what a replay means changes; other formats are refused.
constexpr int kReplayFormat = 1;

struct ReplayHeader {
  int format = kReplayFormat;
  std::uint32_t seed = 0;
  int floors = 0;  // 0: no run was started
  std::string gameVersion;
  std::optional<std::string> store;  // the store file's bytes; none: there was none
};

struct Replay {
  ReplayHeader header;
  std::vector<engine::InputEvent> events;
};

// nullopt and one line saying why (a missing file, another format, a bad line).
std::optional<Replay> loadReplay(const std::filesystem::path& file, std::string* error);
std::optional<Replay> parseReplay(const std::string& text, std::string* error);

class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  bool open(const std::filesystem::path& file, const ReplayHeader& header, std::string* error);
  // Each event is written and flushed at once: a crash keeps what led to it.
  void add(const engine::InputEvent& event);
  // The floors of the session's first run, once known.
  void setFloors(int floors) { floors_ = floors; }
  // Writes "<frame> quit" (unless the session already quit) and the floors.
  bool close(std::uint64_t endFrame);

 private:
  std::FILE* file_ = nullptr;
  long floorsAt_ = -1;  // offset of the two-character floors field
  int floors_ = 0;
  bool quit_ = false;
};
