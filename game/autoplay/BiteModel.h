#pragma once
// How soon a zombie could bite her: where each zombie is going (its step of
// the last frame), and for a spot she might stand on, the seconds before the
// soonest bite there, from what each zombie is doing (walking up, winding a
// bite up, biting, pausing after a bite or a cut).
#include <map>
#include <set>
#include <utility>

#include "game/objects/geometry/Vec2f.h"

class Level;
class Zombie;

namespace autoplay {

class BiteModel {
 public:
  // Seconds before a zombie could bite her were she to stand at `spot` from
  // `after` seconds from now on, counted from then (a very large number for
  // one that never can: dead, in another room); a zombie `cut` meanwhile pauses first.
  static float secondsToBite(Level& level, const Zombie* zombie, vexlo::Vec2f spot, float after, bool cut);
  // The bite a zombie has begun meets her body were she to stand at `spot`.
  static bool biteReaches(const Zombie* zombie, vexlo::Vec2f spot);

  // Once a frame: where each live zombie is, and how far it moved since the last.
  void track(Level& level);
  // Where a zombie will be `frames` from now, going as it goes.
  vexlo::Vec2f predict(const Zombie* zombie, float frames) const;
  // The soonest bite of the level's zombies were she to stand at `spot`.
  float soonestBite(Level& level, vexlo::Vec2f spot) const;
  // The same where a dash `frames` from now ends; the ones it `crossed` pause first.
  float biteAfterLanding(Level& level, vexlo::Vec2f spot, float frames,
                         const std::set<const Zombie*>& crossed) const;

 private:
  // Where each zombie was a frame ago, and how far it moved since.
  std::map<const Zombie*, std::pair<vexlo::Vec2f, vexlo::Vec2f>> track_;
};

}  // namespace autoplay
