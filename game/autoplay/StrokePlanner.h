#pragma once
// The bot's slashes: which zombies a stroke winds through and how, where it
// lands (where the zombies about are slowest to bite), a single slash at the
// nearest zombie, a stroke through furniture, and the strokes that reach a
// zombie penned in where she cannot walk. It remembers the zombies its
// strokes do not hurt and leaves them alone for a while.
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/autoplay/BotTuning.h"
#include "game/objects/geometry/Vec2f.h"

class Level;
class Player;
class Room;
class Tile;
class Zombie;

namespace autoplay {

class BiteModel;
class Fingers;

class StrokePlanner {
 public:
  // Tiles her walk reaches, each with the tile it was reached from.
  using Reached = std::map<Key, Key>;

  StrokePlanner(Fingers& fingers, const BiteModel& bites);

  // One stroke that winds back and forth across the zombies near her, each
  // crossing a cut, as many as the sword's power pays for; it ends with a
  // step away from the one left nearest. False when none can be reached.
  bool windThrough(Level& level, Player& player);
  // A single slash through the nearest zombie of her room, when it ends
  // before the soonest bite and lands clear of the zombies.
  bool slashNearZombie(Level& level, Player& player);
  // A slash stroke from her, through `through` and `beyond` pixels further,
  // cut short where a slash cannot go. With `mustReach`, only a stroke that
  // gets as far as `through` is made; with a `target`, only one that lands
  // where the zombies about are slow to bite.
  bool stroke(Level& level, Player& player, vexlo::Vec2f through, float beyond, bool mustReach = false,
              const Zombie* target = nullptr);
  // Strokes at the `trapped` zombies from where she stands (true, also
  // while she waits there for the sword or the camera); false with `stand`
  // the nearest tile of `reached` to strike from, or none.
  bool strikePenned(Level& level, Player& player, const std::set<const Zombie*>& trapped,
                    const Reached& reached, Tile*& stand, std::uint64_t cameraMovedAt);

  // Every point of the segment is free for a dash within the room.
  static bool dashClear(Level& level, const Room* room, vexlo::Vec2f from, vexlo::Vec2f to);
  // Adds a last point that takes a dash where the soonest bite after it is
  // furthest off; returns how far off (seconds).
  float landSafely(Level& level, const Room* room, std::vector<vexlo::Vec2f>& points,
                   const std::set<const Zombie*>& crossed) const;

  // A stroke is aimed at the zombie; after a few that leave its life as it
  // was, it is left alone for a while.
  void aimAt(const Zombie* zombie);
  bool ignored(const Zombie* zombie) const;
  // Zombies go when their rooms are flushed: forgets the ones gone.
  void forgetGone(Level& level);

 private:
  struct PennedPlan;
  bool planPenned(Level& level, const Room* room, const Zombie* zombie, vexlo::Vec2f s, PennedPlan& plan) const;
  // A spot of `reached` to strike a penned zombie from, or none.
  Tile* pennedStand(Level& level, Player& player, const std::set<const Zombie*>& trapped,
                    const Reached& reached) const;
  // The points of a winding stroke from `cursor` across `next`, as many as
  // `budget` leaves; the crossings counted.
  void crossZombie(Level& level, const Room* room, const Zombie* next, vexlo::Vec2f z, int budget,
                   std::vector<vexlo::Vec2f>& points, vexlo::Vec2f& cursor, int& crossings) const;

  Fingers& fingers_;
  const BiteModel& bites_;
  // The life of each zombie when last stroked at, and the strokes in a row
  // that left it so; the ones left alone till a frame.
  std::map<const Zombie*, std::pair<double, int>> aimed_;
  std::map<const Zombie*, std::uint64_t> ignoredUntil_;
};

}  // namespace autoplay
