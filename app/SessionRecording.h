#pragma once
// The program's recording of the session it plays (--record, or for the
// shared board): the recording's first lines at the session's start, every
// input event as it is delivered, the end line when it ends. A session
// recorded again after a watched run starts at the player's fresh menu, a
// later frame of the program: events are stamped from that frame on.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Replay.h"

namespace autoplay {
class RunMonitor;
}

// The first lines of a session recorded from now: its seed, this build, and
// the stored data as it is now (the data folder's store).
ReplayHeader sessionHeader(std::uint32_t seed);

class SessionRecording {
 public:
  explicit SessionRecording(std::filesystem::path file) : file_(std::move(file)) {}

  // Opens the file: the session plays from `seed` on the stored data as it
  // is now (the data folder's store), and its frame 0 is the program's
  // frame `baseFrame`.
  bool start(std::uint32_t seed, std::uint64_t baseFrame, std::string* error);
  bool recording() const { return recording_; }
  // One delivered event, stamped with the program's frame.
  void add(const engine::InputEvent& event);
  // Ends the recording at the program's frame `frame` with the monitor's
  // run (none: a session without a run); nullopt when it was not recording
  // or could not be finished.
  std::optional<ReplayEnd> finish(std::uint64_t frame, const autoplay::RunMonitor* monitor, bool stuck);

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  ReplayWriter writer_;
  std::uint64_t base_ = 0;
  bool recording_ = false;
};

// How the session ended, as the summary and a replay's end line say it.
namespace autoplay {
struct RunStatus;
}
std::string endOutcome(const autoplay::RunStatus& run, bool stuck);
