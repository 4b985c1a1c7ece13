#include "game/autoplay/StrokePlanner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "game/actors/player/Player.h"
#include "game/actors/zombies/Zombie.h"
#include "game/autoplay/BiteModel.h"
#include "game/autoplay/Fingers.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/TileStairs.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;

namespace autoplay {

namespace {

// A zombie's body as a slash meets it, taken a little smaller so that a
// crossing found here is one there.
struct Body {
  static constexpr float kInset = 1.5f;
  float x0, y0, x1, y1;
  explicit Body(Vec2f feet)
      : x0(feet.x + (ZombieBody::origin.x + kInset)),
        y0(feet.y + (ZombieBody::origin.y + kInset)),
        x1(feet.x + (ZombieBody::origin.x + ZombieBody::size.x - kInset)),
        y1(feet.y + (ZombieBody::origin.y + ZombieBody::size.y - kInset)) {}
  Vec2f centre() const { return Vec2f((x0 + x1) / 2.0f, (y0 + y1) / 2.0f); }
  // The segment from a to b runs through it (for 2 pixels at least).
  bool crossedBy(Vec2f a, Vec2f b) const {
    const Vec2f d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
      if (std::fabs(p[i]) < 1e-6f) {
        if (q[i] < 0.0f) return false;
        continue;
      }
      const float t = q[i] / p[i];
      if (p[i] < 0.0f)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    return (t1 - t0) * length(d) >= 2.0f;
  }
};

// A point a dash may pass within the room.
bool freeForDash(Level& level, const Room* room, Vec2f world) {
  const Tile* tile = level.getTileAt(world);
  return tile && tile->room == room && level.isPositionValidForAttack(world) && !level.getPositionHazard(world);
}

// Where her finger goes down to draw: the middle of her touch area.
Vec2f strokeStart(Player& player) {
  return player.sprite->convertToWorldCoordinates(kTouchMiddle);
}

}  // namespace

// A penned zombie's stroke: from a spot S she stands on, over to a point B
// past the body, a short step aside to T, back across to S, aside to U,
// across to B again..., ending where she started.
struct StrokePlanner::PennedPlan {
  const Zombie* zombie = nullptr;
  Vec2f s, b, t, u;
  int cuts = 0;
};

StrokePlanner::StrokePlanner(Fingers& fingers, const BiteModel& bites) : fingers_(fingers), bites_(bites) {}

void StrokePlanner::aimAt(const Zombie* zombie) {
  // Strokes at one zombie that leave its life as it was: out of reach from
  // here (behind furniture, in a corner); left alone for a while.
  auto& [life, misses] = aimed_[zombie];
  misses = life == zombie->life ? misses + 1 : 0;
  life = zombie->life;
  if (misses >= kFutileStrokes) {
    ignoredUntil_[zombie] = fingers_.frame() + kIgnoreFrames;
    misses = 0;
  }
}

bool StrokePlanner::ignored(const Zombie* zombie) const {
  const auto it = ignoredUntil_.find(zombie);
  return it != ignoredUntil_.end() && it->second > fingers_.frame();
}

void StrokePlanner::forgetGone(Level& level) {
  std::set<const Zombie*> alive(level.zombies.begin(), level.zombies.end());
  std::erase_if(aimed_, [&](const auto& entry) { return !alive.count(entry.first); });
  std::erase_if(ignoredUntil_, [&](const auto& entry) { return !alive.count(entry.first); });
}

bool StrokePlanner::dashClear(Level& level, const Room* room, Vec2f from, Vec2f to) {
  const Vec2f d = to - from;
  const int steps = std::max(1, static_cast<int>(length(d) / 3.0f));
  for (int i = 1; i <= steps; ++i) {
    const Vec2f p = from + d * (static_cast<float>(i) / static_cast<float>(steps));
    const Tile* tile = level.getTileAt(p);
    if (!tile || tile->room != room || !level.isPositionValidForAttack(p) || level.getPositionHazard(p))
      return false;
  }
  return true;
}

float StrokePlanner::landSafely(Level& level, const Room* room, std::vector<Vec2f>& points,
                                const std::set<const Zombie*>& crossed) const {
  // She stands where she lands through the sword's cooldown: there, the
  // soonest bite of the zombies about should be furthest off (a zombie cut
  // on the way pauses first). A last point takes her there.
  if (points.empty()) return 0.0f;
  const Vec2f end = points.back();
  const float landing = static_cast<float>(2 * points.size() + 3);
  // A crossing may miss (a zombie stops short of where it was going): the
  // spot is judged half as if every crossing hit, half as if none did.
  auto biteAfter = [&](Vec2f spot) {
    return 0.5f * (bites_.biteAfterLanding(level, spot, landing, crossed) +
                   bites_.biteAfterLanding(level, spot, landing, {}));
  };
  float safest = biteAfter(end);
  Vec2f out = end;
  for (const float run : {kLandAway, kLandAway * 0.6f, kLandAway * 1.4f}) {
    if (safest >= kSafeLanding) break;
    for (int i = 0; i < 16; ++i) {
      const float angle = static_cast<float>(i) * 0.3926991f;
      const Vec2f spot = end + Vec2f(engine::pmath::cos(angle), engine::pmath::sin(angle)) * run;
      if (!dashClear(level, room, end, spot)) continue;
      const float t = biteAfter(spot);
      if (t > safest + 0.01f) {
        safest = t;
        out = spot;
      }
    }
  }
  if (length(out - end) > 0.5f) points.push_back(out);
  return safest;
}

void StrokePlanner::crossZombie(Level& level, const Room* room, const Zombie* next, Vec2f z, int budget,
                                std::vector<Vec2f>& points, Vec2f& cursor, int& crossings) const {
  auto clear = [&](Vec2f from, Vec2f to) {
    const Vec2f d = to - from;
    const int steps = std::max(1, static_cast<int>(length(d) / 3.0f));
    for (int i = 1; i <= steps; ++i)
      if (!freeForDash(level, room, from + d * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
  };
  // In on the near side, low across the body, up, back across high, down...
  // (lower or higher where a wall or furniture is that close).
  float side = 0.0f, low = 0.0f, high = 0.0f;
  Vec2f in;
  for (const auto& [l, h] : kCrossHeights) {
    for (const float s : {cursor.x <= z.x ? -1.0f : 1.0f, cursor.x <= z.x ? 1.0f : -1.0f}) {
      const Vec2f p = z + Vec2f(s * kCrossHalf, l);
      if (clear(cursor, p) && clear(p, z + Vec2f(-s * kCrossHalf, l))) {
        side = s;
        low = l;
        high = h;
        in = p;
        break;
      }
    }
    if (side != 0.0f) break;
  }
  if (side == 0.0f) return;
  points.push_back(in);
  cursor = in;
  // One cut more than its life needs: it may step out of a crossing.
  const int cuts = static_cast<int>(std::ceil(next->life / kCutDamage)) + 1;
  float height = low;
  for (int cut = 0; cut < cuts && static_cast<int>(points.size()) < budget - 1; ++cut) {
    const Vec2f across = z + Vec2f(-side * kCrossHalf, height);
    if (!clear(cursor, across)) break;
    points.push_back(across);
    cursor = across;
    ++crossings;
    side = -side;
    if (cut + 1 == cuts || static_cast<int>(points.size()) >= budget - 2) break;
    height = height == low ? high : low;
    const Vec2f turn = z + Vec2f(side * kCrossHalf, height);
    if (!clear(cursor, turn)) break;
    points.push_back(turn);
    cursor = turn;
  }
}

bool StrokePlanner::windThrough(Level& level, Player& player) {
  if (player.isCoolingDown() || !player.canEnterDrawState() || !player.currentTile) return false;
  const Tile* here = player.currentTile;
  const Vec2f at = player.getPosition();
  auto live = [&](const Zombie* zombie) {
    if (!zombie->active || zombie->isDead()) return false;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    return tile && tile->room == here->room;
  };
  // She stands still while the finger draws: the stroke must be over before
  // the soonest bite (and is shortened for it).
  const int budget =
      std::min(kStrokePoints, static_cast<int>(bites_.soonestBite(level, at) * kFrameRate) - kDrawSpare);
  if (budget < kShortestStroke) return false;
  std::vector<Vec2f> points;
  std::set<const Zombie*> done, crossed;
  Vec2f cursor = at;
  int crossings = 0;
  // The dash reaches a point about two frames a point after the drawing starts.
  auto when = [&]() { return static_cast<float>(budget + points.size() + 2); };
  while (static_cast<int>(points.size()) + 3 <= budget) {
    const Zombie* next = nullptr;
    float best = points.empty() ? kSlashReach : kChainReach;
    for (const Zombie* zombie : level.zombies) {
      if (done.count(zombie) || !live(zombie) || ignored(zombie)) continue;
      const float d = length(bites_.predict(zombie, when()) - cursor);
      if (d < best) {
        best = d;
        next = zombie;
      }
    }
    if (!next) break;
    done.insert(next);
    if (points.empty()) aimAt(next);
    const int before = crossings;
    crossZombie(level, here->room, next, bites_.predict(next, when()), budget, points, cursor, crossings);
    if (crossings > before) crossed.insert(next);
  }
  if (crossings == 0) return false;
  const float safest = landSafely(level, here->room, points, crossed);
  const Vec2f start = strokeStart(player);
  if (!kSafeArea.contains(start)) return false;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "winding through " + std::to_string(done.size()) + " zombies, " +
                                         std::to_string(crossings) + " cuts in " +
                                         std::to_string(points.size()) + " points, budget " +
                                         std::to_string(budget) + ", " + std::to_string(safest) +
                                         " s safe where she lands at (" + std::to_string(points.back().x) +
                                         ", " + std::to_string(points.back().y) + ")");
  fingers_.stroke(level, start, points);
  return true;
}

bool StrokePlanner::slashNearZombie(Level& level, Player& player) {
  if (player.isCoolingDown() || !player.canEnterDrawState()) return false;
  const Vec2f at = player.getPosition();
  const Tile* here = player.currentTile;
  Zombie* nearest = nullptr;
  float best = kSlashReach;
  for (Zombie* zombie : level.zombies) {
    if (!zombie->active || zombie->isDead() || ignored(zombie)) continue;
    const Tile* tile = level.getTileAt(zombie->getPosition());
    const float d = length(zombie->getPosition() - at);
    if (!tile || !here || tile->room != here->room) {
      if (d < 60.0f && engine::logTrace())
        engine::logTraceLine("autoplay", "zombie " + std::to_string(d) + " px away in another room");
      continue;
    }
    if (d < best) {
      best = d;
      nearest = zombie;
    }
  }
  if (!nearest) return false;
  // The finger draws a point every 16 pixels, one a frame, while she stands.
  const int drawn = static_cast<int>((best + 35.0f) / kStrokeStep) + 1;
  if (bites_.soonestBite(level, at) * kFrameRate < static_cast<float>(drawn + kDrawSpare)) return false;
  aimAt(nearest);
  // Through the body, else through the feet or the head when a wall is that close.
  bool slashed = false;
  for (const float up : {12.0f, 0.0f, 24.0f})
    if ((slashed = stroke(level, player, nearest->getPosition() + Vec2f(0.0f, up), 35.0f, true, nearest)))
      break;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", std::string(slashed ? "slashing" : "cannot slash") + " a zombie " +
                                         std::to_string(best) + " px away");
  return slashed;
}

bool StrokePlanner::stroke(Level& level, Player& player, Vec2f through, float beyond, bool mustReach,
                           const Zombie* target) {
  const Vec2f at = player.getPosition();
  const Tile* here = player.currentTile;
  if (!here) return false;
  // From the middle of her touch area, through the point and a little beyond.
  const Vec2f start = strokeStart(player);
  Vec2f dir = through - at;
  const float distance = length(dir);
  if (distance < 1.0f) return false;
  dir = dir * (1.0f / distance);
  const float reach = distance + beyond;
  // The first point may lie closer than the game's 15-pixel spacing: as far
  // as the way is free, up to one step.
  std::vector<Vec2f> points;
  float first = 0.0f;
  for (float s = 2.0f; s <= kStrokeStep && freeForDash(level, here->room, at + dir * s); s += 2.0f) first = s;
  if (first < 4.0f) return false;
  points.push_back(at + dir * first);
  for (float s = first + kStrokeStep; s <= reach; s += kStrokeStep) {
    const Vec2f world = at + dir * s;
    if (!freeForDash(level, here->room, world)) break;
    points.push_back(world);
  }
  if (points.empty()) return false;
  // Stopped short by a wall or furniture: the blade would not get there.
  if (mustReach && length(points.back() - at) + kStrokeStep < distance) return false;
  if (!kSafeArea.contains(start)) return false;
  // A single cut does not stop a zombie for long: only where she lands clear of the zombies.
  if (target && landSafely(level, here->room, points, {target}) < kSafeSlashLanding) return false;
  fingers_.stroke(level, start, points);
  return true;
}

bool StrokePlanner::planPenned(Level& level, const Room* room, const Zombie* zombie, Vec2f s,
                               PennedPlan& plan) const {
  auto apart = [](Vec2f a, Vec2f b) { return length(b - a) >= kStrokeStep; };
  const Body body(zombie->getPosition());
  // Out of its reach: a zombie in reach bites at the air all the same, and she runs from that.
  if (!freeForDash(level, room, s) ||
      length(zombie->getPosition() - s) < std::max(kBiteClose, zombie->attackRange) + 3.0f)
    return false;
  std::vector<Vec2f> points;
  const Vec2f c = body.centre();
  for (float dy = -kPenReach; dy <= kPenReach; dy += kPenGrid)
    for (float dx = -kPenReach; dx <= kPenReach; dx += kPenGrid) {
      const Vec2f p = c + Vec2f(dx, dy);
      if (dx * dx + dy * dy <= kPenReach * kPenReach && freeForDash(level, room, p)) points.push_back(p);
    }
  for (const Vec2f& b : points) {
    if (!apart(s, b) || !body.crossedBy(s, b)) continue;
    const Vec2f* t = nullptr;
    for (const Vec2f& p : points)
      if (apart(b, p) && apart(p, s) && !body.crossedBy(b, p) && body.crossedBy(p, s)) {
        t = &p;
        break;
      }
    if (!t) continue;
    const Vec2f* u = nullptr;
    for (const Vec2f& p : points)
      if (apart(s, p) && apart(p, b) && !body.crossedBy(s, p) && body.crossedBy(p, b)) {
        u = &p;
        break;
      }
    if (!u) continue;
    plan = {zombie, s, b, *t, *u, static_cast<int>(std::ceil(zombie->life / kCutDamage))};
    return true;
  }
  return false;
}

Tile* StrokePlanner::pennedStand(Level& level, Player& player, const std::set<const Zombie*>& trapped,
                                 const Reached& reached) const {
  Room* room = player.currentTile->room;
  const Vec2f at = player.getPosition();
  Tile* stand = nullptr;
  float nearest = 1e9f;
  for (const auto& [key, parent] : reached) {
    (void)parent;
    Tile* tile = level.getTile(key);
    if (!tile || tile->room != room || dynamic_cast<TileStairs*>(tile)) continue;
    const Vec2f s = tile->getTileGroundPos();
    const float walkTo = length(s - at);
    if (walkTo >= nearest || !level.isPositionValid(s)) continue;
    for (const Zombie* zombie : level.zombies) {
      if (!trapped.count(zombie) || length(Body(zombie->getPosition()).centre() - s) > kPenStand) continue;
      PennedPlan p;
      if (planPenned(level, room, zombie, s, p)) {
        nearest = walkTo;
        stand = tile;
        break;
      }
    }
  }
  return stand;
}

bool StrokePlanner::strikePenned(Level& level, Player& player, const std::set<const Zombie*>& trapped,
                                 const Reached& reached, Tile*& stand, std::uint64_t cameraMovedAt) {
  // A zombie penned in where she cannot walk (in a corner behind goo and
  // wires, behind furniture) is still cut by a stroke whose points skip over
  // what is between: a dash only stops on a hazard it lands on, and the blade
  // cuts all along the way from one point to the next.
  const Tile* here = player.currentTile;
  const Vec2f at = player.getPosition();
  // From where she stands, else from the nearest tile she walks to.
  PennedPlan plan;
  bool found = false;
  for (const Zombie* zombie : level.zombies)
    if (trapped.count(zombie) && (found = planPenned(level, here->room, zombie, at, plan))) break;
  if (!found) {
    if (Tile* spot = pennedStand(level, player, trapped, reached)) stand = spot;
    if (stand == here) {
      // On the spot's tile but off its middle: step there.
      if (fingers_.sinceTap() > 20) fingers_.runTo(level, player, here->getTileGroundPos());
      return true;
    }
    return false;
  }
  // The sword recharging, or the camera still moving (the stroke's points
  // would land off where they were aimed, in the goo): wait on the spot.
  if (player.isCoolingDown() || !player.canEnterDrawState() || fingers_.frame() - cameraMovedAt < 2) return true;
  const Vec2f start = strokeStart(player);
  if (!kSafeArea.contains(start)) return false;
  // Each crossing a cut; one more than its life needs, as far as the power goes.
  std::vector<Vec2f> points;
  int crossings = 0;
  for (int i = 0; static_cast<int>(points.size()) < kStrokePoints; ++i) {
    const Vec2f& next = i % 4 == 0 ? plan.b : i % 4 == 1 ? plan.t : i % 4 == 2 ? plan.s : plan.u;
    points.push_back(next);
    if (i % 2 == 0) ++crossings;
    if (crossings > plan.cuts && i % 4 == 2) break;
  }
  // End where she started, on ground she walks.
  while (!points.empty() && length(points.back() - plan.s) > 0.5f) points.pop_back();
  if (points.empty()) return false;
  if (engine::logTrace())
    engine::logTraceLine(
        "autoplay", "striking a zombie penned in at (" + std::to_string(plan.zombie->getPosition().x) + ", " +
                        std::to_string(plan.zombie->getPosition().y) + ") from (" + std::to_string(at.x) +
                        ", " + std::to_string(at.y) + "), " + std::to_string(points.size()) + " points");
  aimAt(plan.zombie);
  fingers_.stroke(level, start, points);
  return true;
}

}  // namespace autoplay
