#pragma once
// Cuts triangles to convex polygons (Sutherland-Hodgman), carrying colour
// and texture coordinates along, so a clipping node needs no stencil buffer.
#include <span>
#include <vector>

#include <SDL2/SDL_render.h>

#include "engine/scene/Math.h"

namespace engine {

class PolygonClipper {
 public:
  // Keeps the part of the convex polygon `shape` (any winding) that lies
  // inside the convex polygon `clip` (any winding). Empty when nothing is left.
  static std::vector<SDL_Vertex> clip(std::span<const SDL_Vertex> shape, std::span<const Vec2> clip);

  // Appends the triangles of `triangle` cut to the union of `levels[0]`,
  // intersected with the union of `levels[1]`, and so on, as a triangle list.
  static void clipTriangle(const SDL_Vertex (&triangle)[3],
                           std::span<const std::vector<std::vector<Vec2>>> levels,
                           std::vector<SDL_Vertex>& outVertices);
};

}  // namespace engine
