/*
 * Cuts what the children draw to the stencil's shapes, by pushing those shapes onto the renderer
 * in world space for just as long as the children are visited.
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
  const Affine stencilWorld = world * stencil_->localTransform();
  // The lists of the last frame, refilled: no heap calls frame by frame.
  const auto& shapes = stencil_->convexShapes();
  polygons_.resize(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    polygons_[i].clear();
    for (const Vec2& v : shapes[i]) polygons_[i].push_back(stencilWorld.apply(v));
  }
  // The lists are moved out, so polygons_ must not be read again until popClipPolygons returns
  // them after the children.
  renderer.pushClipPolygons(std::move(polygons_));
  Node::visitContent(renderer, world, opacity);
  renderer.popClipPolygons(&polygons_);
}

}  // namespace engine
