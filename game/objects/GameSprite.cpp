/*
 * Shows one sprite-sheet picture or frame animation on a child sprite of the object's node.
 * setSprite() and setAnimation() first stop the running animation, then set a frame if one is
 * found, then place it, since placeSprite() works from the current frame's size and scale. The
 * offset, anchor and scale setters end in placeSprite() too. The last action of a one-shot
 * animation sets animationEnded, and the next update() turns that into onAnimationFinished, which
 * setAutoRemove() listens to.
 */
#include "game/objects/GameSprite.h"

#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/actions/Actions.h"
#include "game/core/GameEngine.h"
#include "game/objects/GameSpriteData.h"

namespace vexlo {

GameSprite::GameSprite(GameSpriteData* privateData) : GameObject(privateData) {}

std::shared_ptr<GameSprite> GameSprite::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameSprite");
  auto* data = new GameSpriteData(node);
  data->sprite = engine::Sprite::create();
  // placeSprite() does the anchoring by moving the sprite, so the engine's own anchor must stay at
  // (0, 0); any other value would shift the picture twice.
  data->sprite->setAnchorPoint({0.0f, 0.0f});
  node->addChild(data->sprite, 0);
  std::shared_ptr<GameSprite> sprite(new GameSprite(data));
  adopt(sprite);
  return sprite;
}

GameSpriteData* GameSprite::spriteData() {
  return static_cast<GameSpriteData*>(getData());
}

engine::Sprite* GameSprite::getSprite() {
  return spriteData()->sprite.get();
}

// Does nothing when no animation was started. A one-shot stopped before its last step never sets
// animationEnded, so its end is not reported.
void GameSprite::stopAnimation() {
  GameSpriteData* d = spriteData();
  if (!d->animation) return;
  d->sprite->stopAction(d->animation.get());
  d->animation.reset();
}

// An unknown name is only logged: the old picture stays, but the animation is already stopped and
// the new offset still applies.
void GameSprite::setSprite(std::string name, Vec2f offset) {
  stopAnimation();
  if (engine::SpriteFramePtr frame = engine::SpriteFrameCache::shared().find(name)) {
    spriteData()->sprite->setFrame(frame);
  } else {
    // The sheet has every name the game uses; say which one is missing.
    GameEngine::instance()->log("Frame error:" + name);
  }
  setSpriteOffset(offset);
}

void GameSprite::setAnimation(const std::string& name, bool loop, float frameDelay, Vec2f offset) {
  GameSpriteData* d = spriteData();
  stopAnimation();

  std::vector<engine::SpriteFramePtr> frames = engine::SpriteFrameCache::shared().sequence(name);
  if (frames.empty()) GameEngine::instance()->log("Frame error:" + name);
  // The first frame goes in before the placing, which needs its size. Nothing here places the
  // sprite again as later frames come up.
  if (!frames.empty()) d->sprite->setFrame(frames.front());
  setSpriteOffset(offset);

  // The end is only flagged here; update() reports it, outside the engine's
  // action step. Without frames a one-shot still ends (so self-removing
  // effects go away); a loop without frames has nothing to run. A loop never
  // ends, so it gets no flag.
  auto flagEnd = [this] {
    // The action is held by the object's own data, so a strong pointer here would make the object
    // keep itself alive.
    std::weak_ptr<GameObject> weakSelf = self;
    return engine::actions::call([weakSelf] {
      if (auto object = weakSelf.lock())
        static_cast<GameSprite*>(object.get())->spriteData()->animationEnded = true;
    });
  };
  engine::ActionPtr action;
  if (!frames.empty()) {
    auto animation = engine::Sprite::makeAnimation(std::move(frames), frameDelay);
    if (loop)
      action = engine::actions::forever(animation);
    else
      action = engine::actions::sequence(animation, flagEnd());
  } else if (!loop) {
    action = flagEnd();
  }
  if (!action) return;
  // The speed wrapper lets setAnimationSpeed() change the rate while the action runs. It starts at
  // 1 each time, so a speed set for an earlier animation does not carry over.
  d->animation = engine::actions::speed(action, 1.0f);
  d->sprite->startAction(d->animation);
}

void GameSprite::setAnimationSpeed(float speed) {
  if (spriteData()->animation) spriteData()->animation->setRate(speed);
}

void GameSprite::setSpriteOffset(Vec2f offset) {
  setSpriteOffset(spriteData()->spriteAnchor, offset);
}

void GameSprite::setSpriteOffset(SpriteAnchor anchor) {
  setSpriteOffset(anchor, spriteData()->spriteOffset);
}

void GameSprite::setSpriteOffset(SpriteAnchor anchor, Vec2f offset) {
  spriteData()->spriteAnchor = anchor;
  spriteData()->spriteOffset = offset;
  placeSprite();
}

// Moves the sprite so that the anchor point, after scaling, lands on the origin, then adds the
// offset. For CENTER with a 65 x 40 frame at scale 1.5, a * sx is 48.75 and b * sy is 30, so the
// sprite goes to (-48, -30) plus the offset. The cast drops the fraction toward zero.
void GameSprite::placeSprite() {
  GameSpriteData* d = spriteData();
  const engine::Size size = d->sprite->contentSize();
  const float w = size.width, h = size.height;
  float a = 0, b = 0;
  switch (d->spriteAnchor) {
    case TOP_LEFT:
      a = 0;
      b = h;
      break;
    case TOP_CENTER:
      a = w / 2;
      b = h;
      break;
    case TOP_RIGHT:
      a = w;
      b = h;
      break;
    case BOTTOM_LEFT:
      a = 0;
      b = 0;
      break;
    case BOTTOM_CENTER:
      a = w / 2;
      b = 0;
      break;
    case BOTTOM_RIGHT:
      a = w;
      b = 0;
      break;
    case CENTER_LEFT:
      a = 0;
      b = h / 2;
      break;
    case CENTER_RIGHT:
      a = w;
      b = h / 2;
      break;
    case CENTER:
      a = w / 2;
      b = h / 2;
      break;
  }
  const float sx = d->sprite->scaleX();
  const float sy = d->sprite->scaleY();
  // Whole pixels for the anchor; the offset itself is added as it is.
  const float x = static_cast<float>(-static_cast<int>(a * sx)) + d->spriteOffset.x;
  const float y = static_cast<float>(-static_cast<int>(b * sy)) + d->spriteOffset.y;
  d->sprite->setPosition(x, y);
}

void GameSprite::update(float dt) {
  GameObject::update(dt);
  GameSpriteData* d = spriteData();
  // The flag is cleared once the observers have run, so each end is reported in a single update.
  if (d->animationEnded) {
    onAnimationFinished();
    d->animationEnded = false;
  }
}

Vec2f GameSprite::getSpriteOffset() {
  return spriteData()->spriteOffset;
}

GameSprite::SpriteAnchor GameSprite::getSpriteAnchor() {
  return spriteData()->spriteAnchor;
}

// Scaling changes how far the anchor point lies from the sprite's corner, so the position has to
// be worked out again.
void GameSprite::setSpriteScale(float s) {
  spriteData()->sprite->setScale(s);
  placeSprite();
}

void GameSprite::setSpriteScaleX(float s) {
  spriteData()->sprite->setScaleX(s);
  placeSprite();
}

void GameSprite::setSpriteScaleY(float s) {
  spriteData()->sprite->setScaleY(s);
  placeSprite();
}

void GameSprite::setSpriteSkewX(float degrees) {
  spriteData()->sprite->setRotationSkewX(degrees);
}

void GameSprite::setSpriteSkewY(float degrees) {
  spriteData()->sprite->setRotationSkewY(degrees);
}

void GameSprite::setFlipX(bool flip) {
  spriteData()->sprite->setFlippedX(flip);
}

void GameSprite::setFlipY(bool flip) {
  spriteData()->sprite->setFlippedY(flip);
}

void GameSprite::setVertexColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  spriteData()->sprite->setColor({r, g, b});
}

// Values outside 0 .. 255 wrap instead of being clamped: 256 gives 0 and 300 gives 44.
void GameSprite::setOpacity(int opacity) {
  spriteData()->sprite->setOpacity(static_cast<std::uint8_t>(opacity & 0xff));
}

Size GameSprite::getUntrasformedSize() {
  const engine::Size s = spriteData()->sprite->contentSize();
  return {s.width, s.height};
}

// The observer holds the object weakly, because the object owns the event. The locked pointer
// keeps the object alive while its parent drops it. A looping animation never triggers this.
void GameSprite::setAutoRemove() {
  std::weak_ptr<GameObject> weakSelf = self;
  spriteData()->autoRemoveToken = onAnimationFinished.registerObserver([weakSelf] {
    std::shared_ptr<GameObject> object = weakSelf.lock();
    if (!object) return;
    if (std::shared_ptr<GameObject> owner = object->getParent()) owner->removeChild(object);
  });
}

}  // namespace vexlo
