#pragma once
// A small loose thing lying in a cell (paper, books, backpacks, buckets). It
// never occupies a sub-position: furniture and zombies may stand on the same
// spot.
#include <memory>
#include <string>

#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/objects/geometry/Color4b.h"
#include "game/objects/geometry/Vec2f.h"

class CuttableObjectPrototype;

class FlyingObjectPrototype : public LevelObjectPrototype {
 public:
  enum Type { Paper = 0, RedBook = 1, BackPack = 2, SpilledBackpack = 3, MopBucket = 4 };

  FlyingObjectPrototype() = default;
  ~FlyingObjectPrototype() override;

  // Upright at relativePosition; with a parent it is appended to the
  // parent's attached list. A paper's grey comes from the process-wide
  // lrand48 (decoration). Any other type gives an empty picture.
  static std::unique_ptr<FlyingObjectPrototype> create(Type type, vexlo::Vec2f relativePosition,
                                                       CuttableObjectPrototype* parent);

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
