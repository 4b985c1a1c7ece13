#pragma once
// One picture of a sprite sheet: where it sits in the texture and how it was
// trimmed, as a sheet packer describes it.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

namespace engine {

struct SpriteFrame {
  std::string name;
  TexturePtr texture;
  // Texels (origin top-left) of the trimmed picture, in its upright size;
  // a rotated frame occupies rect.height x rect.width texels there.
  Rect rect;
  bool rotated = false;  // stored turned 90 degrees clockwise
  // Centre of the trimmed picture relative to the centre of the untrimmed
  // one, y up.
  Vec2 offset;
  Size originalSize;  // the untrimmed picture

  // Where the trimmed picture lies inside the untrimmed one (y up).
  Rect trimmedRectInOriginal() const {
    return {(originalSize.width - rect.size.width) * 0.5f + offset.x,
            (originalSize.height - rect.size.height) * 0.5f + offset.y, rect.size.width, rect.size.height};
  }
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace engine
