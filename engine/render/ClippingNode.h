#pragma once
// Draws its children only inside its stencil: the filled convex shapes of a
// draw node (placed by the stencil's own transform inside this node). The
// children's triangles are cut to those shapes, so no stencil buffer is
// needed. Shapes of one stencil should not overlap (overlaps draw twice).
// Without a stencil (or with a hidden one) the children draw unclipped; a
// stencil with no filled shape lets nothing through.
#include <memory>
#include <vector>

#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  ClippingNode();
  static std::shared_ptr<ClippingNode> create(std::shared_ptr<DrawNode> stencil = nullptr);

  const std::shared_ptr<DrawNode>& stencil() const { return stencil_; }
  void setStencil(std::shared_ptr<DrawNode> stencil) { stencil_ = std::move(stencil); }

 protected:
  void visitContent(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  std::shared_ptr<DrawNode> stencil_;
  std::vector<std::vector<Vec2>> polygons_;  // the clip's lists, kept from frame to frame
};

}  // namespace engine
