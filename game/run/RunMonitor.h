#pragma once
// Watches the runs of this process from outside the game: which scene runs,
// the run's seed, floors reached, kills, gold earned and spent, items used,
// how it ended, and a digest of its state. It only reads the game; it
// follows each frame through the engine's per-frame event.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class GameSceneContext;
namespace vexlo {
class GameContext;
}

namespace autoplay {

enum class RunOutcome { Running, Target, Died };

struct RunStatus {
  bool started = false;  // a run has been entered
  bool ended = false;    // and left again (back to the menu)
  std::uint32_t seed = 0;
  int floorCount = 0;
  int floor = 0;         // the floor she stands on (or last stood on)
  int floorReached = 0;  // the highest one
  int kills = 0;
  int gold = 0;  // gold held (stored gold included)
  int goldEarned = 0;
  int goldSpent = 0;
  int itemsUsed = 0;
  float life = 0.0f;
  RunOutcome outcome = RunOutcome::Running;
  std::uint64_t frames = 0;  // frames of the run so far
};

class RunMonitor {
 public:
  RunMonitor();
  ~RunMonitor();
  RunMonitor(const RunMonitor&) = delete;
  RunMonitor& operator=(const RunMonitor&) = delete;

  // The first run of the process (the monitor follows one run; a second one
  // starts a fresh status).
  const RunStatus& status() const { return status_; }
  // A hash of the run's state (floor, room, her position and life, the live
  // zombies and their positions, gold, kills, inventory), as 16 hex digits;
  // the state of the last frame the run was alive in once it has ended.
  std::string digest() const;
  // The run being played, if the game scene is running.
  static GameSceneContext* runningGame();

  // One frame: called from the engine's per-frame event.
  void update();
  // Takes in what the last frame's update changed (a kill, a coin: it runs
  // after the per-frame event) without counting a frame; for the end of the
  // program, after the run loop.
  void refresh();

 private:
  void attach(const std::shared_ptr<vexlo::GameContext>& context, GameSceneContext& game);
  void observe(bool newFrame);
  std::uint64_t computeDigest(GameSceneContext& game) const;

  RunStatus status_;
  std::weak_ptr<vexlo::GameContext> watched_;
  int lastGold_ = 0;
  int deathDisksAtStart_ = 0;
  std::uint64_t digest_ = 0;
  std::shared_ptr<void> frameToken_;
  std::shared_ptr<void> itemToken_;
};

// "target", "died" or "running", as the run summary spells them.
const char* outcomeName(RunOutcome outcome);

}  // namespace autoplay
