/*
 * Builds the game's button from two sprite frames looked up by name and styles its title, whose
 * outline is always opaque black. The third frame passed to loadFrames() is null.
 */
#include "game/extensions/ButtonVexlo.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace vexlo {

namespace {

// An empty name means no frame is wanted and gives null silently; a name the cache lacks also
// gives null, but with a warning.
engine::SpriteFramePtr frameNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  engine::SpriteFramePtr frame = engine::SpriteFrameCache::shared().find(name);
  if (!frame) engine::logWarning("ui", "ButtonVexlo: no sprite frame named " + name);
  return frame;
}

}  // namespace

std::shared_ptr<ButtonVexlo> ButtonVexlo::create(const std::string& normal, const std::string& pressed,
                                                 const std::string& title, float fontSize, int outlineWidth,
                                                 const std::string& font) {
  auto button = std::make_shared<ButtonVexlo>();
  button->loadFrames(frameNamed(normal), frameNamed(pressed), nullptr);
  button->setNineSliceEnabled(true);
  button->setTitleFont(font);
  button->setTitleFontSize(fontSize);
  button->setTitleOutlineWidth(outlineWidth);
  if (!title.empty()) button->setTitleText(title);
  return button;
}

void ButtonVexlo::setTitleOutlineWidth(int width) {
  // The clamped width is kept, so after a call with -3 the getter returns 0.
  outlineWidth_ = width < 0 ? 0 : width;
  setTitleOutline(engine::Color4B{0, 0, 0, 255}, outlineWidth_);
}

}  // namespace vexlo
