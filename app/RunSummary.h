#pragma once
// What a run came to, printed at the end of the program: one line for
// people, or with --json one JSON object on its own line of standard output
// for scripts (the soak, benchmarks). To add a field: a member here and one
// line in RunSummary::fields().
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RunSummary {
  std::optional<std::uint32_t> seed;  // none: no run was started
  std::string outcome = "running";    // "target", "died", "stuck", "running" or "quit" (no run under way)
  std::string scene;                  // the scene running at the end
  int floor = 0;                      // the highest floor reached
  int floorCount = 0;
  int kills = 0;
  int gold = 0;
  int goldEarned = 0;
  int goldSpent = 0;
  int itemsUsed = 0;
  std::uint64_t frames = 0;  // frames the program ran
  double gameSeconds = 0.0;
  double realSeconds = 0.0;
  std::optional<std::string> digest;  // with --digest
  // A replay's: the rules it was recorded under, and whether it ended on the
  // recording's digest (none: the recording has no end line, or the replay
  // was stopped before its end).
  struct ReplayCheck {
    std::string rules;
    std::optional<bool> digestOk;
  };
  std::optional<ReplayCheck> replay;
  // The frame statistics after the first frames (none: too short a run).
  std::optional<double> frameMsMedian, frameMsP99, frameMsMax;
  std::optional<std::uint64_t> heapCallsMedian, heapCallsMax;

  // Name and JSON text of each field, in print order.
  std::vector<std::pair<std::string, std::string>> fields() const;
  std::string toJson() const;
  // "seed 12: died on floor 3 of 7, 41 kills, gold 230 (+180 -50), 2 items used, 9000 frames"
  std::string toText() const;
};

// A JSON string literal, escaped.
std::string jsonString(const std::string& text);
