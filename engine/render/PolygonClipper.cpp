/*
 * Cuts vertex shapes to polygons, one polygon edge at a time, blending colour and texture
 * coordinates at each new corner. clip() does this once; clipTriangle() runs a triangle through
 * successive levels, keeping what lies inside some polygon of each level, and appends the result
 * as triangles. Clip polygons must be convex, since each edge discards everything on its outer
 * side.
 */
#include "engine/render/PolygonClipper.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

SDL_Vertex lerp(const SDL_Vertex& p, const SDL_Vertex& q, float t) {
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  auto mixByte = [t](Uint8 a, Uint8 b) {
    // Works in floats so a falling channel does not wrap: 200 to 100 at t 0.25 gives 175.
    return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
  };
  SDL_Vertex v;
  v.position = {mix(p.position.x, q.position.x), mix(p.position.y, q.position.y)};
  v.color = {mixByte(p.color.r, q.color.r), mixByte(p.color.g, q.color.g), mixByte(p.color.b, q.color.b),
             mixByte(p.color.a, q.color.a)};
  v.tex_coord = {mix(p.tex_coord.x, q.tex_coord.x), mix(p.tex_coord.y, q.tex_coord.y)};
  return v;
}

float signedArea(std::span<const Vec2> poly) {
  float area = 0.0f;
  // Shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) gives 1, and the reverse order gives
  // -1.
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

}  // namespace

namespace {

// The clip into `current`, with `next` as the second buffer: both keep their
// memory from call to call.
void clipInto(std::span<const SDL_Vertex> shape, std::span<const Vec2> clip, std::vector<SDL_Vertex>& current,
              std::vector<SDL_Vertex>& next) {
  // The shape must not point into either buffer, as both are overwritten.
  current.assign(shape.begin(), shape.end());
  if (clip.size() < 3) {
    current.clear();
    return;
  }
  // Inside is the left of each edge for counter-clockwise polygons; flip the
  // test for clockwise ones so callers need not care about winding.
  const float orientation = signedArea(clip) >= 0.0f ? 1.0f : -1.0f;
  for (std::size_t e = 0; e < clip.size() && !current.empty(); ++e) {
    const Vec2 a = clip[e];
    const Vec2 b = clip[(e + 1) % clip.size()];
    const Vec2 edge = b - a;
    auto side = [&](const SDL_Vertex& v) {
      return orientation * edge.cross(Vec2{v.position.x, v.position.y} - a);
    };
    next.clear();
    for (std::size_t i = 0; i < current.size(); ++i) {
      const SDL_Vertex& p = current[i];
      const SDL_Vertex& q = current[(i + 1) % current.size()];
      const float sp = side(p);
      const float sq = side(q);
      if (sp >= 0.0f) next.push_back(p);
      // Distances 3 and -1 put the crossing at t = 0.75. The signs differ here, so the divisor is
      // not zero.
      if ((sp >= 0.0f) != (sq >= 0.0f)) next.push_back(lerp(p, q, sp / (sp - sq)));
    }
    current.swap(next);
  }
  if (current.size() < 3) current.clear();
}

// The pieces of a triangle being cut, end to end, kept between calls so that
// clipping every frame allocates nothing once they have grown.
struct Pieces {
  std::vector<SDL_Vertex> vertices;
  // Ends of 3 and 7 describe two pieces, vertices 0 to 2 and 3 to 6.
  std::vector<std::size_t> ends;  // one past each piece's last vertex
};
struct Scratch {
  // Results go to a second set because the piece being read is a view into the first, which growth
  // would invalidate.
  Pieces pieces, cut;
  std::vector<SDL_Vertex> current, next;
};

}  // namespace

std::vector<SDL_Vertex> PolygonClipper::clip(std::span<const SDL_Vertex> shape, std::span<const Vec2> clip) {
  std::vector<SDL_Vertex> current, next;
  clipInto(shape, clip, current, next);
  return current;
}

void PolygonClipper::clipTriangle(const SDL_Vertex (&triangle)[3],
                                  std::span<const std::vector<std::vector<Vec2>>> levels,
                                  std::vector<SDL_Vertex>& outVertices) {
  thread_local Scratch s;
  s.pieces.vertices.assign(triangle, triangle + 3);
  s.pieces.ends.assign(1, 3);
  for (const auto& level : levels) {
    s.cut.vertices.clear();
    s.cut.ends.clear();
    std::size_t begin = 0;
    for (const std::size_t end : s.pieces.ends) {
      const std::span<const SDL_Vertex> piece(s.pieces.vertices.data() + begin, end - begin);
      begin = end;
      // Overlapping polygons in a level each yield their own piece. A level without polygons
      // removes everything, while no levels at all leave the triangle whole.
      for (const auto& polygon : level) {
        clipInto(piece, polygon, s.current, s.next);
        if (s.current.empty()) continue;
        s.cut.vertices.insert(s.cut.vertices.end(), s.current.begin(), s.current.end());
        s.cut.ends.push_back(s.cut.vertices.size());
      }
    }
    std::swap(s.pieces, s.cut);
    if (s.pieces.ends.empty()) return;
  }
  std::size_t begin = 0;
  for (const std::size_t end : s.pieces.ends) {
    const SDL_Vertex* piece = s.pieces.vertices.data() + begin;
    // Fans out from the first vertex, which suits convex pieces: five vertices give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < end - begin; ++i) {
      outVertices.push_back(piece[0]);
      outVertices.push_back(piece[i]);
      outVertices.push_back(piece[i + 1]);
    }
    begin = end;
  }
}

}  // namespace engine
