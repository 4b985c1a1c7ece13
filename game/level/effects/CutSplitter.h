#pragma once
// The splitting step both cut effects share: the picture of a sprite object is
// cut by a straight line into two convex pieces, each a copy of the picture
// drawn through a clipping node whose stencil is the piece's outline. Lines
// and points are in the sprite object's coordinates (its foot point at 0, 0).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Math.h"
#include "game/core/Event.h"
#include "game/core/GameStateMachine.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
class GameState;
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
};

// The rig both cut effects play on: the slash, the two pieces of the cut
// picture, the piece that slides off along the slash and the effect's state
// machine.
struct CutRig : CutPieces {
  GameSprite* sprite = nullptr;  // not owned
  Vec2f cutOrigin;
  Vec2f slash;
  GameStateMachine machine;
  Event<void()>* finished = nullptr;  // the owner's onFinished
  std::shared_ptr<void> updateToken;
  Vec2f slideTarget;
  engine::ClippingNode* slidingPiece = nullptr;  // clipA or clipB
  std::vector<std::shared_ptr<void>> stateTokens;

  // Cuts the sprite's picture into the pieces (CutSplitter::cut).
  void cutPicture(GameSprite* cutSprite, Vec2f origin, Vec2f line, engine::Node& effectNode);
  // A state of the machine whose enter and update run the given handlers.
  GameState* addState(const char* label, std::function<void()> enter, std::function<void(float)> update);
  // The upper piece (B on a tie) is to slide `length` along the slash, and
  // by `extra` more.
  void startSlide(float length, Vec2f extra);
  // Moves the sliding piece `rate` × dt of the remaining way while that is
  // more than a pixel; false (and no move) once it is not. `delta` gets the
  // way that remained.
  bool slideStep(float dt, float rate, Vec2f& delta);
};

}  // namespace vexlo::plugin_Morvalen
