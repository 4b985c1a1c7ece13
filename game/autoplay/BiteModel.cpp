#include "game/autoplay/BiteModel.h"

#include <algorithm>
#include <cmath>

#include "game/actors/player/PlayerTuning.h"
#include "game/actors/zombies/Zombie.h"
#include "game/actors/zombies/ZombieKinds.h"
#include "game/autoplay/BotTuning.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"

using vexlo::Vec2f;

namespace autoplay {

namespace {

Vec2f facingStep(int facing) {
  switch (facing) {
    case 0:
      return Vec2f(0.0f, 1.0f);
    case 1:
      return Vec2f(0.0f, -1.0f);
    case 2:
      return Vec2f(-1.0f, 0.0f);
    case 3:
      return Vec2f(1.0f, 0.0f);
    default:
      return Vec2f();
  }
}

}  // namespace

bool BiteModel::biteReaches(const Zombie* zombie, Vec2f spot) {
  // A biting zombie lunges at where she stood when the bite began until it
  // is a little way from it, then bites a small box in front of it; she is
  // hit when the box meets her body. A few pixels to spare: she may not
  // stand exactly where she is meant to.
  constexpr float kSpare = 4.0f;
  Vec2f at = zombie->getPosition();
  const Vec2f aim = zombie->destination - at;
  const float far = length(aim);
  const float lunge =
      ZombieBody::lungeSpeed * zombie->speed * std::max(0.0f, zombie->attackTimer - zombie->biteEnd);
  if (far > ZombieBody::lungeStop) at = at + aim * (std::min(lunge, far - ZombieBody::lungeStop) / far);
  const Vec2f box = at + ZombieBody::biteCentre + facingStep(zombie->facing) * zombie->biteReach;
  const Vec2f half = zombie->biteSize * 0.5f;
  constexpr float kHalfWidth = PlayerTuning::bodySize.x * 0.5f;
  constexpr float kBottom = PlayerTuning::bodyOrigin.y;
  constexpr float kTop = PlayerTuning::bodyOrigin.y + PlayerTuning::bodySize.y;
  return std::abs(box.x - spot.x) < half.x + kHalfWidth + kSpare && box.y + half.y > spot.y + kBottom - kSpare &&
         box.y - half.y < spot.y + kTop + kSpare;
}

float BiteModel::secondsToBite(Level& level, const Zombie* zombie, Vec2f spot, float after, bool cut) {
  // How soon, counted from `after` seconds from now, a zombie could bite her
  // were she to stand at `spot` from then on: what is left of its bite, or
  // of its pause, then the walk into reach and the wind-up of a bite. A
  // zombie `cut` meanwhile pauses first.
  constexpr float kNever = 1e6f;
  if (!zombie->active || zombie->isDead()) return kNever;
  const Tile* mine = level.getTileAt(zombie->getPosition());
  const Tile* hers = level.getTileAt(spot);
  if (!mine || !hers || mine->room != hers->room) return kNever;
  const float speed = std::max(1.0f, zombie->speed);
  const float windUp = std::max(0.0f, zombie->attackDuration - zombie->biteStart);
  const float distance = length(zombie->getPosition() - spot);
  // The walk into reach once it may move, `walking` seconds before `after`.
  auto walk = [&](float walking) {
    const float left = std::max(0.0f, distance - speed * std::max(0.0f, walking));
    return std::max(0.0f, left - zombie->attackRange) / speed;
  };
  if (cut) return zombie->cooldownFactor + walk(0.0f) + windUp;
  if (zombie->isBiting()) {
    // It lunges at where she stood when the bite began, and reaches a
    // little around it.
    const bool aimed = biteReaches(zombie, spot);
    if (aimed && zombie->attackTimer - zombie->biteEnd > after)
      return std::max(0.0f, zombie->attackTimer - zombie->biteStart - after);
    // A bite that misses: the pause after it (at least its shortest), then another.
    return std::max(0.0f, zombie->attackTimer + zombie->cooldownFactor - after) + walk(0.0f) + windUp;
  }
  if (zombie->isRecoveringFromBite()) {
    const float pause = std::max(0.0f, zombie->cooldownTimer);
    return std::max(0.0f, pause - after) + walk(after - pause) + windUp;
  }
  return walk(after) + windUp;
}

void BiteModel::track(Level& level) {
  std::map<const Zombie*, std::pair<Vec2f, Vec2f>> now;
  for (const Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead()) continue;
    const Vec2f at = zombie->getPosition();
    const auto it = track_.find(zombie);
    Vec2f step = it == track_.end() ? Vec2f() : at - it->second.first;
    // A zombie put back by a blow or a room's reload does not run that fast.
    if (length(step) > kZombieStepMax) step = Vec2f();
    now[zombie] = {at, step};
  }
  track_ = std::move(now);
}

Vec2f BiteModel::predict(const Zombie* zombie, float frames) const {
  const auto it = track_.find(zombie);
  if (it == track_.end()) return zombie->getPosition();
  return zombie->getPosition() + it->second.second * frames;
}

float BiteModel::soonestBite(Level& level, Vec2f spot) const {
  return biteAfterLanding(level, spot, 0.0f, {});
}

float BiteModel::biteAfterLanding(Level& level, Vec2f spot, float frames,
                                  const std::set<const Zombie*>& crossed) const {
  float soonest = 1e6f;
  for (const Zombie* zombie : level.zombies)
    soonest =
        std::min(soonest, secondsToBite(level, zombie, spot, frames / kFrameRate, crossed.count(zombie) > 0));
  return soonest;
}

}  // namespace autoplay
