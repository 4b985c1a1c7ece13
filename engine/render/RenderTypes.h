#pragma once
// The value types of drawing: how a picture blends, a vertex, the part of a
// texture a quad shows. Nodes that only describe what they draw include this,
// not the Renderer.

#include <cstdint>

#include "engine/scene/Math.h"

namespace engine {

// Normal: alpha blending; Additive: colour times alpha added; Opaque: a
// plain copy (for pictures known to be opaque: the blitter's fastest path).
enum class BlendMode : std::uint8_t { Normal, Additive, Opaque };

// Node-space vertex; texCoord is 0..1 across the whole texture.
struct Vertex {
  Vec2 position;
  Color4B color;
  Vec2 texCoord;
};

// The part of a texture a quad shows.
struct TextureQuad {
  Rect rect;             // texels, origin top-left, in the picture's upright size
  bool rotated = false;  // stored turned 90 degrees clockwise in the texture
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
