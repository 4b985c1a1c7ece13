#pragma once
// A scene that shows the engine's drawing side by side, for a person to look
// at (`morvalen --scene engine-test`): sprites (tinted, flipped, rotated,
// scaled), labels with outline and wrapping, colour and gradient layers, a
// draw node, a clipping node, a radial progress display, a render target and
// particles. Its pictures are made in memory; when the asset pack is there,
// a few frames of the enciphered sprite sheet are shown as well.
#include <memory>

#include "engine/scene/Scene.h"

namespace engine {

class EngineTestScene : public Scene {
 public:
  EngineTestScene();
  static std::shared_ptr<EngineTestScene> create();

 private:
  void build();
  void addSheetSamples();
};

}  // namespace engine
