/*
 * Limits the children to the stencil by handing its shapes, moved to world space, to the renderer
 * while the children draw.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode::ClippingNode() = default;

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<DrawNode> stencil) {
  auto node = std::make_shared<ClippingNode>();
  node->setStencil(std::move(stencil));
  return node;
}

void ClippingNode::visitContent(Renderer& renderer, const Affine& world, float opacity) {
  if (!stencil_ || !stencil_->isVisible()) {
    Node::visitContent(renderer, world, opacity);
    return;
  }
  // The stencil need not be a child of this node: its local transform is applied here.
  const Affine stencilWorld = world * stencil_->localTransform();
  std::vector<std::vector<Vec2>> polygons;
  polygons.reserve(stencil_->convexShapes().size());
  for (const auto& shape : stencil_->convexShapes()) {
    std::vector<Vec2> p;
    p.reserve(shape.size());
    for (const Vec2& v : shape) p.push_back(stencilWorld.apply(v));
    polygons.push_back(std::move(p));
  }
  // Pushed even when empty, since skipping it would leave the children unclipped. The pop below
  // must match it.
  renderer.pushClipPolygons(std::move(polygons));
  Node::visitContent(renderer, world, opacity);
  renderer.popClipPolygons();
}

}  // namespace engine
