#include "game/building/rooms/Room_stair.h"

Room_stair::Room_stair(Direction dir) : direction(dir) {}
Room_stair::~Room_stair() = default;

void Room_stair::init() {
  // Its decorator, a Room_stairDecorator, is made by the level on the first load.
  Room::init();
}
