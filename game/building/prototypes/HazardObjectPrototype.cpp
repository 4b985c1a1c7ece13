/*
 * Builds a floor hazard's prototype from shared defaults, then adds the picture and, for wires
 * alone, a sound.
 */
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "engine/base/Rand48.h"

#include <cstdlib>

std::unique_ptr<HazardObjectPrototype> HazardObjectPrototype::create(Type type) {
  auto prototype = std::make_unique<HazardObjectPrototype>();
  prototype->spriteOffset = {0, -15};
  prototype->positionOffset = {0, 0};
  prototype->hasShadow = false;
  // Gives 0.10 to 0.14; a remainder of 3 gives 0.13. The draw comes before the switch, so an
  // unknown type uses one up too.
  prototype->animationSpeed = 0.10f + 0.01f * static_cast<float>(engine::lrand48() % 5);
  switch (type) {
    case Wires:
      prototype->picture = "Hazard/Wires_";
      prototype->sound = "sfx/electric";
      break;
    case Spikes:
      prototype->picture = "Hazard/Spikes_";
      break;
    case Goo:
      prototype->picture = "Hazard/Goo_";
      break;
  }
  return prototype;
}
