#pragma once
// The tests behind the collision shapes, on plain values in one space: which
// pairs touch, and where the outlines cross (relative to the first shape's
// own position: the circle's centre, the segment's start, the rectangle's
// corner). Rectangle edges are taken 0->1, 1->2, 2->3, 3->0 from the corners
// (x, y), (x + w, y), (x + w, y + h), (x, y + h).
#include <variant>
#include <vector>

#include "game/objects/geometry/Vec2f.h"

namespace vexlo::collision {

struct Circle {
  Vec2f m;  // centre
  float r;
};
struct Segment {
  Vec2f s;  // start; the end is s + v
  Vec2f v;
};
struct Box {
  Vec2f p;  // corner with the smallest coordinates
  Vec2f v;  // size
};

bool touches(const Circle& a, const Circle& b);
bool touches(const Circle& c, const Segment& s);
bool touches(const Circle& c, const Box& b);
bool touches(const Segment& a, const Segment& b);
bool touches(const Segment& s, const Box& b);
bool touches(const Box& a, const Box& b);

// One of the three kinds, in the test space: the pair tests below in one
// visit, whichever kind leads (named apart so that a pair never converts to
// this overload).
using Shape = std::variant<Circle, Segment, Box>;
bool shapesTouch(const Shape& a, const Shape& b);
std::vector<Vec2f> shapeCrossings(const Shape& self, const Shape& other);

std::vector<Vec2f> crossings(const Circle& self, const Circle& other);
std::vector<Vec2f> crossings(const Circle& self, const Segment& other);
std::vector<Vec2f> crossings(const Circle& self, const Box& other);
std::vector<Vec2f> crossings(const Segment& self, const Segment& other);
std::vector<Vec2f> crossings(const Segment& self, const Circle& other);
std::vector<Vec2f> crossings(const Segment& self, const Box& other);
std::vector<Vec2f> crossings(const Box& self, const Box& other);
std::vector<Vec2f> crossings(const Box& self, const Circle& other);
std::vector<Vec2f> crossings(const Box& self, const Segment& other);

}  // namespace vexlo::collision
