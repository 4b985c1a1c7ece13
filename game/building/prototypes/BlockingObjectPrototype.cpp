/*
 * Builds records of solid furniture from a table of fixed values. The type serves directly as the
 * row number, and create copies that row into a new prototype owned by the caller. The cell, the
 * sub-position and any interaction are not filled in here.
 */
#include "game/building/prototypes/BlockingObjectPrototype.h"

namespace {

// A new enum value needs its row at the same position, or the kinds after it take each other's
// values.
struct BlockingKind {
  const char* picture;
  float animationSpeed;
  // Left, bottom, width and height: {-15, 0, 30, 16} reaches from -15 to 15 across.
  vexlo::Rect rect;
  vexlo::Vec2f positionOffset;
  vexlo::Size shadowSize;
  vexlo::Vec2f shadowOffset;
};

// In the order of BlockingObjectPrototype::Type.
const BlockingKind kKinds[] = {
    {"Object/Lockers.png", 0.0f, {-15, 0, 30, 16}, {0, -8}, {30, 20}, {0, 8}},
    {"Object/LockersRed.png", 0.0f, {-15, 0, 30, 16}, {0, -8}, {30, 20}, {0, 8}},
    {"Object/Lockers.png", 0.0f, {-15, 0, 30, 16}, {0, -8}, {32, 20}, {-1, 8}},
    {"Object/Lockers.png", 0.0f, {-15, 0, 30, 16}, {0, -8}, {32, 20}, {1, 8}},
    {"Object/SwordStand.png", 0.0f, {-15, 0, 30, 16}, {0, -2}, {10, 4}, {0, 2}},
    {"Object/PipPopMachine_", 0.5f, {-15, 0, 30, 15}, {0, 0}, {30, 20}, {0, 8}},
    {"Object/StairBlocker.png", 0.0f, {-15, -1, 30, 30}, {0, -14}, {19, 24}, {-1, 11}},
    {"Object/TVTable.png", 0.0f, {-15, 0, 30, 22}, {0, -10}, {28, 10}, {0, 4}},
    {"Object/DesktopTable.png", 0.0f, {-15, 0, 30, 22}, {0, -12}, {28, 10}, {0, 4}},
    {"Object/DesktopSpecialTable.png", 0.0f, {-15, 0, 30, 22}, {0, -12}, {28, 10}, {0, 4}},
};

}  // namespace

std::unique_ptr<BlockingObjectPrototype> BlockingObjectPrototype::create(Type type) {
  auto prototype = std::make_unique<BlockingObjectPrototype>();
  const int index = static_cast<int>(type);
  // Ten rows make 9 the last valid index. Anything else returns a default object, not null, and
  // without a shadow.
  if (index < 0 || index >= static_cast<int>(std::size(kKinds))) return prototype;
  const BlockingKind& kind = kKinds[index];
  prototype->picture = kind.picture;
  prototype->animationSpeed = kind.animationSpeed;
  prototype->spriteOffset = {0, 0};
  prototype->rect = kind.rect;
  prototype->positionOffset = kind.positionOffset;
  prototype->hasShadow = true;
  prototype->shadow.type = 0;
  prototype->shadow.size = kind.shadowSize;
  prototype->shadowOffset = kind.shadowOffset;
  return prototype;
}
