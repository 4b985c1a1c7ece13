#pragma once
// A flat rectangle of the node colour over its content size.
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class ColorLayer : public Node {
 public:
  ColorLayer();
  static std::shared_ptr<ColorLayer> create(Color4B color, Size size);

  void draw(Renderer& renderer, const Affine& world, float opacity) override;
};

}  // namespace engine
