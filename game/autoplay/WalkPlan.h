#pragma once
// One step of the bot's walk, as planned: the field that scores the tiles
// (the route's, or a detour's), and what the search over her floor found.
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/Navigation.h"

namespace autoplay {

struct AutoPlayer::WalkPlan {
  Tile* start = nullptr;
  int floor = 0;
  int topFloor = 0;
  // A vending machine, the locker or a free item a few rooms away: the
  // distances lead there first.
  bool detouring = false;
  CellField detour;
  const CellField* field = nullptr;
  Navigation::Score score;
  Navigation::Search search;
  // The best tile the search found (the search's best may be changed for
  // a zombie to go for): where a machine's spot was looked up.
  const Tile* found = nullptr;
};

}  // namespace autoplay
