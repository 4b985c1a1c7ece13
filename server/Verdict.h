#pragma once
// Whether a run is what its player claimed: the claim against the
// recording's own first line and footer before anything runs, then against
// what the game's headless replay printed.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "server/Recording.h"

namespace board {

// What the game says its run came to (from its summary at the end).
struct Claim {
  std::uint32_t seed = 0;
  std::string outcome;
  int floor = 0;
  int kills = 0;
  int gold = 0;
  std::string digest;
};

// Reads a claim from a JSON object's text; nullopt and why when a field is
// missing or out of range.
std::optional<Claim> parseClaim(const std::string& json, std::string* error);
std::optional<Claim> claimFromJson(const nlohmann::json& object, std::string* error);
std::string claimToJson(const Claim& claim);

// How a bounded replay ended.
struct ReplayRun {
  enum class End { Exited, Signalled, TimedOut, OutputTooLarge, CouldNotStart };
  End end = End::Exited;
  int status = 0;  // exit status or signal number
  std::string output;  // standard output, as much as was kept
};

struct Verdict {
  bool verified = false;
  std::string reason;  // empty when verified
};

// Checks that need no replay: the rules the recording names and the claim
// against the recording's first line and footer. nullopt: replay it.
std::optional<Verdict> precheck(const Claim& claim, const RecordingInfo& recording, const std::string& rules);

// The replay's verdict. A run that could not start says nothing about the
// recording: the caller leaves such a job queued (see ReplayRun::End).
Verdict judgeReplay(const Claim& claim, const RecordingInfo& recording, const std::string& rules,
                    const ReplayRun& run);

}  // namespace board
