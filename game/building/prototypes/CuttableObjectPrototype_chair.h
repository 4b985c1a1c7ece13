#pragma once
// A classroom chair in one of three colours, turned one of four ways: a desk
// chair with its own picture and position offset.
#include <memory>

#include "game/building/prototypes/CuttableObjectPrototype.h"

class CuttableObjectPrototype_chair : public CuttableObjectPrototype {
 public:
  // colour 0 red, 1 green, 2 blue; sideways -1 left, 1 right; depthwise -1
  // front, 1 back, and a depthwise turn wins over a sideways one.
  static std::unique_ptr<CuttableObjectPrototype_chair> create(int colour, int sideways, int depthwise);
};
