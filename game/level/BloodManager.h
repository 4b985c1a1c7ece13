#pragma once
// Blood on the floor: a splatter when a zombie is hit, a pool when it dies.
// Each mark waits a moment, appears as a floor overlay of its room, stays
// for 30 seconds, fades in its last half second and goes; a flushed room's
// marks vanish at once.
#include <deque>
#include <memory>

#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
}

class Level;
class Room;

class BloodManager {
 public:
  struct Splatter {
    // 0 splatter, 1 pool.
    int kind = 0;
    // Seconds until the mark shows.
    float delay = 0.0f;
    Room* room = nullptr;
    // Empty until the mark shows.
    std::shared_ptr<vexlo::GameSprite> sprite;
    // Opacity units left; opaque while 255 or more.
    int life = 0;
    vexlo::Vec2f position;
    // Splatters only: the slash that caused it.
    vexlo::Vec2f direction;
  };

  explicit BloodManager(Level* level);
  virtual ~BloodManager();
  BloodManager(const BloodManager&) = delete;
  BloodManager& operator=(const BloodManager&) = delete;

  void addSplatter(Room* room, vexlo::Vec2f position, vexlo::Vec2f direction, float delay);
  void addPool(Room* room, vexlo::Vec2f position, float delay);
  void update(float dt);
  // Forgets the room's marks; their sprites go with the room's floor overlays.
  void flushSplatters(Room* room);

  std::deque<std::unique_ptr<Splatter>> splatters;
  float fadeRate = 510.0f;
  Level* level = nullptr;

 private:
  void show(Splatter& mark);
  bool onRoomFloor(const Splatter& mark, vexlo::Vec2f p) const;
  // Shorten or shrink a mark that would spill off its room's floor.
  void keepSplatterOnFloor(Splatter& mark, float scale);
  void keepPoolOnFloor(Splatter& mark, float scale);
};
