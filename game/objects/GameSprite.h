#pragma once
// A game object showing a picture of the sprite sheet, or a frame animation
// (frames named prefix + "%04d.png", numbered from 0 without gaps). The
// picture is placed by one of nine anchors plus an offset, on whole pixels.
// A one-shot animation reports its end from the sprite's next update.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"
#include "game/objects/geometry/Size.h"
#include "game/objects/geometry/Vec2f.h"

namespace engine {
class Sprite;
}

namespace vexlo {

class GameSpriteData;

class GameSprite : public GameObject {
 public:
  // The point of the picture (untransformed size w x h) put on the origin.
  enum SpriteAnchor {
    TOP_LEFT = 0,       // (0, h)
    TOP_CENTER = 1,     // (w/2, h)
    TOP_RIGHT = 2,      // (w, h)
    BOTTOM_LEFT = 3,    // (0, 0)
    BOTTOM_CENTER = 4,  // (w/2, 0)
    BOTTOM_RIGHT = 5,   // (w, 0)
    CENTER_LEFT = 6,    // (0, h/2)
    CENTER_RIGHT = 7,   // (w, h/2)
    CENTER = 8,         // (w/2, h/2)
  };

  static std::shared_ptr<GameSprite> create();

  // frameDelay: seconds each frame shows. A prefix without a frame 0000 logs
  // "Frame error:" and the prefix, and leaves the picture as it was.
  virtual void setAnimation(const std::string& name, bool loop, float frameDelay, Vec2f offset = {});
  virtual void setSpriteOffset(Vec2f offset);
  virtual void setSpriteOffset(SpriteAnchor anchor);
  virtual void setSpriteOffset(SpriteAnchor anchor, Vec2f offset);
  // Stops the running animation and shows the frame `name`.
  virtual void setSprite(std::string name, Vec2f offset = {});
  // Playback rate of the running animation (1 is normal).
  virtual void setAnimationSpeed(float speed);
  // The object's update, then the end of a one-shot animation, if it came.
  void update(float dt) override;

  Vec2f getSpriteOffset();
  SpriteAnchor getSpriteAnchor();
  // Scale the picture, not the object, and place it again.
  void setSpriteScale(float s);
  void setSpriteScaleX(float s);
  void setSpriteScaleY(float s);
  void setSpriteSkewX(float degrees);
  void setSpriteSkewY(float degrees);
  void setFlipX(bool flip);
  void setFlipY(bool flip);
  void setVertexColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  // The low 8 bits become the opacity.
  void setOpacity(int opacity);
  // The frame's size before scaling (the name keeps its historic spelling).
  Size getUntrasformedSize();
  // Leaves the parent when a one-shot animation has finished.
  void setAutoRemove();

  engine::Sprite* getSprite();

  Event<void()> onAnimationFinished;

 protected:
  explicit GameSprite(GameSpriteData* data);

 private:
  GameSpriteData* spriteData();
  void stopAnimation();
  void placeSprite();
};

}  // namespace vexlo
