/*
 * Turns a furniture type into a record with a picture, hit area, offsets and shadow. The values
 * that differ between kinds come from a table indexed by the type, while the sprite offset and cut
 * point are the same for each row. The list of attached things starts empty and fills as loose
 * objects name this one as their parent.
 */
#include "game/building/prototypes/CuttableObjectPrototype.h"

namespace {

struct CuttableKind {
  const char* picture;
  vexlo::Rect rect;
  vexlo::Vec2f positionOffset;
  int shadowType;
  vexlo::Size shadowSize;
  vexlo::Vec2f shadowOffset;
};

// In the order of CuttableObjectPrototype::Type.
const CuttableKind kKinds[] = {
    {"Object/DeskChair.png", {-10, 0, 21, 15}, {0, 0}, 0, {16, 10}, {0, 4}},
    {"Object/ClassRoomTable.png", {-15, 0, 30, 22}, {0, -12}, 0, {28, 10}, {0, 4}},
    {"Object/WaterFountain.png", {-9, 0, 18, 10}, {0, 8}, 0, {8, 4}, {0, 0}},
    {"Object/TrashCan.png", {-12, -1, 25, 14}, {0, 7}, 1, {17, 8}, {0, 2}},
    {"Object/PottedTree.png", {-9, 0, 19, 8}, {0, -4}, 1, {19, 12}, {0, 4}},
    {"Object/Roadblock.png", {-12, 0, 24, 30}, {0, -14}, 0, {19, 24}, {-1, 11}},
};

}  // namespace

std::unique_ptr<CuttableObjectPrototype> CuttableObjectPrototype::create(Type type) {
  auto prototype = std::make_unique<CuttableObjectPrototype>();
  const int index = static_cast<int>(type);
  // Six rows allow 0 to 5; the check must precede the table read.
  if (index < 0 || index >= static_cast<int>(std::size(kKinds))) return prototype;
  const CuttableKind& kind = kKinds[index];
  prototype->picture = kind.picture;
  prototype->spriteOffset = {0, 0};
  prototype->cutOrigin = {0, 12};
  prototype->rect = kind.rect;
  prototype->positionOffset = kind.positionOffset;
  prototype->hasShadow = true;
  prototype->shadow.type = kind.shadowType;
  prototype->shadow.size = kind.shadowSize;
  prototype->shadowOffset = kind.shadowOffset;
  return prototype;
}
