#pragma once
// Where the player must stand to use a piece of furniture, and the balloon
// that floats above it while she stands there. A target belongs to the
// prototype of its object: it outlives the live object and keeps its state
// while the room is unloaded and loaded again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

class LevelMessages;
class LevelObject;

namespace vexlo {
class GameAdsManager;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {
class InteractionBalloon;
}  // namespace vexlo::plugin_Morvalen

class InteractionTarget {
 public:
  InteractionTarget() = default;
  virtual ~InteractionTarget();
  InteractionTarget(const InteractionTarget&) = delete;
  InteractionTarget& operator=(const InteractionTarget&) = delete;

  virtual void onClick();

  // Whether a player standing at p (level coordinates) may use the target.
  bool isInteractionValid(vexlo::Vec2f p) const;
  // Called by LevelObject::init once owner is set.
  void initBalloon();
  void removeBalloon();
  void show();
  void hide();
  void updateBlockedStatus();

  // The live object, while it exists.
  LevelObject* owner = nullptr;
  // Relative to the owner's position.
  vexlo::Rect rect;
  vexlo::Vec2f offset;
  // In the owner's sprite.
  vexlo::Vec2f balloonOffset;
  // 0: in front (below), 1: behind (above), 2: left, 3: right.
  std::vector<int> directions;
  bool enabled = true;
  bool blocked = true;
  std::shared_ptr<vexlo::plugin_Morvalen::InteractionBalloon> balloon;
  std::shared_ptr<void> clickToken;
  // While the balloon is up, the last zombie of the owner's room dying turns
  // its x into the usable balloon at once.
  bool balloonShown = false;
  std::shared_ptr<void> clearedToken;

  // The run's messages, through the context of the owner's level; null when
  // the target has no live object or its level is played without messages.
  LevelMessages* findMessageManager() const;

 protected:
  // A hint that an advertisement unlocks (the notes, the television): what
  // is pushed before the advertisement and when none was shown.
  struct AdGate {
    std::string question;
    std::string refusalTitle;
    std::string refusalText;
    std::string icon;
    float iconScale = 1.0f;
    // The kind of advertisement asked for (image or video).
    bool (vexlo::GameAdsManager::*showAd)() = nullptr;
  };
  // Pushes " " / the gate's question; when she closes it, asks for the
  // advertisement: shown, `unlock` runs; not, the refusal is pushed (the
  // next tap starts over).
  void pushAdGated(const AdGate& gate, std::function<void()> unlock);
};
