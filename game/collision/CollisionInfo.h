#pragma once

namespace vexlo {

class CollisionShape;

// What a shape test found: the shape that ran the test and the one it was
// tested against.
struct CollisionInfo {
  CollisionShape* shape = nullptr;
  CollisionShape* otherShape = nullptr;
};

}  // namespace vexlo
