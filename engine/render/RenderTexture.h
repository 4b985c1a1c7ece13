#pragma once
// An off-screen render target of a fixed size, RGBA 8 bits a channel.
// Between begin and end, nodes drawn with drawNode (or visited with
// renderer()) go into it; its design space is its pixels, origin bottom-left.
// The work is queued in the renderer and runs in order in its next pass, so
// a custom command queued after end() sees the result.
//
// The texture holds rows top first, like a loaded picture: a sprite showing
// it shows what was drawn, upright, with no flip needed.
//
// As a node it shows its texture; its children are not drawn by a visit,
// only when drawn into it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;

class RenderTexture : public Node {
 public:
  RenderTexture();
  // Null for a size below 1 x 1.
  static std::shared_ptr<RenderTexture> create(int width, int height);

  const TexturePtr& texture() const { return texture_; }
  int pixelWidth() const { return texture_ ? texture_->width() : 0; }
  int pixelHeight() const { return texture_ ? texture_->height() : 0; }

  // Starts drawing into the target, keeping what it holds / clearing it.
  // Uses the given renderer, else the active one; without any, nothing is
  // drawn (with a log line).
  void begin(Renderer* renderer = nullptr);
  void beginWithClear(Color4B clear, Renderer* renderer = nullptr);
  // Draws `node` as if this target were its whole world.
  void drawNode(Node& node);
  void end();
  bool isDrawing() const { return drawing_ != nullptr; }
  // The renderer between begin and end.
  Renderer* renderer() const { return drawing_; }

  // The pixels, RGBA with the top row first. Outside a render pass it first
  // runs what is queued. Empty without a renderer.
  std::vector<std::uint8_t> readPixels(Renderer* renderer = nullptr);

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 protected:
  void visitContent(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  void start(Renderer* renderer, std::optional<Color4B> clear);

  TexturePtr texture_;
  Renderer* drawing_ = nullptr;
};

}  // namespace engine
