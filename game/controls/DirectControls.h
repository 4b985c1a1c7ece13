#pragma once
// Keys and a gamepad for a run, as a finger would do it: a direction held
// (arrow keys, WASD, the d-pad or the left stick) is a finger held just beside
// her on that side, so she runs that way; Space or the pad's A is a finger
// that starts on her and draws a straight stroke in the way she goes (or
// faces) as far as the sword's power and the room allow; 1-5 (and the pad's
// shoulders, X and Y) press the item buttons. Everything goes through the
// game's touch events, so what the keys do is what touches do, and a run
// played with keys records and replays like any other.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/KeyListener.h"
#include "game/core/GameTouch.h"
#include "game/objects/geometry/Vec2f.h"

class Player;

namespace vexlo::plugin_Morvalen {

class BottomHud;

class DirectControls {
 public:
  // The touch id the keys' finger uses (real fingers count from 0).
  static constexpr int kTouchId = 9001;
  // How far beside her the held finger is: far enough to run, never on her.
  static constexpr float kRunReach = 48.0f;
  // A stroke's points are this far apart (a drawn point counts past 15).
  static constexpr float kStrokeStep = 16.0f;
  // A dash asked for while she cannot draw yet waits this long.
  static constexpr float kDashBuffer = 0.25f;

  DirectControls(Player* player, BottomHud* hud);
  ~DirectControls();
  DirectControls(const DirectControls&) = delete;
  DirectControls& operator=(const DirectControls&) = delete;

  // Per frame, while the run is played (not while a window is open).
  void update(float dt);
  // A window opened: the keys' finger is lifted; held keys start again after.
  void release();
  // Drops a dash and item presses not yet acted on (pressed while paused).
  void clearPending() {
    dashWanted_ = 0.0f;
    itemPresses_.clear();
  }

  // The direction the keys and the stick point now, unit length or zero.
  vexlo::Vec2f heldDirection() const;

 private:
  void key(int code, bool down);
  void dash(vexlo::Vec2f direction);
  vexlo::Vec2f facingDirection() const;
  vexlo::Vec2f toScene(vexlo::Vec2f world) const;
  vexlo::GameTouch touchAt(vexlo::Vec2f world);

  Player* player_;
  BottomHud* hud_;
  std::shared_ptr<engine::KeyListener> listener_;
  std::array<bool, 4> held_{};  // up, down, left, right
  vexlo::Vec2f stick_;
  bool fingerDown_ = false;
  vexlo::GameTouch finger_;
  vexlo::Vec2f lastDirection_;
  float dashWanted_ = 0.0f;  // seconds a dash request stays
  std::vector<int> itemPresses_;
};

}  // namespace vexlo::plugin_Morvalen
