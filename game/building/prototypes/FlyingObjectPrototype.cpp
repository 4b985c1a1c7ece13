/*
 * Builds a loose object's prototype by filling one row of picture and motion numbers for the type
 * asked for. Placement and the parent link are set whatever the type. A given parent gets a plain
 * pointer to the new object, while the caller receives ownership.
 */
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "engine/base/Rand48.h"

#include <cstdlib>

#include "game/building/prototypes/CuttableObjectPrototype.h"

FlyingObjectPrototype::~FlyingObjectPrototype() = default;

std::unique_ptr<FlyingObjectPrototype> FlyingObjectPrototype::create(Type type, vexlo::Vec2f relativePosition,
                                                                     CuttableObjectPrototype* parent) {
  auto prototype = std::make_unique<FlyingObjectPrototype>();
  prototype->rotation = 0.0f;
  prototype->relativePosition = relativePosition;
  prototype->parent = parent;
  // Five floats in a row follow the offset, so two swapped values would still compile.
  const auto set = [&prototype](const char* picture, vexlo::Vec2f offset, float kickRadius, float weight,
                                float spin, float friction, float flutter) {
    prototype->picture = picture;
    prototype->spriteOffset = offset;
    prototype->kickRadius = kickRadius;
    prototype->weight = weight;
    prototype->spin = spin;
    prototype->friction = friction;
    prototype->flutter = flutter;
  };
  switch (type) {
    case Paper: {
      set("Object/Paper.png", {0, 0}, 30, 0.1f, 0.1f, 1.5f, 5);
      // The remainder is 0 to 49, so greys run from 255 down to 206; a remainder of 20 gives 235.
      const auto grey = static_cast<std::uint8_t>(255 - engine::lrand48() % 50);
      prototype->tint = vexlo::Color4b{grey, grey, grey, 255};
      break;
    }
    case RedBook:
      set("Object/RedBook.png", {0, 0}, 15, 0.1f, 1.5f, 1.5f, 0);
      break;
    case BackPack:
      set("Object/BackPack.png", {0, 0}, 15, 0.15f, 2, 2, 0);
      break;
    case SpilledBackpack:
      set("Object/SpilledBackpack.png", {0, -7}, 15, 0.15f, 2, 2, 0);
      break;
    case MopBucket:
      set("Object/MopBucket.png", {0, 0}, 15, 0.15f, -1, 2, 0);
      break;
  }
  // The object keeps its heap address when the returned pointer is moved, so this plain pointer
  // stays good as long as the owner keeps the object.
  if (parent) parent->attached.push_back(prototype.get());
  return prototype;
}
