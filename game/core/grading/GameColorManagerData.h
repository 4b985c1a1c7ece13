#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "game/core/grading/ColorPresetTable.h"
#include "game/core/grading/GradingProgramState.h"
#include "game/core/grading/SheetGrader.h"

namespace vexlo {

class GameColorManager;

// The colour manager's state. The grading program runs on the processor: the
// sheet is indexed once (grader) and regraded into the pixels of the output
// texture that every sprite frame points into.
class GameColorManagerData {
 public:
  struct ColorTransition {
    std::string name;
    float duration = 0.0f;
  };

  // A queued read-back of one preset's table. The renderer runs it in its
  // next pass; it only holds a weak link, so a manager deleted before that
  // pass is never touched.
  struct PresetReadBack {
    std::string name;
    std::shared_ptr<engine::RenderTexture> target;  // the table as drawn on the graphics side
    engine::TexturePtr picture;                     // the picture it was drawn from
    engine::Renderer* renderer = nullptr;           // the one that draws the target
    // Only the first registration of a name fills its image, whichever
    // read-back happens to run first.
    bool first = true;
    bool done = false;
  };

  GameColorManagerData();
  ~GameColorManagerData();
  GameColorManagerData(const GameColorManagerData&) = delete;
  GameColorManagerData& operator=(const GameColorManagerData&) = delete;

  // Takes the sheet as loaded, makes the output texture of its size and
  // grades it once. The output keeps the sheet's row order, so the sheet's
  // frame rectangles apply to it unchanged.
  void setBaseTexture(engine::TexturePtr texture);
  // Grades the sheet with the bound tables and amount into the output.
  void refreshTexture();
  GradingProgramState& getGlProgramState() { return programState; }

  // The table read back for `name`, or null.
  const ColorPresetTable* findImage(const std::string& name) const;
  // Runs a read-back: the target's pixels (top row first) become the
  // preset's image unless the name has one already.
  void readBack(PresetReadBack& command);
  // Runs read-backs that could not be queued on a renderer (no renderer is
  // drawing); called at the start of the manager's update.
  void runDetachedReadBacks();

  // Stand in for the grading sprite: the program's state and the program.
  GradingProgramState programState;
  SheetGrader grader;

  engine::TexturePtr baseTexture;
  engine::TexturePtr outputTarget;
  // The graded sheet's transparent pixels are written; regrades go straight into it.
  bool graderPrimed = false;
  std::vector<std::shared_ptr<PresetReadBack>> readBackCommands;
  std::string currentPreset;
  std::string transitionPreset;
  float transitionAmmount = 0.0f;
  std::map<std::string, std::shared_ptr<engine::RenderTexture>> presetTargets;
  std::map<std::string, ColorPresetTable> presetImages;
  float transitionElapsed = 0.0f;
  std::deque<ColorTransition> transitions;
  bool changePending = false;
  bool dirty = false;

  // Read-backs waiting for an update because no renderer was drawing.
  std::vector<std::weak_ptr<PresetReadBack>> detached;
};

}  // namespace vexlo
