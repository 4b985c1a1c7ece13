/*
 * Assembles a chair's picture path from a colour word and a direction word, and picks the position
 * offset along with the direction. The remaining values equal those of the DeskChair row in the
 * base class's table, so a change to one does not reach the other.
 */
#include "game/building/prototypes/CuttableObjectPrototype_chair.h"

#include <string>

std::unique_ptr<CuttableObjectPrototype_chair> CuttableObjectPrototype_chair::create(int colour, int sideways,
                                                                                     int depthwise) {
  auto prototype = std::make_unique<CuttableObjectPrototype_chair>();
  std::string colourWord;
  if (colour == 0) colourWord = "Red";
  if (colour == 1) colourWord = "Green";
  if (colour == 2) colourWord = "Blue";
  std::string direction;
  vexlo::Vec2f offset(0, 0);
  if (sideways == -1) {
    direction = "Left";
    offset = {-2, -8};
  } else if (sideways == 1) {
    direction = "Right";
    offset = {2, -8};
  }
  // Tested second so that it overwrites both results: sideways 1 with depthwise -1 ends as Front
  // at (0, -15).
  if (depthwise == -1) {
    direction = "Front";
    offset = {0, -15};
  } else if (depthwise == 1) {
    direction = "Back";
    offset = {0, 0};
  }
  // Colour 1 with sideways -1 gives "Object/chair/GreenChairLeft.png".
  prototype->picture = "Object/chair/" + colourWord + "Chair" + direction + ".png";
  prototype->spriteOffset = {0, 0};
  prototype->cutOrigin = {0, 12};
  prototype->rect = vexlo::Rect(-10, 0, 21, 15);
  prototype->positionOffset = offset;
  prototype->hasShadow = true;
  prototype->shadow.type = 0;
  prototype->shadow.size = vexlo::Size(16, 10);
  prototype->shadowOffset = {0, 4};
  return prototype;
}
