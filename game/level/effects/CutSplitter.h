#pragma once
// The splitting step both cut effects share: the picture of a sprite object is
// cut by a straight line into two convex pieces, each a copy of the picture
// drawn through a clipping node whose stencil is the piece's outline. Lines
// and points are in the sprite object's coordinates (its foot point at 0, 0).
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Math.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

// The two outlines of a box cut by a line, each sorted into polygon order,
// with their centroids.
struct CutOutlines {
  std::vector<engine::Vec2> outlineA;
  std::vector<engine::Vec2> outlineB;
  Vec2f centreA;
  Vec2f centreB;
};

// The engine nodes of one cut picture. clipA and clipB hold pieceA and pieceB
// through stencilA and stencilB.
struct CutPieces {
  std::shared_ptr<engine::Sprite> pieceA;
  std::shared_ptr<engine::Sprite> pieceB;
  std::shared_ptr<engine::DrawNode> stencilA;
  std::shared_ptr<engine::DrawNode> stencilB;
  std::shared_ptr<engine::ClippingNode> clipA;
  std::shared_ptr<engine::ClippingNode> clipB;
  Vec2f centreA;
  Vec2f centreB;
};

class CutSplitter {
 public:
  // The line runs through cutOrigin and cutOrigin + slash. When it does not
  // cross the box's edges in exactly two points (it misses the box, or runs
  // through a corner) the box is cut horizontally through its middle instead.
  // Outline A gets the corners left of the directed cut, B those right of it.
  static CutOutlines splitBox(const engine::Rect& box, Vec2f cutOrigin, Vec2f slash);

  // Cuts the picture of sprite's engine sprite: the pieces show its frame
  // (unmirrored, untinted, unscaled) at its position, their clipping nodes
  // are added to effectNode, and the uncut picture is hidden.
  static CutPieces cut(GameSprite* sprite, Vec2f cutOrigin, Vec2f slash, engine::Node& effectNode);

  // cut(), with the slash and the pieces kept in an effect's data (both cut
  // effects keep the same members for them).
  template <class EffectData>
  static void cutInto(EffectData& data, GameSprite* sprite, Vec2f cutOrigin, Vec2f slash,
                      engine::Node& effectNode) {
    data.sprite = sprite;
    data.cutOrigin = cutOrigin;
    data.slash = slash;
    CutPieces pieces = cut(sprite, cutOrigin, slash, effectNode);
    data.pieceA = std::move(pieces.pieceA);
    data.pieceB = std::move(pieces.pieceB);
    data.centreA = pieces.centreA;
    data.centreB = pieces.centreB;
    data.stencilA = std::move(pieces.stencilA);
    data.stencilB = std::move(pieces.stencilB);
    data.clipA = std::move(pieces.clipA);
    data.clipB = std::move(pieces.clipB);
  }
};

}  // namespace vexlo::plugin_Morvalen
