#pragma once
// A sprite object showing a plain 20 x 30 frame from its foot point (bottom
// centre), as furniture and zombies stand, and a frame step that runs the
// engine's particle step before the object tree, as the game does.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "game/extensions/VexloParticleSystemQuad.h"
#include "game/objects/GameParticleSystem.h"
#include "game/objects/GameSprite.h"

namespace effects_test {

constexpr float kFrame = 1.0f / 60.0f;
inline const std::string kPicture = "test/cut20x30.png";

inline void addPicture() {
  auto frame = std::make_shared<engine::SpriteFrame>();
  frame->name = kPicture;
  frame->texture = engine::Texture::fromPixels(20, 30, std::vector<std::uint8_t>(20 * 30 * 4, 255), kPicture);
  frame->rect = engine::Rect(0, 0, 20, 30);
  frame->originalSize = engine::Size(20, 30);
  engine::SpriteFrameCache::shared().add(kPicture, frame);
}

inline std::shared_ptr<vexlo::GameSprite> makeStandingSprite() {
  addPicture();
  auto sprite = vexlo::GameSprite::create();
  sprite->setSprite(kPicture);
  sprite->setSpriteOffset(vexlo::GameSprite::BOTTOM_CENTER);
  return sprite;
}

// The particle objects among the sprite's children.
inline std::vector<std::shared_ptr<vexlo::GameParticleSystem>> particlesOf(vexlo::GameObject& sprite) {
  std::vector<std::shared_ptr<vexlo::GameParticleSystem>> found;
  for (int i = 0; i < sprite.childCount(); ++i)
    if (auto ps = std::dynamic_pointer_cast<vexlo::GameParticleSystem>(sprite.getChild(i)))
      found.push_back(ps);
  return found;
}

inline void step(vexlo::GameObject& root, vexlo::GameObject& sprite, float dt = kFrame) {
  for (auto& ps : particlesOf(sprite)) ps->getSystem()->step(dt);
  root.update(dt);
}

}  // namespace effects_test
