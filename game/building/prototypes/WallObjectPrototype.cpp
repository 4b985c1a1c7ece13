/*
 * Builds a wall decoration's prototype: shared placement first, then a picture and sprite offset
 * for each type, with the picture of a poster drawn at random from its folder.
 */
#include "game/building/prototypes/WallObjectPrototype.h"
#include "engine/base/Rand48.h"

#include <cstdlib>

std::unique_ptr<WallObjectPrototype> WallObjectPrototype::create(Type type) {
  auto prototype = std::make_unique<WallObjectPrototype>();
  prototype->positionOffset = {0, 12};
  prototype->hasShadow = false;
  // A remainder of 3 for PosterA gives "Background/WallDecoration/PosterA/3.png", so each folder
  // needs pictures 0 to 4. Only the two poster cases call this, so the other types use up no
  // random number.
  const auto poster = [](const char* folder) {
    return std::string("Background/WallDecoration/") + folder + "/" + std::to_string(engine::lrand48() % 5) + ".png";
  };
  switch (type) {
    case FireEx:
      prototype->picture = "Background/WallDecoration/FireEx.png";
      prototype->spriteOffset = {0, 13};
      break;
    case NoSmoking:
      prototype->picture = "Background/WallDecoration/NoSmoking.png";
      prototype->spriteOffset = {0, 18};
      break;
    case Board:
      prototype->picture = "Background/WallDecoration/Board.png";
      prototype->spriteOffset = {0, 16};
      break;
    case PosterA:
      prototype->picture = poster("PosterA");
      prototype->spriteOffset = {0, 19};
      break;
    case PosterB:
      prototype->picture = poster("PosterB");
      prototype->spriteOffset = {0, 14};
      break;
  }
  return prototype;
}
