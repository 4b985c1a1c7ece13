#include "game/autoplay/Fingers.h"

#include "engine/scene/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/actors/player/Player.h"
#include "game/autoplay/BotTuning.h"
#include "game/level/Level.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/objects/GameSprite.h"
#include "game/objects/drawing/InteractionBalloon.h"

using vexlo::Vec2f;

namespace autoplay {

Fingers::Fingers(Send send) : send_(std::move(send)) {}

void Fingers::nextFrame() {
  ++frame_;
  while (!pending_.empty() && pending_.front().first <= frame_) {
    send_(pending_.front().second);
    pending_.pop_front();
  }
}

void Fingers::touch(engine::InputEvent::Kind kind, Vec2f scene) {
  engine::InputEvent event;
  event.kind = kind;
  event.id = 0;
  event.location = {scene.x, scene.y};
  send_(event);
}

void Fingers::stroke(const Level& level, Vec2f start, const std::vector<Vec2f>& points) {
  touch(engine::InputEvent::Kind::TouchDown, start);
  std::uint64_t frame = 0;
  for (const Vec2f& p : points) {
    engine::InputEvent move;
    move.kind = engine::InputEvent::Kind::TouchMove;
    const Vec2f scene = level.objectsLayer->convertToWorldCoordinates(p);
    move.location = {scene.x, scene.y};
    pending_.push_back({frame_ + ++frame, move});
  }
  engine::InputEvent up = pending_.back().second;
  up.kind = engine::InputEvent::Kind::TouchUp;
  pending_.push_back({frame_ + frame + 1, up});
  busyUntil_ = frame_ + frame + 2;
  lastTap_ = frame_;
}

void Fingers::tap(Vec2f scene) {
  // Down and up before the same frame: a tap, as a quick finger makes.
  touch(engine::InputEvent::Kind::TouchDown, scene);
  touch(engine::InputEvent::Kind::TouchUp, scene);
  lastTap_ = frame_;
}

void Fingers::tapWidget(const engine::Widget* widget) {
  if (!widget) return;
  const engine::Size size = widget->contentSize();
  const engine::Vec2 centre = widget->toWorldSpace({size.width / 2.0f, size.height / 2.0f});
  tap(Vec2f(centre.x, centre.y));
}

void Fingers::pressBack() {
  engine::InputEvent back;
  back.kind = engine::InputEvent::Kind::KeyDown;
  back.code = engine::kKeyBack;
  send_(back);
  back.kind = engine::InputEvent::Kind::KeyUp;
  send_(back);
}

bool Fingers::safeForTouch(Player& player, Vec2f scene) {
  // Clear of the HUD at the top, the item buttons and the tutorial at the
  // bottom, and of her own touch area (which starts a slash drawing).
  if (!kSafeArea.contains(scene)) return false;
  const Vec2f own = player.sprite->convertToObjectCoordinates(scene);
  constexpr float kLeft = PlayerTuning::touchRectX - kTouchMargin;
  constexpr float kRight = PlayerTuning::touchRectX + PlayerTuning::touchRectWidth + kTouchMargin;
  constexpr float kBottom = PlayerTuning::touchRectY - kTouchMargin;
  constexpr float kTop = PlayerTuning::touchRectY + PlayerTuning::touchRectHeight + kTouchMargin;
  if (own.x > kLeft && own.x < kRight && own.y > kBottom && own.y < kTop) return false;
  // Nor on the balloon over the furniture beside her: its button takes the
  // finger, and a run that starts there goes nowhere (it bobs a little).
  const InteractionTarget* target = player.interactionTarget;
  if (target && target->balloon) {
    const engine::Widget* button = target->balloon->getButton();
    if (button && button->isTouchEnabled() && button->isShownOnScreen())
      for (const Vec2f& d :
           {Vec2f(), Vec2f(8.0f, 0.0f), Vec2f(-8.0f, 0.0f), Vec2f(0.0f, 8.0f), Vec2f(0.0f, -8.0f)})
        if (button->hitTest({scene.x + d.x, scene.y + d.y})) return false;
  }
  return true;
}

void Fingers::runTo(Level& level, Player& player, Vec2f world) {
  const Vec2f scene = level.objectsLayer->convertToWorldCoordinates(world);
  if (safeForTouch(player, scene)) {
    tap(scene);
    return;
  }
  // Put the finger down somewhere safe, slide it to the point and lift it
  // there: she runs to where the finger is.
  const Vec2f at = level.objectsLayer->convertToWorldCoordinates(player.getPosition());
  for (const Vec2f& offset : {Vec2f(0.0f, 70.0f), Vec2f(70.0f, 0.0f), Vec2f(-70.0f, 0.0f),
                              Vec2f(0.0f, -70.0f), Vec2f(60.0f, 60.0f), Vec2f(-60.0f, 60.0f)}) {
    const Vec2f away = at + offset;
    if (!safeForTouch(player, away)) continue;
    touch(engine::InputEvent::Kind::TouchDown, away);
    touch(engine::InputEvent::Kind::TouchMove, scene);
    touch(engine::InputEvent::Kind::TouchUp, scene);
    lastTap_ = frame_;
    return;
  }
}

}  // namespace autoplay
