/*
 * Turns key and stick input into touches sent to the game engine. The listener callbacks only
 * record what is held or wanted; update() acts on it once a frame, first the item presses, then a
 * waiting dash, then the held direction. Running keeps one long touch alive in finger_ and
 * fingerDown_ across frames, while a dash plays a whole touch, from begin to end, inside one call.
 * Both use the same touch id, so the running finger is lifted before a dash starts.
 */
#include "game/controls/DirectControls.h"

#include <cmath>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "game/actors/player/CardinalVector.h"
#include "game/actors/player/Player.h"
#include "game/core/GameEngine.h"
#include "game/gui/hud/BottomHud.h"
#include "game/objects/GameSprite.h"

namespace vexlo::plugin_Morvalen {

namespace {

enum Way { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// The way a key points, or -1.
int wayOf(int code) {
  switch (code) {
    case engine::kKeyUp:
    // Letter codes are taken to be consecutive, so 'w' is kKeyA + 22.
    case engine::kKeyA + ('w' - 'a'):
      return kUp;
    case engine::kKeyDown:
    case engine::kKeyA + ('s' - 'a'):
      return kDown;
    case engine::kKeyLeft:
    case engine::kKeyA + ('a' - 'a'):
      return kLeft;
    case engine::kKeyRight:
    case engine::kKeyA + ('d' - 'a'):
      return kRight;
    default:
      return -1;
  }
}

// The item slot a key presses (0 = the first button), or -1.
int slotOf(int code) {
  // Keys 1 to 5 become slots 0 to 4; key 0 is left out.
  if (code >= engine::kKey0 + 1 && code <= engine::kKey0 + 5) return code - (engine::kKey0 + 1);
  switch (code) {
    case engine::kKeyPadLeftShoulder:
      return 0;
    case engine::kKeyPadRightShoulder:
      return 1;
    case engine::kKeyPadX:
      return 2;
    case engine::kKeyPadY:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

DirectControls::DirectControls(Player* player, BottomHud* hud) : player_(player), hud_(hud) {
  listener_ = std::make_shared<engine::KeyListener>();
  listener_->onPressed = [this](int code) { key(code, true); };
  listener_->onReleased = [this](int code) { key(code, false); };
  listener_->onStick = [this](engine::Vec2 axes) { stick_ = {axes.x, axes.y}; };
  engine::EventDispatcher::shared().addKeyListener(listener_, 10);
}

DirectControls::~DirectControls() {
  // The callbacks capture this, so the listener must not stay registered after the object is gone.
  engine::EventDispatcher::shared().removeListener(listener_.get());
}

void DirectControls::key(int code, bool down) {
  if (const int way = wayOf(code); way >= 0) {
    // Directions need both press and release; everything below reacts to the press alone.
    held_[static_cast<std::size_t>(way)] = down;
    return;
  }
  if (!down) return;
  if (code == engine::kKeySpace || code == engine::kKeyPadA) {
    // Pressing again while a dash is waiting restarts the full wait.
    dashWanted_ = kDashBuffer;
    return;
  }
  if (const int slot = slotOf(code); slot >= 0) itemPresses_.push_back(slot);
}

Vec2f DirectControls::heldDirection() const {
  Vec2f d;
  // A stick that is off centre overrides the keys altogether.
  if (stick_.x != 0.0f || stick_.y != 0.0f) {
    d = stick_;
  } else {
    // Opposite keys cancel out. Up and right give (1, 1), scaled below to about (0.71, 0.71), so a
    // diagonal reaches no further than a straight direction.
    d = Vec2f(static_cast<float>(held_[kRight]) - static_cast<float>(held_[kLeft]),
              static_cast<float>(held_[kUp]) - static_cast<float>(held_[kDown]));
  }
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  return length > 0.0f ? Vec2f(d.x / length, d.y / length) : Vec2f();
}

Vec2f DirectControls::facingDirection() const {
  switch (player_->facing) {
    case CardinalVector::Up:
      return {0.0f, 1.0f};
    case CardinalVector::Left:
      return {-1.0f, 0.0f};
    case CardinalVector::Right:
      return {1.0f, 0.0f};
    default:
      return {0.0f, -1.0f};
  }
}

Vec2f DirectControls::toScene(Vec2f world) const {
  // Her position is in her parent's coordinates, so the parent does the conversion; without a
  // sprite or parent the point passes unchanged.
  std::shared_ptr<GameObject> parent = player_->sprite ? player_->sprite->getParent() : nullptr;
  return parent ? parent->convertToWorldCoordinates(world) : world;
}

GameTouch DirectControls::touchAt(Vec2f world) {
  GameTouch t;
  t.id = kTouchId;
  t.location = toScene(world);
  // finger_ still holds the last touch sent here, so callers store the new one only after this
  // returns. A first touch has all three locations equal.
  t.previousLocation = fingerDown_ ? finger_.location : t.location;
  t.startLocation = fingerDown_ ? finger_.startLocation : t.location;
  return t;
}

void DirectControls::release() {
  if (!fingerDown_) return;
  // Cleared before the call, so a nested release() finds nothing to lift.
  fingerDown_ = false;
  GameEngine::instance()->onTouchEnded(finger_);
}

void DirectControls::dash(Vec2f direction) {
  GameEngine* game = GameEngine::instance();
  release();
  GameState* state = player_->machine.getCurrentState();
  const bool free = state == player_->idleState || state == player_->runningState || state == player_->endRunState;
  // Returning here leaves dashWanted_ alone, so update() tries again next frame until the time
  // runs out.
  if (!free || !player_->canEnterDrawState() || !player_->inputEnabled) return;
  dashWanted_ = 0.0f;
  // The finger starts on her middle, where a player presses.
  const Rect& r = player_->touchRect;
  // Her touch rectangle is converted by the sprite itself, not by its parent as in toScene().
  const Vec2f onHer = player_->sprite->convertToWorldCoordinates(
      {r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f});
  GameTouch t;
  t.id = kTouchId;
  t.startLocation = t.previousLocation = t.location = onHer;
  game->onTouchBegan(t);
  // The touch did not start a drawing, so it is ended at once to keep begin and end paired. The
  // request is already spent.
  if (player_->machine.getCurrentState() != player_->drawState) {
    game->onTouchEnded(t);
    return;
  }
  // Point after point, as far as the power pays and the room goes: the
  // drawing ends itself there.
  const Vec2f from = player_->getPosition();
  // Points are measured from where she stood at the start: from (100, 50) going right, the third
  // is (148, 50). The cap of 200 points, 3200 units, guarantees an end if the drawing state never
  // leaves.
  for (int k = 1; k <= 200 && player_->machine.getCurrentState() == player_->drawState; ++k) {
    const Vec2f p(from.x + direction.x * kStrokeStep * static_cast<float>(k),
                  from.y + direction.y * kStrokeStep * static_cast<float>(k));
    t.previousLocation = t.location;
    t.location = toScene(p);
    game->onTouchMoved(t);
  }
  game->onTouchEnded(t);
}

void DirectControls::update(float dt) {
  if (!player_) return;
  GameEngine* game = GameEngine::instance();
  const Vec2f direction = heldDirection();
  if (direction.x != 0.0f || direction.y != 0.0f) lastDirection_ = direction;

  for (const int slot : itemPresses_)
    if (hud_) hud_->useSlot(slot);
  itemPresses_.clear();

  if (dashWanted_ > 0.0f) {
    // With no direction held, the dash goes the way she faces.
    const Vec2f way = direction.x != 0.0f || direction.y != 0.0f ? direction : facingDirection();
    dash(way);
    // Stays at zero if dash() took the request; otherwise this frame's time is used up.
    dashWanted_ = std::max(0.0f, dashWanted_ - dt);
  }

  const bool holding = direction.x != 0.0f || direction.y != 0.0f;
  if (!holding) {
    release();
    return;
  }
  if (!player_->inputEnabled) return;
  // Recomputed from her current position every frame, so the finger moves along with her and she
  // never reaches it.
  const Vec2f at(player_->getPosition().x + direction.x * kRunReach,
                 player_->getPosition().y + direction.y * kRunReach);
  const GameTouch t = touchAt(at);
  if (!fingerDown_) {
    GameState* state = player_->machine.getCurrentState();
    // Cooldown allows a new running touch, though dash() refuses it. In other states nothing is
    // sent, and a direction still held is tried again next frame.
    const bool free = state == player_->idleState || state == player_->runningState ||
                      state == player_->endRunState || state == player_->cooldownState;
    if (!free) return;
    fingerDown_ = true;
    // Stored before the engine is told, so a release() during that call ends this very touch.
    finger_ = t;
    game->onTouchBegan(t);
  } else {
    finger_ = t;
    game->onTouchMoved(t);
  }
}

}  // namespace vexlo::plugin_Morvalen
