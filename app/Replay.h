#pragma once
// Recorded sessions. A replay is an input script with a first line of its
// own:
//   morvalen-replay <format> seed <N> floors <F> version <game version>
//       rules <rules id> commit <commit or "unknown">
// (one line), then "# store <hex>" (the stored data the session started
// from, or "none"), then every input event with its frame, ending with
// "<frame> quit" where the session ended, and, once the program has ended,
// the recording's own end:
//   # end digest <16 hex digits> outcome <target|died|stuck|running|quit> floor <N> kills <N>
// A file cut off by a crash has no such line. Played with a build of the
// same rules from the same seed and the same stored data, it repeats the
// session exactly and ends on the same digest.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InputScript.h"

// Bumped whenever what a replay means changes; other formats are refused.
constexpr int kReplayFormat = 2;
// No recording runs longer than a day of play at 60 frames a second: an
// event later than that is a damaged or forged file, which would otherwise
// play without end.
constexpr std::uint64_t kMaxReplayFrames = std::uint64_t(60) * 60 * 60 * 24;

struct ReplayHeader {
  int format = kReplayFormat;
  std::uint32_t seed = 0;
  int floors = 0;  // 0: no run was started
  std::string gameVersion;
  std::string rules;                 // the rules identifier of the build that recorded it
  std::string commit;                // its commit, or "unknown"
  std::optional<std::string> store;  // the store file's bytes; none: there was none
};

// How the recorded session ended, as its program saw it.
struct ReplayEnd {
  std::string digest;   // as --digest prints it
  std::string outcome;  // "target", "died", "stuck", "running" (a run under way) or "quit" (none was)
  int floor = 0;        // the highest floor reached
  int kills = 0;

  std::string line() const;  // "# end digest ... kills N"
};

struct Replay {
  ReplayHeader header;
  std::vector<engine::InputEvent> events;
  std::optional<ReplayEnd> end;  // none: the recording was cut off
  int cutLine = 0;               // a last line cut off mid-way (left out), or 0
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
  // Writes "<frame> quit" (unless the session already quit), the end line
  // and the floors.
  bool close(std::uint64_t endFrame, const ReplayEnd& end);

 private:
  std::FILE* file_ = nullptr;
  long floorsAt_ = -1;  // offset of the two-character floors field
  int floors_ = 0;
  bool quit_ = false;
};

// A recording kept in memory, for a session that has no end of its own (the
// web page's: it runs until the page goes). It holds the same text as
// ReplayWriter's file and hands out a finished copy at any frame: what the
// file would hold had the session ended there.
class ReplayBuffer {
 public:
  // Events are stamped from the page's frame `baseFrame` on (a session
  // recorded again after a watched run starts at a later frame).
  void open(const ReplayHeader& header, std::uint64_t baseFrame = 0);
  bool isOpen() const { return open_; }
  // Ends it without an end: nothing more is recorded.
  void close() { open_ = false; }
  void add(const engine::InputEvent& event);
  // With "<endFrame> quit", the end line and the floors of the first run
  // (0: not known), as ReplayWriter::close writes them.
  std::string finished(std::uint64_t endFrame, const ReplayEnd& end, int floors) const;

 private:
  std::string head_;  // the first line up to its floors field
  std::string rest_;  // the rest of it and the store line
  std::string events_;
  std::uint64_t base_ = 0;
  bool open_ = false;
  bool quit_ = false;
};
