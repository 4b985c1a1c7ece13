#pragma once
// A small loose thing lying in a cell (paper, books, backpacks, buckets). It
// never occupies a sub-position: furniture and zombies may stand on the same
// spot.
#include <string>

#include "game/level/LevelObjectPrototype.h"
#include "game/objects/Color4b.h"
#include "game/objects/Vec2f.h"

class CuttableObjectPrototype;

class FlyingObjectPrototype : public LevelObjectPrototype {
 public:
  enum Type { Paper = 0, RedBook = 1, BackPack = 2, SpilledBackpack = 3, MopBucket = 4 };

  FlyingObjectPrototype() = default;
  ~FlyingObjectPrototype() override;

  std::string picture;
  vexlo::Vec2f spriteOffset;
  // Offset from the ground position of the tile it lies on.
  vexlo::Vec2f relativePosition;
  // Degrees, 0 = upright.
  float rotation = 0.0f;
  float kickRadius = 0.0f;
  float weight = 0.0f;
  float spin = 0.0f;
  float friction = 0.0f;
  float flutter = 0.0f;
  vexlo::Color4b tint{255, 255, 255, 255};
  // The furniture it lies on, or null.
  CuttableObjectPrototype* parent = nullptr;
};
