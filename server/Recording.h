#pragma once
// What the board reads from an uploaded recording before anything replays
// it: the first line (format, seed, floors, game version, rules, commit) and
// the footer the game writes when the session ends (the final digest and how
// the run came out). The events in between are the replayer's business.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace board {

struct RecordingHeader {
  int format = 0;
  std::uint32_t seed = 0;
  std::string floors;   // a number, or "?" when the session started no run
  std::string version;  // the game version that recorded it
  std::string rules;    // the rules identifier; empty when the line names none
  std::string commit;   // the build's commit, or "unknown"
};

struct RecordingFooter {
  std::string digest;
  std::string outcome;  // target, died, stuck, running or quit
  int floor = 0;
  int kills = 0;
};

struct RecordingInfo {
  RecordingHeader header;
  std::optional<RecordingFooter> footer;
};

// nullopt and one line saying why when the text is not a recording.
std::optional<RecordingInfo> parseRecording(std::string_view text, std::string* error);

// "target", "died", "stuck", "running" or "quit".
bool knownOutcome(std::string_view outcome);
// 1 to 128 lower-case hexadecimal digits.
bool plausibleDigest(std::string_view digest);

}  // namespace board
