#pragma once
// The private state of a scene: its engine scene and background gradient.
#include <cstdint>
#include <memory>

#include "engine/render/GradientLayer.h"
#include "engine/scene/Scene.h"

namespace vexlo {

class GameSceneData {
 public:
  std::shared_ptr<engine::Scene> scene;             // retained while the scene lives
  std::shared_ptr<engine::GradientLayer> gradient;  // behind everything
  // The gradient's colours before colour grading: top, then bottom.
  engine::Color3B baseStartColor{0, 0, 0};
  engine::Color3B baseEndColor{0, 0, 0};
};

}  // namespace vexlo
