#pragma once

#include <string>

#include "game/objects/geometry/Color4b.h"

namespace vexlo {

class GameColorManagerData;

// The colour grading of the whole game. Two presets (16 x 16 x 16 lookup
// tables) are active at a time, blended by the transition amount; queued
// transitions move the amount from 0 to 1 and then make their target the
// colour preset. The graded copy of the sprite sheet is what every sprite
// frame shows; objects not drawn from the sheet grade their own colours with
// getTransformedColor and do it again whenever isDirty() says so.
class GameColorManager {
 public:
  GameColorManager();
  ~GameColorManager();
  GameColorManager(const GameColorManager&) = delete;
  GameColorManager& operator=(const GameColorManager&) = delete;

  // Registers preset `name` from the picture `file` (256 x 16). The table is
  // usable on the processor after the next rendered frame.
  void addColorPreset(std::string name, std::string file);
  // Every registered preset has been read back (also true with none).
  bool isLoadReady();
  void setColorPreset(std::string name);
  void setTransitionPreset(std::string name);
  void setTransitionAmmount(float t);
  void enqueueTransition(std::string name, float seconds);
  // First thing in every frame: advances the queue, applies pending changes.
  void update(float dt);
  // True from the update that applied a change until the next update.
  bool isDirty();
  // Graded by one preset; alpha unchanged. An unknown preset leaves the
  // colour as it is.
  Color4b getTransformedColorFromPreset(Color4b color, std::string preset);
  // Graded by the current blend of both presets; alpha is always 255.
  Color4b getTransformedColor(Color4b color);

  GameColorManagerData* getData() { return data; }

 private:
  GameColorManagerData* data;
};

}  // namespace vexlo
