/*
 * Queues blood marks and carries each through waiting, showing and fading. The add methods only
 * store a mark; update runs its delay down, has show build the sprite and hand it to the level as
 * a floor overlay, then spends its life and takes finished marks off the front of the queue. The
 * level holds the sprite too, so a mark that ends here must also be removed there.
 */
#include "game/level/BloodManager.h"
#include "engine/base/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/objects/GameSprite.h"

namespace {

// Marks are shrunk to stay on their room's floor, down to this scale.
constexpr float kSmallestScale = 0.5f;

}  // namespace

BloodManager::BloodManager(Level* l) : level(l) {}
BloodManager::~BloodManager() = default;

void BloodManager::addSplatter(Room* room, vexlo::Vec2f position, vexlo::Vec2f direction, float delay) {
  auto mark = std::make_unique<Splatter>();
  mark->kind = 0;
  mark->delay = delay;
  mark->room = room;
  // 510 * 30 = 15300 units, spent at fadeRate a second once the sprite exists; the delay costs no
  // life.
  mark->life = static_cast<int>(fadeRate * 30.0f);
  mark->position = position;
  mark->direction = direction;
  splatters.push_back(std::move(mark));
}

void BloodManager::addPool(Room* room, vexlo::Vec2f position, float delay) {
  auto mark = std::make_unique<Splatter>();
  mark->kind = 1;
  mark->delay = delay;
  mark->room = room;
  mark->life = static_cast<int>(fadeRate * 30.0f);
  mark->position = position;
  splatters.push_back(std::move(mark));
}

void BloodManager::update(float dt) {
  for (auto& mark : splatters) {
    if (mark->delay > 0.0f) {
      mark->delay -= dt;
    } else if (mark->sprite) {
      mark->life = static_cast<int>(static_cast<float>(mark->life) - dt * fadeRate);
      // Above 254 the opacity is left alone, so only the last 255 units fade; a negative life is
      // no valid opacity and is skipped.
      if (mark->life >= 0 && mark->life <= 254) mark->sprite->setOpacity(mark->life);
    } else {
      show(*mark);
    }
  }
  // Strictly in queue order: a younger mark that ran out waits behind an older one.
  while (!splatters.empty() && splatters.front()->life <= 0) {
    // A mark still waiting has its full life, so it is not taken out here and holds back those
    // behind it.
    if (level && splatters.front()->sprite) level->removeFloorOverlay(splatters.front()->sprite);
    splatters.pop_front();
  }
}

void BloodManager::show(Splatter& mark) {
  mark.sprite = vexlo::GameSprite::create();
  vexlo::GameSprite& s = *mark.sprite;
  if (mark.kind == 0) {
    s.setAnimation(level->randomNumber() % 2 == 1 ? "Blood/splatter2_" : "Blood/splatter1_", false, 0.1f, {0, 0});
    s.setSpriteOffset(vexlo::GameSprite::CENTER_LEFT);
    const float scaleX = 2.0f + static_cast<float>(level->randomNumber() % 10) * 0.1f;
    s.setSpriteScaleX(scaleX);
    s.setSpriteScaleY(1.0f + static_cast<float>(level->randomNumber() % 10) * 0.05f);
    // The angle is negated and turned into degrees: a direction of (0, 1) gives -90.
    s.setRotation(
        static_cast<float>(-engine::pmath::atan2(mark.direction.y, mark.direction.x) * 180.0 / std::numbers::pi));
    const float along = static_cast<float>(level->randomNumber() % 5 + 5);
    s.setPosition(mark.position + mark.direction.getNormalized() * along);
    // Comes after the position and scale are set, because it measures from where the sprite now
    // stands.
    keepSplatterOnFloor(mark, scaleX);
  } else {
    s.setAnimation("Blood/pool1_", false, 0.2f, {0, 0});
    if (level->randomNumber() % 2 == 0) s.setFlipX(true);
    if (level->randomNumber() % 2 == 0) s.setFlipY(true);
    s.setSpriteOffset(vexlo::GameSprite::CENTER);
    const float scale = 1.5f + static_cast<float>(level->randomNumber() % 10) * 0.025f;
    s.setSpriteScaleX(scale);
    s.setSpriteScaleY(scale * 0.75f);
    s.setPosition(mark.position);
    keepPoolOnFloor(mark, scale);
  }
  if (level) level->addFloorOverlay(mark.sprite, mark.room);
}

// A point with no tile, or on a neighbouring room's tile, counts as off the floor.
bool BloodManager::onRoomFloor(const Splatter& mark, vexlo::Vec2f p) const {
  const Tile* tile = level ? level->getTileAt(p) : nullptr;
  return tile && tile->room == mark.room;
}

// A splatter flies up to about 55 pixels along the slash: by a wall it would
// be drawn over the dark beyond the room, so it is shortened to end on the
// room's floor.
void BloodManager::keepSplatterOnFloor(Splatter& mark, float scale) {
  vexlo::GameSprite& s = *mark.sprite;
  // With no room, or a hit point already off its floor, no scale could make the mark fit, so it
  // stays as placed.
  if (!mark.room || !onRoomFloor(mark, mark.position)) return;
  const vexlo::Vec2f dir = mark.direction.getNormalized();
  vexlo::Vec2f start = s.getPosition();
  // The random 5 to 9 pixels along the slash may have crossed a wall; the hit point itself was
  // just checked.
  if (!onRoomFloor(mark, start)) {
    start = mark.position;
    s.setPosition(start);
  }
  // Only the far tip is tested: a width of 20 at scale 2.5 reaches 50 pixels from start, and each
  // failed test takes 0.1 off the scale.
  const float length = s.getUntrasformedSize().width;
  while (scale > kSmallestScale && !onRoomFloor(mark, start + dir * (length * scale))) scale -= 0.1f;
  s.setSpriteScaleX(std::max(scale, kSmallestScale));
}

// The same for a pool, which spreads round its centre.
void BloodManager::keepPoolOnFloor(Splatter& mark, float scale) {
  vexlo::GameSprite& s = *mark.sprite;
  if (!mark.room || !onRoomFloor(mark, mark.position)) return;
  const vexlo::Size size = s.getUntrasformedSize();
  // Tests the four ends of the pool's axes, with the same 0.75 flattening as its vertical scale: a
  // 40 by 40 picture at 1.6 reaches 32 sideways and 24 up and down.
  auto fits = [&](float k) {
    const float rx = size.width / 2 * k;
    const float ry = size.height / 2 * k * 0.75f;
    for (const vexlo::Vec2f d :
         {vexlo::Vec2f(rx, 0), vexlo::Vec2f(-rx, 0), vexlo::Vec2f(0, ry), vexlo::Vec2f(0, -ry)})
      if (!onRoomFloor(mark, mark.position + d)) return false;
    return true;
  };
  while (scale > kSmallestScale && !fits(scale)) scale -= 0.05f;
  // The last step may land just under the limit.
  scale = std::max(scale, kSmallestScale);
  s.setSpriteScaleX(scale);
  s.setSpriteScaleY(scale * 0.75f);
}

// Marks still waiting are dropped too, so none appears later. Sprites are not detached here;
// Level::removeAllFloorOverlays does that right after calling this.
void BloodManager::flushSplatters(Room* room) {
  std::erase_if(splatters, [room](const std::unique_ptr<Splatter>& m) { return m->room == room; });
}
