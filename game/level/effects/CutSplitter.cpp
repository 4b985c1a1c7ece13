/*
 * Cuts a sprite's picture in two along a slash and slides one half away. The picture's box is
 * split into two outlines, and each becomes the stencil of a clipping node over a full copy of the
 * picture. CutRig keeps the resulting nodes and moves one clip a step at a time, so cutPicture
 * must run before startSlide, and startSlide before slideStep.
 */
#include "game/level/effects/CutSplitter.h"

#include <array>

#include "game/core/GameState.h"
#include "game/objects/GameSprite.h"
#include "game/objects/geometry/GeometryFunctions.h"

namespace vexlo::plugin_Morvalen {

CutOutlines CutSplitter::splitBox(const engine::Rect& box, Vec2f cutOrigin, Vec2f slash) {
  const float minX = box.origin.x, minY = box.origin.y;
  const float maxX = box.origin.x + box.size.width, maxY = box.origin.y + box.size.height;
  const std::array<engine::Vec2, 4> corners = {engine::Vec2{minX, minY}, engine::Vec2{maxX, minY},
                                               engine::Vec2{maxX, maxY}, engine::Vec2{minX, maxY}};

  const engine::Vec2 lineA = vv(cutOrigin);
  const engine::Vec2 lineB = vv(cutOrigin + slash);
  std::vector<engine::Vec2> crossings;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    engine::Vec2 p;
    if (lineAndSegmentIntersect(lineA, lineB, corners[i], corners[(i + 1) % corners.size()], p))
      crossings.push_back(p);
  }

  engine::Vec2 p0, p1;
  // Any count but two, such as none when the line misses the box, gives a level cut at half
  // height: a box from (0, 0) to (10, 20) gets (10, 10) and (0, 10).
  if (crossings.size() == 2) {
    p0 = crossings[0];
    p1 = crossings[1];
  } else {
    const float midY = (minY + maxY) / 2.0f;
    p0 = {maxX, midY};
    p1 = {minX, midY};
  }

  CutOutlines out;
  // Both outlines begin with the ends of the cut, so the halves share that edge without a gap.
  out.outlineA = {p0, p1};
  out.outlineB = {p0, p1};
  for (const engine::Vec2& corner : corners) {
    const int side = pointInLineSide(corner, p0, p1);
    if (side == 1) out.outlineA.push_back(corner);
    if (side == -1) out.outlineB.push_back(corner);
  }
  // Appended order can cross itself: (10, 10), (0, 10), (10, 20), (0, 20) is no outline of the
  // upper half. The returned points become the centres that startSlide compares.
  const engine::Vec2 a = sortPointsPoly(out.outlineA);
  const engine::Vec2 b = sortPointsPoly(out.outlineB);
  out.centreA = {a.x, a.y};
  out.centreB = {b.x, b.y};
  return out;
}

namespace {

void makePiece(const engine::Sprite& source, const std::vector<engine::Vec2>& outline,
               std::shared_ptr<engine::Sprite>& piece, std::shared_ptr<engine::DrawNode>& stencil,
               std::shared_ptr<engine::ClippingNode>& clip, engine::Node& effectNode) {
  piece = engine::Sprite::createWithFrame(source.frame());
  piece->setAnchorPoint({0.0f, 0.0f});
  piece->setPosition(source.position());
  stencil = engine::DrawNode::create();
  stencil->setAnchorPoint({0.0f, 0.0f});
  stencil->drawSolidPolygon(outline, engine::Color4F{1.0f, 1.0f, 1.0f, 1.0f});
  clip = engine::ClippingNode::create(stencil);
  clip->setAnchorPoint({0.0f, 0.0f});
  clip->addChild(piece);
  effectNode.addChild(clip);
}

}  // namespace

CutPieces CutSplitter::cut(GameSprite* sprite, Vec2f cutOrigin, Vec2f slash, engine::Node& effectNode) {
  engine::Sprite* picture = sprite->getSprite();
  const CutOutlines outlines = splitBox(picture->boundsInParent(), cutOrigin, slash);
  CutPieces pieces;
  pieces.centreA = outlines.centreA;
  pieces.centreB = outlines.centreB;
  makePiece(*picture, outlines.outlineA, pieces.pieceA, pieces.stencilA, pieces.clipA, effectNode);
  makePiece(*picture, outlines.outlineB, pieces.pieceB, pieces.stencilB, pieces.clipB, effectNode);
  // Hidden rather than removed, since the two clipped copies now stand in its place.
  picture->setVisible(false);
  return pieces;
}

void CutRig::cutPicture(GameSprite* cutSprite, Vec2f origin, Vec2f line, engine::Node& effectNode) {
  sprite = cutSprite;
  cutOrigin = origin;
  slash = line;
  // Assigns the CutPieces base only, leaving the rig's states and slide fields as they are.
  static_cast<CutPieces&>(*this) = CutSplitter::cut(cutSprite, origin, line, effectNode);
}

GameState* CutRig::addState(const char* label, std::function<void()> enter, std::function<void(float)> update) {
  auto* state = new GameState(label);
  stateTokens.push_back(state->onEnter.registerObserver(std::move(enter)));
  stateTokens.push_back(state->onUpdate.registerObserver(std::move(update)));
  machine.addState(state);
  return state;
}

// The half with the higher centre slides, B on a tie. With slash (3, 4), length 10 and extra (0,
// -2), the target lies (6, 6) from the clip's start.
void CutRig::startSlide(float length, Vec2f extra) {
  slidingPiece = centreA.y > centreB.y ? clipA.get() : clipB.get();
  const engine::Vec2 start = slidingPiece->position();
  slideTarget = Vec2f(start.x, start.y) + slash.getNormalized() * length + extra;
}

// Covers the fraction dt * rate of the remaining way, so the slide slows down: with 10 units left,
// dt 0.1 and rate 5, it moves 5. Within one unit it returns false without moving; delta holds the
// way left before the step in both cases.
bool CutRig::slideStep(float dt, float rate, Vec2f& delta) {
  const engine::Vec2 at = slidingPiece->position();
  const Vec2f position(at.x, at.y);
  delta = slideTarget - position;
  if (delta.lengthSquared() <= 1.0f) return false;
  slidingPiece->setPosition(vv(position + delta * (dt * rate)));
  return true;
}

}  // namespace vexlo::plugin_Morvalen
