/*
 * Stores the entry direction and otherwise initialises like a plain room.
 */
#include "game/building/Room_stair.h"

Room_stair::Room_stair(Direction dir) : direction(dir) {}
Room_stair::~Room_stair() = default;

void Room_stair::init() {
  Room::init();
}
