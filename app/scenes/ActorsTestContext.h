#pragma once
// A test scene that no run reaches: a piece of furniture and a zombie stand
// side by side, a slash sweeps across both and they fall apart, the table
// blinking away and the zombie bursting into blood; then both stand again.
// A tap starts the next slash at once.
#include <memory>
#include <vector>

#include "game/core/GameContext.h"
#include "game/objects/geometry/Vec2f.h"

namespace engine {
class DrawNode;
}
namespace vexlo {
class GameObject;
class GameSprite;
}  // namespace vexlo

class ActorsTestContext : public vexlo::GameContext {
 public:
  void init() override;
  void update(float dt) override;

  // When the slash shows and cuts, counted from the start of a round.
  static constexpr float kSlashShownAt = 0.5f;
  static constexpr float kCutAt = 0.7f;
  // A new round this long after both effects have ended.
  static constexpr float kPauseAfter = 0.6f;

 private:
  void newRound();
  void cutBoth();

  float elapsed = 0.0f;
  float sinceEnded = -1.0f;  // < 0 while an effect still runs
  int finished = 0;
  int round = 0;
  bool cut = false;
  std::shared_ptr<vexlo::GameObject> stage;
  std::shared_ptr<vexlo::GameSprite> furniture;
  std::shared_ptr<vexlo::GameSprite> zombie;
  std::shared_ptr<vexlo::GameObject> slashLine;
  std::vector<std::shared_ptr<vexlo::GameObject>> effects;
  std::vector<std::shared_ptr<void>> tokens;
};
