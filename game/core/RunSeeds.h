#pragma once
// What makes a run repeatable: the seed each run's random sources start from.
// Normally every run draws one from the clock; a fixed seed (the --seed
// option) makes the first run take it, the next runs of the same process
// the numbers after it, and seeds the engine's sources at once so the menu
// before the first run repeats too.
#include <cstdint>
#include <optional>
#include <string>

namespace vexlo {

class RunSeeds {
 public:
  // Seeds are 0 .. kMaxSeed so that they fit the building's int seed.
  static constexpr std::uint32_t kMaxSeed = 2147483647u;

  void fix(std::uint32_t seed);
  std::optional<std::uint32_t> fixed() const { return fixed_; }

  // The seed of the next run, drawn once and kept until take() hands it to
  // that run (the mission window shows it before "START").
  std::uint32_t peekNext();
  std::uint32_t takeNext();
  // Drops a clock seed drawn for the next run, so the next peek draws a new
  // one (each opening of the mission window offers a new building). A fixed
  // seed stays the next run's.
  void redrawNext() {
    if (!fixed_) pending_.reset();
    nextDaily_.clear();
  }
  // The player chose the next run's seed (typed it, or the day's run): it
  // stays the next run's until that run takes it. `dailyDate` names the day
  // when it is that day's seed, played for the day's board.
  void choose(std::uint32_t seed, std::string dailyDate = {}) {
    pending_ = seed & kMaxSeed;
    nextDaily_ = std::move(dailyDate);
  }
  // The day of the run being played when it is a scored daily run, else empty.
  const std::string& currentDaily() const { return currentDaily_; }

  // The seed of the run being played (or last played); nullopt before any.
  std::optional<std::uint32_t> current() const { return current_; }
  void setCurrent(std::uint32_t seed) { current_ = seed; }

  // The low 31 bits of the wall clock in nanoseconds.
  static std::uint32_t clockSeed();
  // The minimal-standard engine's state for a seed: seed mod 2147483647, 0
  // becoming 1 (the building seeds its engine the same way).
  static std::uint32_t engineState(std::uint32_t seed);

 private:
  std::optional<std::uint32_t> fixed_;
  std::optional<std::uint32_t> pending_;
  std::optional<std::uint32_t> current_;
  std::string nextDaily_;
  std::string currentDaily_;
  std::uint32_t runsDrawn_ = 0;
};

}  // namespace vexlo
